/*
 * Runs small database repairs after a login and lists pupils whose certificate is about to expire.
 * ReparaturenNachAnmeldung passes the version numbers from the options to three repairs in turn;
 * each asks its version test first and returns false before connecting if it does not apply. A
 * repair that applies opens its own connection through Verbinden and lets statement errors pass
 * silently. PruefeBUTBescheinigungen has no version test and shows the user a failure of its query
 * as well as of the connect.
 */
#include "model/HelperReparaturen.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/Options.h"

#include <cstdlib>

namespace {

const QString kVerbinden = QStringLiteral("Fehler beim Verbinden: ");

// A connection, or null after showing the failed connect.
std::unique_ptr<TSqlConnection> Verbinden(const TSqlConnectionParams& params, IUserInteraction& ui) {
    try {
        return OpenDirectConnection(params);
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return nullptr;
    }
}

// Runs a repair statement; its failure is expected on databases that are already repaired.
void ExecIgnoringErrors(TSqlConnection& connection, const QString& sql) {
    try {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        query.ExecSQL();
    } catch (const std::exception&) {
    }
}

// The date as the other program's field text shows it: the time only when there is one.
QString DatumAlsText(TDateTime value) {
    // The value counts days, with the time of day as the fraction. The cast cuts the fraction off,
    // so 45000.0 equals its whole part and gives the date alone, while 45000.25 gives date and
    // time.
    const double tage = value.Value();
    return tage == double(qint64(tage)) ? value.ToGermanDate() : value.ToGermanDateTime();
}

} // namespace

bool SpalteStandortIDLoeschenFaellig(int dbVersionMajor, int dbVersionMinor) {
    return dbVersionMajor == 2 && dbVersionMinor >= 0 && dbVersionMinor <= 8;
}

bool LandISOPruefungFaellig(int dbVersionMajor, int dbVersionMinor) {
    return dbVersionMajor == 2 && dbVersionMinor == 8;
}

bool LoescheSpalteStandortIDInGruppe(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                     const TSqlConnectionParams& params) {
    if (!SpalteStandortIDLoeschenFaellig(dbVersionMajor, dbVersionMinor))
        return false;
    const std::unique_ptr<TSqlConnection> connection = Verbinden(params, ui);
    // True tells that the version called for the repair, not that its statement succeeded.
    if (!connection)
        return true;
    // Once the column is gone, the server rejects this statement, and ExecIgnoringErrors swallows
    // the error; that is why it can be repeated at each login.
    ExecIgnoringErrors(*connection, QStringLiteral("ALTER TABLE gruppe DROP COLUMN StandortID,\r\n  DROP FOREIGN KEY "
                                                   "FK_gruppe_standort_Id,\r\n  DROP INDEX FK_gruppe_standort_Id;"));
    return true;
}

bool PruefeAufUngeklaerteLandISO(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                 const TSqlConnectionParams& params) {
    if (!LandISOPruefungFaellig(dbVersionMajor, dbVersionMinor))
        return false;
    const std::unique_ptr<TSqlConnection> connection = Verbinden(params, ui);
    if (!connection)
        return true;
    QStringList zeilen;
    const QString zeile = QStringLiteral("%1 \"%2, %3\" (%4)");
    try {
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral("SELECT p.nachname, p.rufname, l.Lehrkraft, s.id FROM person p\r\nLEFT JOIN "
                                    "lehrer l on l.id = p.id\r\nLEFT JOIN schueler s on s.id = p.id\r\nWHERE "
                                    "p.StaatsangehoerigkeitId = 9999;"));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            // Column 3, counted from 0, is s.id, which the left join leaves NULL for anyone who is
            // not a pupil. It is tested first, so a person found in both lehrer and schueler is
            // listed as a pupil.
            const QString art = !query.FieldIsNullByIndex(3)                        ? QStringLiteral("Schüler")
                                : query.FieldAsBoolean(QStringLiteral("Lehrkraft")) ? QStringLiteral("Lehrer")
                                                                                    : QStringLiteral("Mitarbeiter");
            zeilen << zeile.arg(art, query.FieldAsString(QStringLiteral("nachname")),
                                query.FieldAsString(QStringLiteral("rufname")),
                                QStringLiteral("ISO-Staatsangehörigkeit nicht geklärt"));
        }
    } catch (const std::exception&) {
    }
    // The country of birth is stored in schueler, so the inner join suffices and each hit is a
    // pupil. A pupil with both entries unresolved gets two lines.
    try {
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral("SELECT p.nachname, p.rufname FROM person p\r\nINNER JOIN schueler s on s.id = "
                                    "p.id\r\nWHERE s.GeburtslandID = 9999;"));
        query.Open();
        for (; !query.Eof(); query.Next())
            zeilen << zeile.arg(QStringLiteral("Schüler"), query.FieldAsString(QStringLiteral("nachname")),
                                query.FieldAsString(QStringLiteral("rufname")),
                                QStringLiteral("ISO-Geburtsland nicht geklärt"));
    } catch (const std::exception&) {
    }
    // The entry is removed only when no line was collected, since the persons listed still refer
    // to it. While there are some, the message comes back at each login.
    if (zeilen.isEmpty()) {
        ExecIgnoringErrors(*connection, QStringLiteral("DELETE FROM landiso where id = 9999;"));
        return true;
    }
    const QStringList kopf{
        QStringLiteral("Bei folgenden Personen konnte das Update die Staatsangehörigkeit bzw das Geburtsland"),
        QStringLiteral("nicht automatisch aktualisieren. Bitte überprüfen Sie diese Angaben und aktualisieren"),
        QStringLiteral("Sie sie entsprechend!"), QString()};
    ui.Inform(QStringLiteral("Bitte folgende Personen anpassen!"), (kopf + zeilen).join(QStringLiteral("\r\n")));
    return true;
}

