/*
 * Runs short-lived SQL against the school database for data repair, index checks and pupil counts,
 * without loading model objects. The repairs with a single logged or schema-changing statement go
 * through Aendern, the two index questions through IndexVorhanden, and the counts by sex through
 * GeschlechterZaehlen, which gets its statement from a callback. No connection is shared between
 * calls, so a temporary table lives only within the routine that creates it. Whether a failed
 * connect raises or is shown depends on whether the connection is opened before or inside the
 * routine's try block.
 */
#include "model/HelperJahrgangsdatenReparaturen.h"

#include "base/Exception.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/VerkoLog.h"

#include <functional>

namespace {

const QString kVerbinden = QStringLiteral("Fehler beim Verbinden: ");

// Gives a reference, not a copy: a filter passed in must live until the count has run, and nullptr
// means the application's filter as it stands at that moment.
const TFilter& FilterOder(const TFilter* filter) {
    return filter ? *filter : AppData().Filter();
}

// Runs a changing statement and writes it to the audit log; the rows affected. Failures are shown as `prefix`
// and the text, and give -1.
qint64 Aendern(TSqlConnection& connection, const QString& sql, const QString& prefix, IUserInteraction& ui,
               bool protokollieren = true) {
    // The connection comes from the caller, so a failed connect never arrives here; preparing,
    // running and logging the statement all share the one failure path.
    try {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        const qint64 zeilen = query.ExecSQL();
        // Logged only after ExecSQL has returned, so a statement that raises leaves no entry.
        if (protokollieren)
            VerkoLog().WriteLog(query);
        return zeilen;
    } catch (const std::exception& e) {
        ui.Inform(QString(), prefix + ExceptionText(e));
        // The value -1 keeps a failure apart from a statement that ran and touched 0 rows, which
        // is why callers test for >= 0 or < 0 and not for > 0.
        return -1;
    }
}

// Counts the index's rows in MySQL's catalogue. STATISTICS holds one row per indexed column, so
// the two-column Ix_TypID_SchuelerID gives 2; the test must therefore be > 0 and not = 1. The
// connection is opened before the try, so a failed connect raises, while a failed query is shown
// and gives false.
bool IndexVorhanden(const QString& tabelle, const QString& index, IUserInteraction& ui,
                    const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        // The names as literals of the statement: they are fixed here, and the schema's name is a parameter.
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral("SELECT count(1) FROM INFORMATION_SCHEMA.STATISTICS WHERE table_schema = :Schema "
                                    "AND table_name = \"%1\" AND index_name = \"%2\";")
                         .arg(tabelle, index));
        // The schema is taken from the open connection itself, so that a table of the same name in
        // another database on the server is not counted.
        query.SetParamAsString(QStringLiteral("Schema"), connection->Params().Database);
        query.Open();
        return !query.Eof() && query.FieldValueByIndex(0).toLongLong() > 0;
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
}

// Reads the rows of a gender count: "w" gives the female, "m" the male count.
int GeschlechterZaehlen(const std::function<void(TSqlQuery&)>& vorbereiten, int& weiblich, int& maennlich,
                        IUserInteraction& ui, const TSqlConnectionParams& params) {
    // Set to 0 before anything can fail, so that a failed connect does not leave the caller's old
    // numbers standing.
    weiblich = 0;
    maennlich = 0;
    // Declared outside the try because the second block uses both, and in this order because
    // locals are destroyed in reverse: the query goes before the connection it was built on.
    std::unique_ptr<TSqlConnection> connection;
    std::unique_ptr<TSqlQuery> query;
    try {
        connection = OpenDirectConnection(params);
        query = std::make_unique<TSqlQuery>(*connection);
        // The callback only sets the statement and its parameters; opening it is left to the next
        // block. What it raises is shown with the connect prefix, whereas a failure while reading
        // is shown with its text alone.
        vorbereiten(*query);
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return 0;
    }
    try {
        query->Open();
        // Expects at most one row per sex, since the values are assigned and not added up. Rows
        // ("w", 12), ("m", 9) and (NULL, 0) give 12, 9 and the result 21; the NULL row comes from
        // outer joins that found no person and matches neither letter.
        for (; !query->Eof(); query->Next()) {
            const QString geschlecht = query->FieldValueByIndex(0).toString();
            if (geschlecht == QLatin1String("w"))
                weiblich = query->FieldValueByIndex(1).toInt();
            else if (geschlecht == QLatin1String("m"))
                maennlich = query->FieldValueByIndex(1).toInt();
        }
    } catch (const std::exception& e) {
        ui.Inform(QString(), ExceptionText(e));
        return 0;
    }
    return weiblich + maennlich;
}

