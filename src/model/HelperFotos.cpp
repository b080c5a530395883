/*
 * Builds and runs the bulk deletes for photos and old log rows. FotosLoeschenSQL() only turns
 * options into statement text and never touches the database, so FotosLoeschen() first fetches the
 * filter's ids and hands them in as text. Both deleting routines catch a std::exception and turn
 * it into a message and -1, which lets a caller tell a failure from a run that deleted nothing
 * (0).
 */
#include "model/HelperFotos.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/ModelHelpers.h"
#include "model/VerkoLog.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The comparison is strict: a pupil whose leaving date is today counts as a leaver from tomorrow
// on.
QString SchuelerAbgaenger() {
    return QStringLiteral("select s.id from schueler s") + kCrLf +
           QStringLiteral("where s.Abgangsdatum < curdate() and s.Abgangsdatum is not null");
}

QString LehrerAbgaenger() {
    return QStringLiteral("select l.id from lehrer l") + kCrLf +
           QStringLiteral("where l.Abgang < curdate() and l.Abgang is not null");
}

// The person ids of the filter's photo-deletion statement, comma-separated; "-1" when it selects nobody.
QString FilterIds(TSqlConnection& connection, const TFilter& filter) {
    TSqlQuery query(connection);
    filter.OpenFilterSQL(query, fbSchuelerFotoLoeschen, TFilterParams());
    QStringList ids;
    for (; !query.Eof(); query.Next())
        ids << QString::number(query.FieldAsInt64(QStringLiteral("PersonID")));
    // An empty `in ()` is a syntax error in MySQL, so an empty result still has to yield one id.
    // Ids 7 and 9 give "7,9".
    return ids.isEmpty() ? QStringLiteral("-1") : ids.join(QLatin1Char(','));
}

} // namespace

// The order of the branches decides when several options are set: all persons by the filter come
// first, then pupils, and for pupils the leavers win over the filter. floSchueler with floFilter
// and the ids "7,9" gives the lines `Delete from Bild where id in (`, `7,9` and `);`.
QString FotosLoeschenSQL(TFotosLoeschenOptionen options, const QString& filterIds) {
    const bool abgaenger = options.Contains(floAbgaenger);
    const bool filter = options.Contains(floFilter);
    QStringList lines{QStringLiteral("Delete from Bild where id in (")};
    // The filter chooses pupils: "all persons" by the filter are its pupils too.
    if (filter && !abgaenger && options.Contains(floAllePersonen)) {
        lines << filterIds;
    } else if (options.Contains(floSchueler)) {
        if (abgaenger)
            lines << SchuelerAbgaenger();
        else if (filter)
            lines << filterIds;
        else if (options.Contains(floAlle))
            lines << QStringLiteral("select s.id from schueler s");
        else
            return QString();
    } else if (filter) {
        // Teachers by the filter end here, and so do all persons with both filter and leavers,
        // since the first branch takes the filter only without leavers.
        return QString();
    } else if (options.Contains(floLehrer)) {
        lines << (abgaenger ? LehrerAbgaenger() : QStringLiteral("select l.id from lehrer l"));
    } else if (options.Contains(floAllePersonen)) {
        // Without leavers the select has no condition and covers every person row. With them, both
        // leaver statements are joined by a union inside an outer `where p.id in (...)`.
        lines << QStringLiteral("select p.id from person p");
        if (abgaenger)
            lines << QStringLiteral("where p.id in (") << LehrerAbgaenger() << QStringLiteral("union")
                  << SchuelerAbgaenger() << QStringLiteral(")");
    } else {
        return QString();
    }
    lines << QStringLiteral(");");
    return lines.join(kCrLf);
}

int FotosLoeschen(TFotosLoeschenOptionen options, QStringList& report, const TFilter& filter, IUserInteraction& ui,
                  const TSqlConnectionParams& params) {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        // The same condition under which FotosLoeschenSQL() uses the ids, so the filter's
        // statement runs only when its result is needed. Change both together.
        const bool nachFilter = (options.Contains(floSchueler) || options.Contains(floAllePersonen)) &&
                                options.Contains(floFilter) && !options.Contains(floAbgaenger);
        const QString sql = FotosLoeschenSQL(options, nachFilter ? FilterIds(*connection, filter) : QString());
        if (sql.isEmpty())
            throw Exception(QStringLiteral("Diese Auswahl von Personen und Bedingung ist nicht möglich."));
        TSqlQuery query(*connection);
        query.SetSQL(sql);
        const int anzahl = int(query.ExecSQL());
        VerkoLog().WriteLog(query);

        const QString was = QStringLiteral("der Personen mit folgenden Bedingungen gelöscht");
        if (anzahl == 0)
            report << QStringLiteral("Es wurde kein Foto %1:").arg(was);
        else if (anzahl == 1)
            report << QStringLiteral("Es wurde ein Foto %1:").arg(was);
        else
            report << QStringLiteral("Es wurden %1 Fotos %2:").arg(anzahl).arg(was);
        // The captions follow this fixed order, whatever the order in which the options were
        // included.
        for (TFotosLoeschenOption option : {floSchueler, floLehrer, floAllePersonen, floAbgaenger, floFilter, floAlle})
            if (options.Contains(option))
                report << FotosLoeschenOptionCaption(option);
        return anzahl;
    } catch (const std::exception& e) {
        ui.Inform(QString(), QStringLiteral("Fehler in FotosLoeschen: ") + ExceptionText(e));
        return -1;
    }
}

int FotosLoeschen(TFotosLoeschenOptionen options, QStringList& report, IUserInteraction& ui) {
    return FotosLoeschen(options, report, AppData().Filter(), ui);
}

int LoescheAlteLogEintraege(int monate, bool mitLog, IUserInteraction& ui, const TSqlConnectionParams& params) {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        TSqlQuery query(*connection);
        // CURDATE() has no time of day, so the limit is the start of a day: with monate 3 on 15
        // May, rows from 15 February stay and earlier ones go.
        query.SetSQL(QStringLiteral("delete from log where Datetime < DATE_SUB(CURDATE(), INTERVAL :monate MONTH);"));
        query.SetParamAsInteger(QStringLiteral("monate"), monate);
        const int anzahl = int(query.ExecSQL());
        if (anzahl > 0 && mitLog)
            VerkoLog().WriteLog(query);
        return anzahl;
    } catch (const std::exception& e) {
        ui.Inform(QString(), QStringLiteral("Fehler in Log-Löschen: ") + ExceptionText(e));
        return -1;
    }
}
