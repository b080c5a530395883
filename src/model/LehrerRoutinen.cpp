/*
 * Works on teachers directly in the database: proposes, checks and sets short names, checks
 * references, deletes a teacher, and runs some upkeep and counting statements. Each routine opens
 * a connection of its own that lives until it returns. Except in LehrerGeschlechter, opening lies
 * outside the try, so a failed connection throws to the caller. A later Exception becomes a
 * message through ui and a fallback result, but KuerzelVergeben takes no ui and lets it through.
 * LehrerReferenzenZaehlen and LehrerLoeschen share HatReferenzen, the latter in its locking form
 * within a transaction.
 */
#include "model/LehrerRoutinen.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/VerkoLog.h"

#include <vector>

namespace {

// The same prefix precedes errors from statements too, so the text alone does not show that the
// connection failed.
void ZeigeFehler(IUserInteraction& ui, const Exception& e) {
    ui.Inform(QString(), QStringLiteral("Fehler beim Verbinden: ") + e.Message());
}

struct TKuerzelZeile {
    QString Kuerzel;
    int Id = 0;
};

// The first position of the text among the taken names, ignoring case; -1 when it is not there.
int KuerzelPosition(const std::vector<TKuerzelZeile>& vergeben, const QString& text) {
    for (size_t i = 0; i < vergeben.size(); ++i)
        if (AnsiSameText(vergeben[i].Kuerzel, text))
            return int(i);
    return -1;
}

// The reference checks; the locking forms also take the rows found (and the gaps of their keys) for the running
// transaction, so that no reference can be added before a deletion commits.
const QString cReferenzenGruppe =
    QStringLiteral(R"(  select count(id) from gruppe where lehrerid1 = :lehrerid1 or lehrerid2 = :lehrerid2;)");
const QString cReferenzenKurs = QStringLiteral(R"(  select count(id) from kurs where lehrerid = :lehrerid;)");
const QString cReferenzenGruppeGesperrt = QStringLiteral(
    R"(  select count(id) from gruppe where lehrerid1 = :lehrerid1 or lehrerid2 = :lehrerid2 for update;)");
const QString cReferenzenKursGesperrt =
    QStringLiteral(R"(  select count(id) from kurs where lehrerid = :lehrerid for update;)");

// Whether a group or a course refers to the teacher; a statement without a row counts as a reference, because
// nothing then shows that there is none.
bool HatReferenzen(TSqlConnection& connection, int lehrerId, bool sperren) {
    const QString id = QString::number(lehrerId);
    TSqlQuery gruppe(connection);
    gruppe.SetSQL(sperren ? cReferenzenGruppeGesperrt : cReferenzenGruppe);
    // A group has two teacher columns, each compared through a parameter of its own; both carry
    // the same identifier.
    gruppe.SetParamAsString(QStringLiteral("lehrerid1"), id);
    gruppe.SetParamAsString(QStringLiteral("lehrerid2"), id);
    gruppe.Open();
    // A hit among the groups skips the course query. In the locking form the course rows then stay
    // unlocked, which does no harm because LehrerLoeschen rolls back on true.
    if (gruppe.Eof() || gruppe.FieldValueByIndex(0).toLongLong() != 0)
        return true;
    TSqlQuery kurs(connection);
    kurs.SetSQL(sperren ? cReferenzenKursGesperrt : cReferenzenKurs);
    kurs.SetParamAsString(QStringLiteral("lehrerid"), id);
    kurs.Open();
    return kurs.Eof() || kurs.FieldValueByIndex(0).toLongLong() != 0;
}

} // namespace