// Continues a from clause in which the branch already has the alias sg, and ends with a line break
// so that a where can follow directly. The joins run over year records, so a pupil with two
// records in the same branch is counted twice unless a condition narrows them. The aliases ja and
// p are used by the statements built around it.
const QString kPersonJoins = QStringLiteral(
    "left outer join gruppe g on g.schulgliederungid = sg.id \r\nleft outer join jahrgangsdaten ja on ja.gruppeid = "
    "g.id \r\nleft outer join schueler s on s.id = ja.schuelerid \r\nleft outer join person p on p.id = s.id \r\n");

} // namespace

bool DeleteJahrgangsdatenOhneGruppeUndStatus0(int schuelerId, IUserInteraction& ui,
                                              const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        // The keys are gathered in jgds first, because MySQL does not let a delete read its own
        // target table in a subquery and because the dependent rows must be found before their
        // records go. Example: a pupil has record 50 with status 0 in group -1 and record 51 with
        // status 0 in group 12, so 50 is collected. If 51 had another status, 50 would be
        // collected only if 51's end date equalled the leaving date; a NULL leaving date never
        // matches.
        TSqlQuery query(*connection);
        // A single pupil (schuelerId 0 or above) narrows both selections to that pupil.
        query.SetSQL(QStringLiteral(R"(drop temporary table if exists jgds;
create temporary table jgds (
  select jd.id from jahrgangsdaten jd inner join schueler s on s.id = jd.schuelerid
  where jd.status = 0 and jd.GruppeID = '-1' and (:SchuelerID < 0 or jd.schuelerid = :SchuelerID)
    and exists (select jd2.id from jahrgangsdaten jd2
                where jd2.schuelerid = jd.schuelerid
                  and ((jd2.status = 0 and jd2.gruppeid > 0) or (jd2.GruppeId > 0 and jd2.EndDatum = s.abgangsdatum))));
insert into jgds (id) select id from jahrgangsdaten
  where GruppeID is null and upper(Gruppenbezeichnung) = 'OHNEGRUPPE' and (:SchuelerID < 0 or schuelerid = :SchuelerID);
delete from belegung where jahrgangsdatenid in (select id from jgds); 
delete from jgdsonderpaed where jahrgangsdatenid in (select id from jgds); 
delete from jahrgangsdaten where id in (select id from jgds) 
;
drop temporary table if exists jgds;)"));
        // The name stands four times in the script, as a sign test and as a comparison in each
        // selection. With -1 the sign test holds for every row and the comparison no longer
        // matters; 0 already counts as a real key.
        query.SetParamAsInteger(QStringLiteral("SchuelerID"), schuelerId);
        query.ExecSQL();
        VerkoLog().WriteLog(query);
        return true;
    } catch (const std::exception& e) {
        ui.Inform(QString(), QStringLiteral("Fehler in DeleteJahrgangsdatenOhneGruppeUndStatus0: ") + ExceptionText(e));
        return false;
    }
}

int DeleteLeereAdressen(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // NULL needs its own test because a comparison with "" is not true for it. The conditions are
    // joined by OR, so an address with a street but no OrtId is deleted too.
    const qint64 zeilen = Aendern(
        *connection, QStringLiteral("DELETE FROM adresse WHERE Strasse = \"\" OR Strasse IS NULL OR OrtId IS NULL;"),
        QStringLiteral("Fehler in DeleteLeereAdressen: "), ui);
    // Aendern has already shown the failure; its -1 becomes 0 so that the result can be used as a
    // row count.
    return zeilen < 0 ? 0 : int(zeilen);
}

int DeleteLeereKontakte(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    const qint64 zeilen =
        Aendern(*connection, QStringLiteral("DELETE FROM kontakt WHERE Adresse = \"\" OR Adresse IS NULL;"),
                QStringLiteral("Fehler in DeleteLeereKontakte: "), ui);
    return zeilen < 0 ? 0 : int(zeilen);
}

// The index name must stay the same as in Drop_Index_Adresse, since this answer decides whether
// that statement is run.
bool IndexAdresseVorhanden(IUserInteraction& ui, const TSqlConnectionParams& params) {
    return IndexVorhanden(QStringLiteral("adresse"), QStringLiteral("Ix_Hauptwohnsitz_PersonId"), ui, params);
}

bool Drop_Index_Adresse(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // MySQL raises an error when the index does not exist, so the check belongs before this call.
    // The empty prefix shows the server's text alone, and the last argument keeps the schema
    // change out of the audit log.
    return Aendern(*connection, QStringLiteral("ALTER TABLE `adresse` DROP INDEX `Ix_Hauptwohnsitz_PersonId`;"),
                   QString(), ui, false) >= 0;
}

