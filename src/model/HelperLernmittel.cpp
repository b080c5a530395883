/*
 * Applies bulk updates to the textbook-loan fields of year records and to pupils' remarks, one row
 * at a time. The loan routines hand LernmittelAusfuehren a function that puts the UPDATE for one
 * record on a query; the remarks routines hand BemerkungenAusfuehren a step for one pupil. Both
 * runners open a connection, have FilterSchluessel read the complete key list, and then walk it
 * from the last key to the first. An exception ends the walk and is shown to the user.
 */
#include "model/HelperLernmittel.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Lehrmittelausleihe.h"
#include "model/VerkoLog.h"

#include <functional>
#include <vector>

namespace {

const QString kVerbinden = QStringLiteral("Fehler beim Verbinden: ");
const QString kCrLf = QStringLiteral("\r\n");

const TFilter& FilterOder(const TFilter* filter) {
    return filter ? *filter : AppData().Filter();
}

// The keys of the first column of the filter's selection that are above 0, in the order the server gives them.
std::vector<int> FilterSchluessel(TSqlConnection& connection, const TFilter& filter, const QString& kopf,
                                  const QString& zusatz, const std::function<void(TSqlQuery&)>& binden) {
    TSqlQuery query(connection);
    query.SetSQL(filter.BuildUpdateSQL(kopf, zusatz));
    filter.BindParams(query);
    binden(query);
    query.Open();
    std::vector<int> schluessel;
    // Reading to the end before returning fixes the selection: an UPDATE that changes a field the
    // filter tests cannot add or drop records in the middle of the run.
    for (; !query.Eof(); query.Next()) {
        const int id = query.FieldValueByIndex(0).toInt();
        if (id > 0)
            schluessel.push_back(id);
    }
    return schluessel;
}

// Sets the statement of one year record (all but its ID parameter) on the query.
using TAnweisung = std::function<void(TSqlConnection& connection, TSqlQuery& query, int id)>;

// Runs one UPDATE per selected record and adds up the row counts. `anweisung` must set the SQL
// text and its own parameters, and the text must contain :ID, which is filled in here afterwards.
int LernmittelAusfuehren(TLernmittelGlobalOptionen optionen, int id, const TAnweisung& anweisung, IUserInteraction& ui,
                         const TFilter* filter, const TSqlConnectionParams& params) {
    int gesamt = 0;
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        const bool gruppe = optionen.Contains(fgoGruppe);
        const bool zweig = optionen.Contains(fgoSchulgliederung);
        // Each option wraps the condition once more. With both set, it ends as (((Status = 0) and
        // (g.id = :IIDD)) and (sg.id = :IIDD)). The select head names only the alias j, so g and
        // sg have to come from the SQL the filter builds.
        QString bedingung = QStringLiteral("(Status = 0)");
        if (gruppe)
            bedingung = QStringLiteral("(%1 and %2)").arg(bedingung, QStringLiteral("(g.id = :IIDD)"));
        if (zweig)
            bedingung = QStringLiteral("(%1 and %2)").arg(bedingung, QStringLiteral("(sg.id = :IIDD)"));
        const std::vector<int> schluessel =
            FilterSchluessel(*connection, FilterOder(filter), QStringLiteral("Select Id from jahrgangsdaten j "),
                             QStringLiteral(" and  ") + bedingung, [&](TSqlQuery& query) {
                                 // IIDD is in the text only when one of the two options is set;
                                 // without them `id` is ignored, and the plain routines pass 0.
                                 if (gruppe || zweig)
                                     query.SetParamAsInteger(QStringLiteral("IIDD"), id);
                             });
        for (auto it = schluessel.rbegin(); it != schluessel.rend(); ++it) {
            TSqlQuery query(*connection);
            anweisung(*connection, query, *it);
            query.SetParamAsInteger(QStringLiteral("ID"), *it);
            VerkoLog().WriteLog(query);
            try {
                // The count is 0 for a record that the statement's own where clause leaves out, so
                // the total can be smaller than the number of selected keys.
                gesamt += int(query.ExecSQL());
            } catch (const Exception& e) {
                throw Exception(QStringLiteral("%1 \n%2").arg(e.Message(), query.SQL()));
            }
        }
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
    }
    // Declared outside the try block, the total survives a failure: if the third record fails
    // after two that changed one row each, the result is 2.
    return gesamt;
}

