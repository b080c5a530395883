/*
 * Turns a database error number and the server's text into a German clause and the name of the
 * column, key or check concerned. The number selects the case, and regular expressions pull the
 * name out of the text. Where no name is found, the clause uses a wording without one. The caller
 * then joins the clause to its own statement of what was not done, which gives the full sentence.
 */
#include "db/SqlError.h"

#include <QtCore/QRegularExpression>

namespace {

// The server's and the client library's numbers (MariaDB 10.11, Connector/C).
enum : int {
    kBadNull = 1048,
    kDupEntry = 1062,
    kLockWaitTimeout = 1205,
    kLockDeadlock = 1213,
    // The two old foreign key numbers share their cases with 1452 and 1451 below.
    kNoReferencedRowOld = 1216,
    kRowIsReferencedOld = 1217,
    kOutOfRange = 1264,
    kDataTruncated = 1265,
    kTruncatedWrongValue = 1292,
    kNoDefault = 1364,
    kWrongValueForField = 1366,
    kIllegalValueForType = 1367,
    kDataTooLong = 1406,
    kRowIsReferenced = 1451,
    kNoReferencedRow = 1452,
    kDupEntryWithKeyName = 1586,
    kSignal = 1644,
    kConnectionKilled = 1927,
    kConstraintFailed = 4025,
    // The 2000 range belongs to the client library, which reports these itself when the server no
    // longer answers.
    kServerGone = 2006,
    kServerLost = 2013,
    kServerLostExtended = 2055,
};

// The first capture of the pattern in the server's text; empty when it does not occur.
QString Capture(const QString& text, const QString& pattern) {
    // The search may match anywhere, so a pattern tied to the start or end of the text carries its
    // own ^ or $.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// "for column 'X' at row n" (too long, out of range, truncated) or "for column `db`.`table`.`X`" (a value of the
// wrong kind).
QString ColumnOf(const QString& text) {
    // "Data too long for column 'PLZ' at row 1" gives PLZ.
    const QString quoted = Capture(text, QStringLiteral("for column '([^']*)' at row \\d+$"));
    if (!quoted.isEmpty())
        return quoted;
    // Only the last of the three quoted parts is captured, so schema and table stay out of the
    // clause.
    return Capture(text, QStringLiteral("for column `[^`]*`\\.`[^`]*`\\.`([^`]*)`"));
}

QString FieldClause(const QString& column, const QString& withColumn, const QString& without) {
    return column.isEmpty() ? without : withColumn.arg(column);
}

} // namespace

QString SqlRefusalReason(int errorNumber, const QString& serverText, QString* field) {
    QString column;
    QString reason;
    switch (errorNumber) {
    case kDataTooLong:
        column = ColumnOf(serverText);
        reason = FieldClause(column, QStringLiteral("der Wert für Feld \"%1\" ist zu lang"),
                             QStringLiteral("ein Wert ist zu lang"));
        break;
    case kOutOfRange:
        column = ColumnOf(serverText);
        reason = FieldClause(column, QStringLiteral("der Wert für Feld \"%1\" liegt außerhalb des erlaubten Bereichs"),
                             QStringLiteral("ein Wert liegt außerhalb des erlaubten Bereichs"));
        break;
    case kDataTruncated:
    case kTruncatedWrongValue:
    case kWrongValueForField:
    case kIllegalValueForType:
        column = ColumnOf(serverText);
        reason = FieldClause(column, QStringLiteral("der Wert für Feld \"%1\" passt nicht zur Art des Feldes"),
                             QStringLiteral("ein Wert passt nicht zur Art seines Feldes"));
        break;
    case kBadNull:
    case kNoDefault:
        // The name opens both texts: "Column 'X' cannot be null" and "Field 'X' doesn't have a
        // default value" each give X.
        column = Capture(serverText, QStringLiteral("^(?:Column|Field) '([^']*)'"));
        reason = FieldClause(column, QStringLiteral("für Feld \"%1\" fehlt der Wert"),
                             QStringLiteral("für ein Feld fehlt der Wert"));
        break;
    case kDupEntry:
    case kDupEntryWithKeyName: {
        // The key's name, without the table the server may put before it; the entry itself is a stored value.
        column = Capture(serverText, QStringLiteral("for key '(?:[^'.]*\\.)?([^']*)'$"));
        // Both "for key 'PRIMARY'" and "for key 'kunde.PRIMARY'" arrive here as PRIMARY; the
        // caller gets Id as the field instead.
        if (column.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0) {
            column = QStringLiteral("Id");
            reason = QStringLiteral("ein Datensatz mit derselben Id ist schon gespeichert");
        } else {
            reason = FieldClause(column,
                                 QStringLiteral("derselbe Wert für \"%1\" ist schon bei einem anderen Datensatz "
                                                "gespeichert"),
                                 QStringLiteral("derselbe Wert ist schon bei einem anderen Datensatz gespeichert"));
        }
        break;
    }
    case kRowIsReferenced:
    case kRowIsReferencedOld: {
        column = Capture(serverText, QStringLiteral("FOREIGN KEY \\(`([^`]*)`"));
        // The first schema and table after an opening parenthesis name the referencing side:
        // "(`db`.`position`, CONSTRAINT `fk` FOREIGN KEY (`KundeId`) ..." gives position and,
        // above, KundeId. A text without these details leaves the table empty and leads to the
        // general clause.
        const QString table = Capture(serverText, QStringLiteral("\\(`[^`]*`\\.`([^`]*)`"));
        reason = table.isEmpty() ? QStringLiteral("andere gespeicherte Daten verweisen noch auf diesen Datensatz")
                                 : QStringLiteral("andere gespeicherte Daten (Tabelle \"%1\", Feld \"%2\") verweisen "
                                                  "noch auf diesen Datensatz")
                                       .arg(table, column);
        break;
    }
    case kNoReferencedRow:
    case kNoReferencedRowOld:
        // Here the refused row is itself the referencing one, so the foreign key's column is the
        // field whose value was refused.
        column = Capture(serverText, QStringLiteral("FOREIGN KEY \\(`([^`]*)`"));
        reason =
            FieldClause(column, QStringLiteral("der Wert für Feld \"%1\" verweist auf keinen gespeicherten Datensatz"),
                        QStringLiteral("ein Wert verweist auf keinen gespeicherten Datensatz"));
        break;
    case kConstraintFailed:
        // The name is that of the check, not of a column, and goes into field as such.
        column = Capture(serverText, QStringLiteral("^CONSTRAINT `([^`]*)` failed"));
        reason = FieldClause(column, QStringLiteral("die Prüfregel \"%1\" lässt den Wert nicht zu"),
                             QStringLiteral("eine Prüfregel der Datenbank lässt den Wert nicht zu"));
        break;
    // From here on no case sets a column, so field ends up empty.
    case kLockWaitTimeout:
        reason = QStringLiteral("die Daten sind gerade von einer anderen Sitzung gesperrt; bitte versuchen Sie es "
                                "gleich noch einmal");
        break;
    case kLockDeadlock:
        reason = QStringLiteral("eine andere Sitzung hat dieselben Daten zur gleichen Zeit geändert; bitte versuchen "
                                "Sie es noch einmal");
        break;
    case kServerGone:
    case kServerLost:
    case kServerLostExtended:
    case kConnectionKilled:
        reason = QStringLiteral("die Verbindung zum Datenbankserver ist abgebrochen");
        break;
    case kSignal:
        // The text a trigger or routine gives with SIGNAL is written for the user by whoever wrote that check.
        reason = serverText.trimmed().isEmpty()
                     ? QStringLiteral("eine Prüfung in der Datenbank hat die Änderung abgelehnt")
                     : QStringLiteral("eine Prüfung in der Datenbank hat die Änderung abgelehnt (\"%1\")")
                           .arg(serverText.trimmed());
        break;
    default:
        // Number 0, an unknown error, lands here too and is shown as 0.
        reason = QStringLiteral("der Datenbankserver hat die Anweisung abgelehnt (Fehlernummer %1)").arg(errorNumber);
        break;
    }
    // Written for every number, even when no name was found, so a value the caller had in field
    // before does not survive.
    if (field)
        *field = column;
    return reason;
}

// Neither part may bring its own closing punctuation: "Die Daten wurden nicht gespeichert" and
// "ein Wert ist zu lang" become "Die Daten wurden nicht gespeichert: ein Wert ist zu lang."
QString SqlRefusalMessage(const QString& notDone, const QString& reason) {
    return notDone + QStringLiteral(": ") + reason + QLatin1Char('.');
}