bool IndexAttributWertVorhanden(IUserInteraction& ui, const TSqlConnectionParams& params) {
    return IndexVorhanden(QStringLiteral("attributwert"), QStringLiteral("Ix_TypID_SchuelerID"), ui, params);
}

// MySQL refuses a unique index while a (TypId, SchuelerId) pair still occurs twice, so the
// duplicates have to be gone first; a refusal is shown and gives false.
bool Add_Index_AttributWert(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    return Aendern(*connection,
                   QStringLiteral(
                       "ALTER TABLE `attributwert` ADD UNIQUE INDEX `Ix_TypID_SchuelerID` (`TypId`, `SchuelerId`);"),
                   QStringLiteral("Fehler bei Add_Index_AttributWert: "), ui, false) >= 0;
}

bool DeleteDoppelteAttributWerte(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // Grouping yields one id per duplicated pair, and the server chooses which: of rows 4 and 9
    // for the same type and pupil, one goes and the other stays. Count(SchuelerID) skips NULL, so
    // rows without a pupil are never taken for duplicates. The name aw is free on each call
    // because temporary tables belong to the connection, which is new.
    return Aendern(*connection,
                   QStringLiteral("create temporary table aw ( select id from attributwert group by typid, SchuelerID "
                                  "having Count( SchuelerID ) > 1 ) ; \r\ndelete from attributwert where id in ( "
                                  "select id from aw ) ; \r\ndrop temporary table aw ; "),
                   QStringLiteral("Fehler in DeleteDoppelteAttributWerte: "), ui) >= 0;
}

bool DoppelteHauptwohnsitzeListe(TStringList& liste, IUserInteraction& ui, const TSqlConnectionParams& params) {
    liste.Clear();
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        TSqlQuery query(*connection);
        // Grouped by residence kind and person together: two addresses of kind 1 are reported, one
        // of kind 1 and one of kind 2 are not. A person with duplicates in two kinds gets two
        // entries.
        query.SetSQL(QStringLiteral(
            "select PersonID, (select Rufname from person where id = PersonID) as Rufname,   (select NachName from "
            "person where id = PersonID) as Nachname from adresse where HauptWohnsitz <> 0 group by HauptWohnsitz, "
            "PersonID having Count( PersonID ) > 1 ; "));
        query.Open();
        // The key is filled in first and both names in one arg call, so a name that contains a
        // percent sign and a digit is not taken for a placeholder.
        for (; !query.Eof(); query.Next())
            liste.Add(QStringLiteral("%1, %2 %3")
                          .arg(query.FieldAsInteger(QStringLiteral("PersonID")))
                          .arg(query.FieldAsString(QStringLiteral("Rufname")),
                               query.FieldAsString(QStringLiteral("Nachname"))));
        // True means that duplicates were found, not that the query succeeded; false stands for
        // none as well as for a failure.
        return liste.Count() > 0;
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
}

void BewertungsArtenBereinigen(const TSqlConnectionParams& params) {
    try {
        // Opened inside the try, unlike in the other repairs, so that even a failed connect does
        // not reach the caller.
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        TSqlQuery query(*connection);
        // The two grade pairs are treated independently: with kinds 5 and 2, the first becomes 0
        // and loses its value while the second keeps both.
        query.SetSQL(QStringLiteral("update belegung set bewertungsart1 = 0, bewertungswert1 = NULL where "
                                    "bewertungsart1 > 3;\r\nupdate belegung set bewertungsart2 = 0, bewertungswert2 = "
                                    "NULL where bewertungsart2 > 3;"));
        query.ExecSQL();
    } catch (const std::exception&) {
        // A clean-up of old data: the login goes on without it.
    }
}

int SchuelerGeschlechterSchulgliederung(const TSchulgliederung& schulgliederung, int& weiblich, int& maennlich,
                                        IUserInteraction& ui, const TFilter* filter,
                                        const TSqlConnectionParams& params) {
    const TSchuljahr* schuljahr = schulgliederung.GetSchuljahr();
    // A branch without a school year passes 0. That only matters while a filter is active, because
    // the unfiltered statement does not use the year.
    return SchuelerGeschlechterSchulgliederung(schulgliederung.OID().AsInteger(),
                                               schuljahr ? schuljahr->OID().AsInteger() : 0, weiblich, maennlich, ui,
                                               filter, params);
}