// The literal 500 equals kLehrmittelausleiheKeine and has to change along with it. In SQL, NULL <>
// 500 is not true, which is what leaves out records without a loan kind.
void Datum(TDateTime datum, TSqlQuery& query) {
    query.SetSQL(QStringLiteral("Update jahrgangsdaten Set \r\n LehrMittelAusleiheDatum = :Datum, \r\n UpdateCount = "
                                "UpdateCount + 1 \r\n where ID = :ID \r\n and LehrmittelausleiheID <> 500 "));
    query.SetParamAsDateTime(QStringLiteral("Datum"), datum);
}

// The full amount of the grade level: the record's own level when it is 1 to 13, else the group's, else 0.
QString LasSpalte() {
    // For j.jahrgangsstufe this gives "case j.jahrgangsstufe when 1 then sv.las1", and so on up to
    // "when 13 then sv.las13 end".
    const auto stufe = [](const QString& spalte) {
        QString text = QStringLiteral("case %1").arg(spalte);
        for (int n = 1; n <= 13; ++n)
            text += QStringLiteral(" when %1 then sv.las%1").arg(n);
        return text + QStringLiteral(" end");
    };
    // BETWEEN is not true for NULL, so a record without a level falls through to the group's: own
    // level NULL and group level 7 pick sv.las7, while own level 5 picks sv.las5 whatever the
    // group has. The surrounding statement must supply the aliases j, g and sv.
    return QStringLiteral("(case when j.jahrgangsstufe between 1 and 13 then %1 when g.jahrgangsstufe between 1 and "
                          "13 then %2 else 0 end)")
        .arg(stufe(QStringLiteral("j.jahrgangsstufe")), stufe(QStringLiteral("g.jahrgangsstufe")));
}

// Looks up the amount first and then chooses the UPDATE: 50 percent of a full amount of 80 gives
// 50 * 80 / 100 = 40. The lookup also runs when `bezahlt` is false, so a record without an amount
// is left alone in that case too.
void Bezahlt(bool bezahlt, TSqlConnection& connection, TSqlQuery& query, int id) {
    TSqlQuery betragQuery(connection);
    betragQuery.SetSQL(
        QStringLiteral("select la.prozent * %1 / 100 as betrag\r\nfrom jahrgangsdaten j\r\n  inner join "
                       "lehrmittelausleihe la on (la.id = j.lehrmittelausleiheid and la.prozent > 0)\r\n "
                       " inner join gruppe g on (g.id = j.gruppeid)\r\n  inner join schulgliederung sg on "
                       "(sg.id = g.schulgliederungid)\r\n  inner join schulformvorgaben sv on (sv.schulform "
                       "= sg.schulformid)\r\nwhere j.id = :id")
            .arg(LasSpalte()));
    betragQuery.SetParamAsInteger(QStringLiteral("id"), id);
    betragQuery.Open();
    // No row comes back when a join finds no partner, for example without a loan kind, or when the
    // percentage is not above 0. NULL comes from an empty lasN column. A level outside 1 to 13 in
    // both places gives 0 instead, which counts as an amount and is written.
    if (betragQuery.Eof() || betragQuery.FieldIsNull(QStringLiteral("betrag"))) {
        // Kept as a statement that changes nothing, so that the audit log shows every record of the run.
        query.SetSQL(QStringLiteral(
            "Update jahrgangsdaten Set \r\n UpdateCount = UpdateCount \r\n where ID = :ID \r\n and (1=0)"));
        // The caller still sets ID on this text and executes it, so :ID has to stay in it.
        return;
    }
    const double betrag = betragQuery.FieldAsFloat(QStringLiteral("betrag"));
    query.SetSQL(
        QStringLiteral("Update jahrgangsdaten Set \r\n LehrmittelBezahlt = :Bezahlt, \r\nlehrmittelgezahlterbetrag "
                       "= :Betrag, \r\n UpdateCount = UpdateCount + 1 \r\n where ID = :ID "));
    query.SetParamAsBoolean(QStringLiteral("Bezahlt"), bezahlt);
    query.SetParamAsFloat(QStringLiteral("Betrag"), bezahlt ? betrag : 0.0);
}