bool PruefeAufStaatenlosLandISO(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                const TSqlConnectionParams& params) {
    if (!LandISOPruefungFaellig(dbVersionMajor, dbVersionMinor))
        return false;
    const std::unique_ptr<TSqlConnection> connection = Verbinden(params, ui);
    if (!connection)
        return true;
    // IGNORE makes the server skip the row if its key already exists, so a repeated insert adds
    // nothing. Without column names, the values depend on landiso having seven columns in this
    // order.
    ExecIgnoringErrors(
        *connection, QStringLiteral("INSERT IGNORE INTO landiso VALUES (1998, 448, 0, 0, '00', 'Staatenlos', NULL);"));
    return true;
}

void ReparaturenNachAnmeldung(const TOptions& options, IUserInteraction& ui, const TSqlConnectionParams& params) {
    const int major = options.DBVersionMajor();
    const int minor = options.DBVersionMinor();
    const TLogger log = TLogger::Get(QStringLiteral("Main"));
    const auto record = [&](const char* name, bool ran) {
        log.Info(QStringLiteral("Datenbankreparatur %1 für Version %2.%3: %4")
                     .arg(QString::fromLatin1(name))
                     .arg(major)
                     .arg(minor)
                     .arg(ran ? QStringLiteral("ausgeführt") : QStringLiteral("nicht nötig")));
    };
    // Each repair runs while the arguments of `record` are evaluated, so its log line follows the
    // finished repair. The connections are separate: for version 2.8, an unreachable server leads
    // to three messages.
    record("LoescheSpalteStandortIDInGruppe", LoescheSpalteStandortIDInGruppe(major, minor, ui, params));
    record("PruefeAufStaatenlosLandISO", PruefeAufStaatenlosLandISO(major, minor, ui, params));
    record("PruefeAufUngeklaerteLandISO", PruefeAufUngeklaerteLandISO(major, minor, ui, params));
}

int PruefeBUTBescheinigungen(TStringList& liste, int tage, IUserInteraction& ui, const TSqlConnectionParams& params) {
    liste.Clear();
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        // Two lines of the SQL below end in a -- comment, so the line breaks after them are part
        // of the syntax: without them, the rest of the statement would be commented out.
        TSqlQuery query(*connection);
        // Without the other program's join of the current year records, which read nothing and listed a pupil
        // with two such records twice.
        query.SetSQL(QStringLiteral(
            "select p.id, p.nachname, p.Rufname, \r\n  s.lehrmittelbut, s.lehrmittelbutdatum, \r\n  "
            "DATEDIFF(s.lehrmittelbutdatum, CURRENT_DATE()) as Gueltigkeitsdauer \r\n  from schueler s \r\n  inner "
            "join person p on p.Id = s.id \r\nWHERE \r\n  s.abgangsdatum is null \r\nAND \r\n  s.Lehrmittelbut = 2 "
            "-- BUT gueltig bis.. \r\nAND \r\n  DATEDIFF(s.lehrmittelbutdatum, CURRENT_DATE()) < :Restdauer -- 4 "
            "Wochen \r\n; "));
        // The limit is exclusive: with 28, a certificate with 27 days left is listed and one with
        // 28 is not. An expired one has a negative difference and passes any limit from 0 up; a
        // missing date gives NULL and is not listed.
        query.SetParamAsInteger(QStringLiteral("Restdauer"), tage);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const int dauer = query.FieldAsInteger(QStringLiteral("Gueltigkeitsdauer"));
            const QString text =
                dauer < 1
                    ? QStringLiteral("%1, %2 hat BUT bis \"%3\"  [Gültigkeitsdauer abgelaufen seit \"%4\" Tage(n)]")
                    : QStringLiteral("%1, %2 hat BUT bis \"%3\"  [restl. Gültigkeitsdauer \"%4\" Tage]");
            // The day count loses its sign because the chosen wording already tells the direction:
            // -3 reads as expired for "3" days, 5 as "5" days remaining.
            liste.AddObject(text.arg(query.FieldAsString(QStringLiteral("Nachname")),
                                     query.FieldAsString(QStringLiteral("Rufname")),
                                     DatumAlsText(query.FieldAsDateTime(QStringLiteral("LehrmittelbutDatum"))))
                                .arg(std::abs(dauer)),
                            query.FieldAsInteger(QStringLiteral("ID")));
        }
        return liste.Count();
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return 0;
    }
}