// Proposes basis itself, or basis with the lowest free number. Names of deleted teachers count as
// taken, since the query does not filter them out; the name the teacher already holds counts as
// free.
void GetUniqueKuerzel(int lehrerId, const QString& basis, int& geloeschterInhaber, QString& vorschlag,
                      IUserInteraction& ui, const TSqlConnectionParams& params) {
    // Set first, so that the early returns and a caught error all leave basis as the proposal.
    vorschlag = basis;
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral(R"(select l.kuerzel, l.id, p.deleted
from lehrer l inner join person p on (p.id = l.id)
where kuerzel like :Kuerzel)"));
        query.SetParamAsString(QStringLiteral("Kuerzel"), basis + QLatin1Char('%'));
        query.Open();
        std::vector<TKuerzelZeile> vergeben;
        int eigenePosition = -1;
        for (; !query.Eof(); query.Next()) {
            const TKuerzelZeile zeile{query.FieldAsString(QStringLiteral("kuerzel")),
                                      query.FieldAsInteger(QStringLiteral("id"))};
            vergeben.push_back(zeile);
            if (zeile.Id == lehrerId)
                eigenePosition = int(vergeben.size()) - 1;
            // Written only on a match, so the caller must initialise it; with several deleted
            // holders the last row read wins.
            if (query.FieldAsBoolean(QStringLiteral("deleted")) && SameText(zeile.Kuerzel, basis))
                geloeschterInhaber = zeile.Id;
        }
        if (vergeben.empty())
            return;
        const int position = KuerzelPosition(vergeben, basis);
        // Testing for a negative position first keeps "not found" apart from an eigenePosition of
        // -1, which means that no row belongs to this teacher.
        if (position < 0 || position == eigenePosition)
            return;
        const int anzahl = int(vergeben.size());
        // With the rows "Mu" and "Mu1" of other teachers anzahl is 2, so only "Mu1" is tried here;
        // it is taken, and the line after the loop gives "Mu2".
        for (int nummer = 1; nummer < anzahl; ++nummer) {
            const QString kandidat = QStringLiteral("%1%2").arg(basis).arg(nummer);
            const int kandidatPosition = KuerzelPosition(vergeben, kandidat);
            if (kandidatPosition < 0 || kandidatPosition == eigenePosition) {
                vorschlag = kandidat;
                return;
            }
        }
        // Free without a further check: at least one of the anzahl rows holds basis itself, so the
        // remaining anzahl - 1 rows can take no more than the numbers 1 to anzahl - 1, which the
        // loop has just found taken.
        vorschlag = QStringLiteral("%1%2").arg(basis).arg(anzahl);
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
    }
}

// Returns true when no other teacher that is not deleted holds the short name, the opposite of
// what the name suggests. Unlike the proposal in GetUniqueKuerzel, it ignores deleted teachers.
// Errors reach the caller, so a failed query is never taken for an answer.
bool KuerzelVergeben(int lehrerId, const QString& kuerzel, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    query.SetSQL(QStringLiteral(R"(select count(l.id) as Anzahl
from lehrer l inner join person p on (p.id = l.id)
where (not p.deleted) and (l.kuerzel = :Kuerzel) and (l.id <> :LehrerID))"));
    query.SetParamAsString(QStringLiteral("Kuerzel"), kuerzel);
    query.SetParamAsInteger(QStringLiteral("LehrerID"), lehrerId);
    query.Open();
    return query.Eof() || query.FieldAsInteger(QStringLiteral("Anzahl")) == 0;
}

// Does not check whether the short name is free; that is up to the caller. True means that the
// statement ran, not that a row with this identifier was found.
bool KuerzelSetzen(int lehrerId, const QString& kuerzel, IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        TSqlQuery query(*connection);
        // The teacher's row version (person.UpdateCount) advances as with every other write, so a frame holding
        // the teacher with the old initials cannot save over them.
        query.SetSQL(QStringLiteral(
            R"(Update lehrer l inner join person p on (p.Id = l.Id) set l.Kuerzel = :Kuerzel, p.UpdateCount = p.UpdateCount + 1 where l.ID = :LehrerID)"));
        query.SetParamAsString(QStringLiteral("Kuerzel"), kuerzel);
        query.SetParamAsInteger(QStringLiteral("LehrerID"), lehrerId);
        query.ExecSQL();
        return true;
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
        return false;
    }
}

// Gives no count but true when neither a group nor a course names the teacher. An error also gives
// false, so false does not prove a reference. Nothing is locked here, and the answer can be
// outdated by the time of a deletion; LehrerLoeschen therefore asks again.
bool LehrerReferenzenZaehlen(int lehrerId, IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        return !HatReferenzen(*connection, lehrerId, false);
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
        return false;
    }
}

bool LehrerLoeschen(int lehrerId, IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        // Either the teacher goes with all four kinds of rows or nothing is deleted; and a group or course that
        // still names the teacher, perhaps added since the reference check, stops the deletion.
        connection->StartTransaction();
        // Must run after StartTransaction, because the locks it takes last only as long as the
        // transaction.
        if (HatReferenzen(*connection, lehrerId, true)) {
            connection->Rollback();
            return false;
        }
        TSqlQuery query(*connection);
        // The rows that refer to the teacher go first, then the lehrer row, and last the person
        // row with the same identifier. Each parameter name serves two of the four statements, and
        // both get the same value.
        query.SetSQL(QStringLiteral(
            R"(delete from fachvorgabe where lehrerid = :lehrerid1; delete from fachstunden where lehrerid = :lehrerid2;delete from lehrer where id = :lehrerid1; delete from person where id = :lehrerid2;)"));
        const QString id = QString::number(lehrerId);
        query.SetParamAsString(QStringLiteral("lehrerid1"), id);
        query.SetParamAsString(QStringLiteral("lehrerid2"), id);
        query.ExecSQL();
        connection->Commit();
        return true;
    } catch (const Exception& e) {
        // Comes before the message, so the locks are released before the user is asked to read
        // anything.
        connection->Rollback();
        ZeigeFehler(ui, e);
        return false;
    }
}