// Leaves the loan kind as it is, and raises UpdateCount even where the other fields already hold
// these values.
void Zuruecksetzen(TSqlQuery& query) {
    query.SetSQL(QStringLiteral("Update jahrgangsdaten Set \r\n LehrmittelBezahlt = 0, LehrmittelGezahlterBetrag = 0, "
                                "\r\n LehrMittelAusleiheDatum = null, \r\n UpdateCount = UpdateCount + 1 \r\n where ID "
                                "= :ID "));
}

// The remarks runs: the filter's pupils from the last key to the first.
void BemerkungenAusfuehren(const std::function<void(TSqlConnection&, int schuelerId)>& schritt, IUserInteraction& ui,
                           const TFilter* filter, const TSqlConnectionParams& params) {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        // A pupil can have several year records in the selection; distinct makes the step run once
        // per pupil. Unlike the loan runs, this adds no Status condition.
        const std::vector<int> schueler = FilterSchluessel(*connection, FilterOder(filter),
                                                           QStringLiteral("Select distinct SchuelerID from "
                                                                          "jahrgangsdaten j "),
                                                           QString(), [](TSqlQuery&) {});
        for (auto it = schueler.rbegin(); it != schueler.rend(); ++it)
            schritt(*connection, *it);
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
    }
}

void LogUndAusfuehren(TSqlQuery& query) {
    VerkoLog().WriteLog(query);
    query.ExecSQL();
}

// The new remarks, then the person's row version, so that a copy of the pupil read before fails its next save.
void BemerkungenSchreiben(TSqlConnection& connection, int schuelerId, const QString* bemerkungen) {
    TSqlQuery schueler(connection);
    if (bemerkungen) {
        schueler.SetSQL(QStringLiteral("Update schueler Set Bemerkungen = :Bemerkungen \r\nwhere ID = :ID "));
        schueler.SetParamAsString(QStringLiteral("Bemerkungen"), *bemerkungen);
    } else {
        schueler.SetSQL(QStringLiteral("Update schueler Set Bemerkungen = '' \r\n where ID = :ID "));
    }
    schueler.SetParamAsInteger(QStringLiteral("ID"), schuelerId);
    LogUndAusfuehren(schueler);
    // The same key addresses both tables: a pupil's rows in schueler and person share their ID,
    // and the version counter raised here is the one in person.
    TSqlQuery person(connection);
    person.SetSQL(QStringLiteral("Update person Set \r\nUpdateCount = UpdateCount + 1 \r\nwhere ID = :ID "));
    person.SetParamAsInteger(QStringLiteral("ID"), schuelerId);
    LogUndAusfuehren(person);
}

} // namespace

int LernmittelDatumSetzen(TDateTime datum, IUserInteraction& ui, const TFilter* filter,
                          const TSqlConnectionParams& params) {
    return LernmittelDatumSetzenGlobal({}, 0, datum, ui, filter, params);
}

int LernmittelDatumSetzenGlobal(TLernmittelGlobalOptionen optionen, int id, TDateTime datum, IUserInteraction& ui,
                                const TFilter* filter, const TSqlConnectionParams& params) {
    return LernmittelAusfuehren(
        optionen, id, [datum](TSqlConnection&, TSqlQuery& query, int) { Datum(datum, query); }, ui, filter, params);
}

int LernmittelBezahltSetzen(bool bezahlt, IUserInteraction& ui, const TFilter* filter,
                            const TSqlConnectionParams& params) {
    return LernmittelBezahltSetzenGlobal(bezahlt, {}, 0, ui, filter, params);
}

int LernmittelBezahltSetzenGlobal(bool bezahlt, TLernmittelGlobalOptionen optionen, int id, IUserInteraction& ui,
                                  const TFilter* filter, const TSqlConnectionParams& params) {
    // `jgdId` is the key of the year record being updated; the outer `id` is the group's or
    // branch's key and serves only the selection.
    return LernmittelAusfuehren(
        optionen, id,
        [bezahlt](TSqlConnection& connection, TSqlQuery& query, int jgdId) {
            Bezahlt(bezahlt, connection, query, jgdId);
        },
        ui, filter, params);
}