int SchuelerGeschlechterSchulgliederung(qint64 schulgliederungId, qint64 schuljahrId, int& weiblich, int& maennlich,
                                        IUserInteraction& ui, const TFilter* filter,
                                        const TSqlConnectionParams& params) {
    const TFilter& f = FilterOder(filter);
    return GeschlechterZaehlen(
        [&](TSqlQuery& query) {
            // The SQL text is set before any binding in both branches, as the parameters belong to
            // the statement. Schuljahrid is bound only here, since the other statement has no such
            // parameter.
            if (f.Active()) {
                query.SetSQL(f.BuildFilterSQL(fbAnzahlSchulGliederung));
                f.BindParams(query);
                query.SetParamAsString(QStringLiteral("Schuljahrid"), QString::number(schuljahrId));
            } else {
                const bool ohneAbgaenger = FilterEnvironment()->AbgaengerAusblenden();
                // With leavers hidden, the appended fragment continues the where clause and so has
                // to bring its own connecting word. The count is over p.Geschlecht, so a branch
                // without pupils adds 0 and not 1 for its empty joined row.
                query.SetSQL(QStringLiteral("Select p.Geschlecht, count(p.Geschlecht) from schulgliederung sg \r\n") +
                             kPersonJoins +
                             (ohneAbgaenger ? QStringLiteral("where ja.Status = 0 and sg.id = :Schulgliederungid ") +
                                                  TApplicationData::GetFilterBefristeteVorgaenge_SchulGliederung() +
                                                  QStringLiteral(" \r\n")
                                            : QStringLiteral("where sg.id = :Schulgliederungid \r\n")) +
                             QStringLiteral("group by p.geschlecht "));
            }
            // Shared by both branches: the filter's statement also has to use the name
            // Schulgliederungid for the branch key.
            query.SetParamAsString(QStringLiteral("Schulgliederungid"), QString::number(schulgliederungId));
        },
        weiblich, maennlich, ui, params);
}

int SchuelerGeschlechterSchuljahr(const TSchuljahr& schuljahr, int& weiblich, int& maennlich, IUserInteraction& ui,
                                  const TFilter* filter, const TSqlConnectionParams& params) {
    return SchuelerGeschlechterSchuljahr(schuljahr.OID().AsInteger(), weiblich, maennlich, ui, filter, params);
}

int SchuelerGeschlechterSchuljahr(qint64 schuljahrId, int& weiblich, int& maennlich, IUserInteraction& ui,
                                  const TFilter* filter, const TSqlConnectionParams& params) {
    const TFilter& f = FilterOder(filter);
    return GeschlechterZaehlen(
        [&](TSqlQuery& query) {
            if (f.Active()) {
                query.SetSQL(f.BuildFilterSQL(fbAnzahlSchuljahr));
                f.BindParams(query);
            } else {
                const bool ohneAbgaenger = FilterEnvironment()->AbgaengerAusblenden();
                // Starts one level above the branch count, at the year, and reaches sg through its
                // schuljahrid before the common joins take over. The condition for hidden leavers
                // comes entirely from TFilter here; no status test is added in this text.
                query.SetSQL(QStringLiteral("Select p.Geschlecht, count(p.Geschlecht) from schuljahr sj \r\nleft outer "
                                            "join schulgliederung sg on sg.schuljahrid = sj.id \r\n") +
                             kPersonJoins + QStringLiteral("where sj.id = :SchuljahrId \r\n") +
                             (ohneAbgaenger
                                  ? TFilter::BuildFilterBefristeteVorgaenge_Schuljahr() + QStringLiteral(" \r\n")
                                  : QString()) +
                             QStringLiteral("group by p.geschlecht "));
            }
            query.SetParamAsString(QStringLiteral("SchuljahrId"), QString::number(schuljahrId));
        },
        weiblich, maennlich, ui, params);
}

int SchuelerOhneGruppeGeschlechter(int& weiblich, int& maennlich, IUserInteraction& ui, const TFilter* filter,
                                   const TSqlConnectionParams& params) {
    const TFilter& f = FilterOder(filter);
    return GeschlechterZaehlen(
        [&](TSqlQuery& query) {
            // There is no unfiltered variant, so the filter builds the statement even when it is
            // inactive, and BindParams has to supply every parameter in it.
            query.SetSQL(f.BuildFilterSQL(fbAnzahlSchuelerOhneGruppe));
            f.BindParams(query);
        },
        weiblich, maennlich, ui, params);
}

int GetOPNVWerte(TStringList& liste, const TSqlConnectionParams& params) {
    // Emptied before the connect, so the old entries are gone even when the call raises.
    liste.Clear();
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    // DISTINCT keeps NULL and an empty text as separate values, so the rows can deliver an empty
    // entry twice.
    query.SetSQL(QStringLiteral("SELECT distinct OPNV FROM adresse order by OPNV;"));
    query.Open();
    for (; !query.Eof(); query.Next())
        liste.Add(query.FieldAsString(QStringLiteral("OPNV")));
    // A constant, not the number of values; the count has to be taken from the list.
    return 0;
}