// Assigns every teacher that is not deleted to the one school form in use, but only while
// einsatzin is still empty. With two presets in use the choice would be ambiguous, and nothing is
// written. Once rows exist, a further call changes nothing.
void EinsatzInFuellen(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral(
            R"(select count(id) as Anzahl from schulformvorgaben where (not deleted) or (deleted is NULL))"));
        query.Open();
        // A preset whose deleted column is NULL counts as in use; the query for schulform below
        // must keep the same condition, or it could read a different row from the one counted.
        if (query.Eof() || query.FieldAsInteger(QStringLiteral("Anzahl")) != 1)
            return;
        query.SetSQL(QStringLiteral(R"(select count(id) as Anzahl from einsatzin)"));
        query.Open();
        if (query.Eof() || query.FieldAsInteger(QStringLiteral("Anzahl")) != 0)
            return;
        query.SetSQL(
            QStringLiteral(R"(select schulform  from schulformvorgaben where (not deleted) or (deleted is NULL))"));
        query.Open();
        if (query.Eof())
            return;
        const int schulform = query.FieldAsInteger(QStringLiteral("schulform"));
        if (schulform < 0)
            return;
        // The insert names no columns, so it depends on einsatzin having exactly the teacher and
        // the school form, in this order.
        query.SetSQL(QStringLiteral(
            R"(insert into einsatzin select l.id, :SchulformID from lehrer l inner join person p on (l.id = p.id) where not p.deleted)"));
        query.SetParamAsInteger(QStringLiteral("SchulformID"), schulform);
        query.ExecSQL();
        // Logged only after the insert has succeeded; the early returns and a failed statement
        // leave no entry.
        VerkoLog().WriteLog(query);
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
    }
}

// Joins the table with itself and deletes a row when one with a higher ID has the same person,
// subject and schulgliederungid. Of the IDs 4, 7 and 9 with equal values and no group, 4 and 7 go
// and 9 stays. Only the row to be deleted must have no GruppeID; the later one may have one. NULL
// equals nothing in SQL, so rows with NULL in a compared column are kept.
void DoppelteFachkonferenzteilnahmenLoeschen(IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    try {
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral(R"(delete FROM fk1
using fachkonferenzteilnahme as fk1, fachkonferenzteilnahme as fk2
WHERE
(fk1.ID < fk2.ID) AND
(fk1.personid=fk2.personid) AND
(fk1.FachID = fk2.fachid) AND
(fk1.schulgliederungid = fk2.schulgliederungid) AND
(fk1.GruppeID is NULL))"));
        query.ExecSQL();
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
    }
}

int LehrerGeschlechter(int& weiblich, int& maennlich, bool lehrkraft, bool ohneAbwesende, IUserInteraction& ui,
                       const TSqlConnectionParams& params) {
    // Cleared before anything can fail, so a failed connection leaves both counts at 0.
    weiblich = 0;
    maennlich = 0;
    std::unique_ptr<TSqlConnection> connection;
    try {
        // Opened inside a try of its own, so here a failed connection is reported through ui and
        // gives 0 instead of throwing.
        connection = OpenDirectConnection(params);
    } catch (const Exception& e) {
        ZeigeFehler(ui, e);
        return 0;
    }
    try {
        QString text = QStringLiteral(
            R"(SELECT p.Geschlecht, COUNT(p.Id) from person p inner join lehrer l on ((l.id = p.id) and (l.Lehrkraft = :Lehrkraft) and (not p.Deleted) and (l.Abgang is NULL) )"
            "\r\n");
        if (ohneAbwesende)
            text += QStringLiteral(
                R"( and (not l.zzbeurlaubt) and ((l.abgeordnetan = '') or (l.abgeordnetan is null)) and ((Abgang is null) or (Abgang > :LehrerAbgangsdatum)))");
        text += QStringLiteral(") ");
        text += QStringLiteral("GROUP BY p.Geschlecht; ");
        TSqlQuery query(*connection);
        query.SetSQL(text);
        query.SetParamAsBoolean(QStringLiteral("Lehrkraft"), lehrkraft);
        // Never given a value: the join already asks for teachers without a leaving date.
        if (query.HasParam(QStringLiteral("LehrerAbgangsdatum")))
            query.SetParamIsNull(QStringLiteral("LehrerAbgangsdatum"));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const QString geschlecht = query.FieldValueByIndex(0).toString();
            const int anzahl = query.FieldValueByIndex(1).toInt();
            if (!query.FieldIsNullByIndex(0) && geschlecht == QLatin1String("w"))
                weiblich = anzahl;
            else if (!query.FieldIsNullByIndex(0) && geschlecht == QLatin1String("m"))
                maennlich = anzahl;
        }
        return weiblich + maennlich;
    } catch (const Exception& e) {
        ui.Inform(QString(), e.Message());
        return 0;
    }
}