int LernmittelausleiheSetzen(const TLehrmittelausleihe* lehrmittelausleihe, IUserInteraction& ui, const TFilter* filter,
                             const TSqlConnectionParams& params) {
    const bool mitArt = lehrmittelausleihe != nullptr;
    const int art = mitArt ? int(lehrmittelausleihe->OID().AsInteger()) : 0;
    return LernmittelAusfuehren(
        {}, 0,
        [mitArt, art](TSqlConnection&, TSqlQuery& query, int) {
            if (mitArt) {
                // The last condition skips records that already have the kind, so their version is
                // not raised. For kind 3, a record with kind 2 is changed, while one with 3 or
                // NULL is not, as NULL <> 3 is not true.
                query.SetSQL(
                    QStringLiteral("Update jahrgangsdaten Set \r\n LehrmittelAusleiheID = :LehrmittelAusleiheID, "
                                   "\r\n UpdateCount = UpdateCount + 1 \r\n where ID = :ID \r\n and "
                                   "LehrmittelAusleiheID <> :LehrmittelAusleiheID2"));
                query.SetParamAsInteger(QStringLiteral("LehrmittelAusleiheID"), art);
                query.SetParamAsInteger(QStringLiteral("LehrmittelAusleiheID2"), art);
            } else {
                query.SetSQL(
                    QStringLiteral("Update jahrgangsdaten Set \r\n LehrmittelAusleiheID = NULL, \r\n UpdateCount "
                                   "= UpdateCount + 1 \r\n where ID = :ID \r\n and LehrmittelAusleiheID is not "
                                   "NULL"));
            }
        },
        ui, filter, params);
}

int LernmittelZuruecksetzen(IUserInteraction& ui, const TFilter* filter, const TSqlConnectionParams& params) {
    return LernmittelZuruecksetzenGlobal({}, 0, ui, filter, params);
}

int LernmittelZuruecksetzenGlobal(TLernmittelGlobalOptionen optionen, int id, IUserInteraction& ui,
                                  const TFilter* filter, const TSqlConnectionParams& params) {
    return LernmittelAusfuehren(
        optionen, id, [](TSqlConnection&, TSqlQuery& query, int) { Zuruecksetzen(query); }, ui, filter, params);
}

void BemerkungenLoeschen(IUserInteraction& ui, const TFilter* filter, const TSqlConnectionParams& params) {
    // The old remarks are not read first, so pupils with empty remarks are written too and get a
    // higher row version.
    BemerkungenAusfuehren(
        [](TSqlConnection& connection, int schuelerId) { BemerkungenSchreiben(connection, schuelerId, nullptr); }, ui,
        filter, params);
}

void BemerkungenSuchenErsetzen(const QString& suchen, const QString& ersetzen, bool nurLeere, IUserInteraction& ui,
                               const TFilter* filter, const TSqlConnectionParams& params) {
    BemerkungenAusfuehren(
        [&](TSqlConnection& connection, int schuelerId) {
            TSqlQuery lesen(connection);
            lesen.SetSQL(QStringLiteral("Select Bemerkungen from schueler where ID = :ID "));
            lesen.SetParamAsInteger(QStringLiteral("ID"), schuelerId);
            lesen.Open();
            const QString alt = lesen.Eof() ? QString() : lesen.FieldAsString(QStringLiteral("Bemerkungen"));
            QString neu;
            if (nurLeere) {
                // Remarks made up only of spaces or line breaks count as empty after trimming.
                // `suchen` plays no part in this mode.
                if (!alt.trimmed().isEmpty())
                    return;
                neu = ersetzen;
            } else {
                // An empty search text finds nothing (QString would insert the replacement between all letters).
                neu = suchen.isEmpty() ? alt : QString(alt).replace(suchen, ersetzen, Qt::CaseInsensitive);
                // This comparison is case-sensitive although the search is not: replacing "abc" by
                // "ABC" changes "abc" and is written, but leaves "ABC" equal, and that pupil is
                // skipped without a new row version.
                if (neu == alt)
                    return;
            }
            BemerkungenSchreiben(connection, schuelerId, &neu);
        },
        ui, filter, params);
}
