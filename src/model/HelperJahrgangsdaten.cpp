/*
 * Takes back or deletes a pupil's year records and answers questions about them, each call on a
 * connection it opens itself. The take-back runs as a TJahrgangsdatenEntfernenLauf inside one
 * transaction: a pass reads the newest and the previous record, removes memberships and possibly
 * the newest record, resets the record that is then current and words the message. Both changing
 * routines hold on to their executed queries and log them only after the commit, so a change that
 * was rolled back leaves no entry. The reads for several pupils bind them all into one statement.
 */
#include "model/HelperJahrgangsdaten.h"

#include "base/Exception.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/DataQueries.h"
#include "model/MyJGDList.h"
#include "model/VerkoLog.h"

#include <vector>

namespace {

const QString kVerbinden = QStringLiteral("Fehler beim Verbinden: ");
const QString kCrLf = QStringLiteral("\r\n");

// Decides for the take-back and for both GetWiederholteJahrgangsstufen() which records count as a
// repeat, so a change here affects the stored list and the computed ones alike.
bool IstWiederholung(int status) {
    return status == jgdsNichtVersetzung || status == jgdsWiederholung || status == jgdsZuruecktreten;
}

// A record that ended the stay by leaving or moving on is never deleted by the take-back.
bool IstAbgangsStatus(int status) {
    // For these statuses Loeschen() touches nothing, and the record is set back to status 0
    // instead.
    return status == jgdsAbgang || status == jgdsUebergang || status == jgdsUeberweisung ||
           status == jgdsUeberganginnerhalbSchule || status == jgdsUeberweisungInnerhalbSchule;
}

// The pupil's guardians, for the membership statements below.
const QString kVerantwortliche =
    QStringLiteral("(select sv.VerantwortlicherId from schuelerverantwortlicher sv where sv.SchuelerId = :SchuelerID)");

// One of the two year records a pass works on; the values of "no such row" by default.
struct TJgdZeile {
    // Still -1 after Lesen() when the pupil has no such row; Durchlauf() takes that as the sign
    // that no record is left.
    int Id = -1;
    int Status = -1;
    // The level of the joined group, whereas SJahrgangsstufe is the one stored in the record
    // itself.
    int KJahrgangsstufe = -1;
    int SJahrgangsstufe = -1;
    bool Kombiklasse = false;
    // Holds -1 for a null column as well, so a test for a real group has to ask for > 0.
    int GruppeID = -1;
    TDateTime Enddatum;
};

// One call of JahrgangsdatenEntfernen: its connection, the repeat list that lives across the passes, and the
// changing queries run so far, which are written to the audit log once the transaction has committed.
class TJahrgangsdatenEntfernenLauf {
public:
    // Keeps a reference to the connection, which must outlive this object because the stored
    // queries work on it too.
    TJahrgangsdatenEntfernenLauf(TSqlConnection& connection, const QString& schuelerId, TJahrgangsdatenEntfernenArt art,
                                 bool wiederholen)
        : FConnection(connection), FSchuelerId(schuelerId), FArt(art), FWiederholen(wiederholen) {}

    // Runs the passes; any failure raises.
    QString Ausfuehren() {
        bool behalten = false;
        bool leer = false;
        // Without FWiederholen one pass is all. Otherwise take A (older) and B (newest, ended by
        // leaving), with jgdsNormal being the 0 that the reset writes: pass 1 only reopens B, pass
        // 2 deletes B and reopens A, pass 3 keeps A and takes its group away, which ends the loop.
        // Each pass overwrites FMeldung, so the text of the last one is returned.
        do
            Durchlauf(behalten, leer);
        while (!behalten && FWiederholen && !leer);
        return FMeldung;
    }

    void Protokollieren(tVerkoLog& log) const {
        for (const auto& query : FAusgefuehrt)
            log.WriteLog(*query);
    }

private:
    // Changing statements have to be created here, or they are missing from the audit log. The
    // reference stays valid when the vector grows, because the vector holds pointers and not the
    // queries themselves.
    TSqlQuery& Neu(const QString& sql) {
        FAusgefuehrt.push_back(std::make_unique<TSqlQuery>(FConnection));
        FAusgefuehrt.back()->SetSQL(sql);
        return *FAusgefuehrt.back();
    }

    // Counts change nothing, so their query is local and not kept for the log. The statement has
    // to name its result column Anz; no row counts as 0.
    int Anzahl(const QString& sql, int zielgruppe) {
        TSqlQuery query(FConnection);
        query.SetSQL(sql);
        query.SetParamAsInteger(QStringLiteral("Zielgruppe"), zielgruppe);
        query.SetParamAsString(QStringLiteral("schuelerID"), FSchuelerId);
        query.Open();
        return query.Eof() ? 0 : query.FieldAsInteger(QStringLiteral("Anz"));
    }

    void Durchlauf(bool& behalten, bool& leer) {
        TJgdZeile neueste;
        TJgdZeile vorige;
        const bool vorigeWiederholung = Lesen(neueste, vorige);
        // Without this flag a pupil whose records are all gone would never meet the condition for
        // behalten, and a repeated run would not end.
        leer = neueste.Id == -1;
        // This has to come before Loeschen(), because the sibling count expects the pupil's own
        // record to be still in the group. A record that has ended or has no group is passed over.
        if (neueste.Status == jgdsNormal && neueste.GruppeID > 0)
            MitgliedschaftenEntfernen(neueste.GruppeID);
        // With behalten the record stays and loses its group. A repeated run decides this by what
        // it finds, namely a single remaining record with normal status, and does not look at
        // FArt; a single run goes by FArt alone.
        behalten = FWiederholen ? vorige.Id == -1 && neueste.Status == jgdsNormal : FArt == jeaAufnahme;
        if (Loeschen(neueste, behalten)) {
            // The newest record is gone, so the previous one becomes current again. If that was a
            // repeat, its status is reset here and the repeat list has to lose an entry as well.
            Zuruecksetzen(vorige, false, vorigeWiederholung);
            Melden(vorige, false);
        } else {
            // The newest record is still there, either because it is kept or because its status
            // protects it. Only behalten decides whether it loses its group too.
            Zuruecksetzen(neueste, behalten, false);
            Melden(neueste, behalten);
        }
    }

    // Fills the newest and the previous record; true when the previous one is a repeat.
    bool Lesen(TJgdZeile& neueste, TJgdZeile& vorige) {
        TSqlQuery query(FConnection);
        // A record without end date is given 99999 and so sorts ahead of the dated ones, which
        // makes row 0 the current record and row 1 the one before it.
        query.SetSQL(QStringLiteral(
            "Select j.id, j.Status, g.Jahrgangsstufe as KJahrgangsstufe, j.Jahrgangsstufe as SJahrgangsstufe, "
            "j.Enddatum, g.Kombiklasse, \r\nj.GruppeID from jahrgangsdaten j left outer join gruppe g on (j.GruppeID "
            "= g.id) where j.SchuelerID = :SchuelerID order by IFNULL(Enddatum,99999) desc"));
        query.SetParamAsString(QStringLiteral("SchuelerID"), FSchuelerId);
        query.Open();
        bool vorigeWiederholung = false;
        for (int zeile = 0; !query.Eof(); query.Next(), ++zeile) {
            // Only the first two rows fill a record; the loop still goes through the older ones to
            // collect their repeated levels.
            if (zeile <= 1) {
                TJgdZeile& r = zeile == 0 ? neueste : vorige;
                r.Id = query.FieldAsInteger(QStringLiteral("id"));
                r.Status = query.FieldAsInteger(QStringLiteral("Status"));
                r.KJahrgangsstufe = query.FieldAsInteger(QStringLiteral("KJahrgangsstufe"));
                r.SJahrgangsstufe = query.FieldAsInteger(QStringLiteral("SJahrgangsstufe"));
                r.Kombiklasse = query.FieldAsBoolean(QStringLiteral("Kombiklasse"));
                // From here on a null group and a stored -1, which Zuruecksetzen() writes, look
                // the same.
                r.GruppeID = query.FieldIsNull(QStringLiteral("GruppeID"))
                                 ? -1
                                 : query.FieldAsInteger(QStringLiteral("GruppeID"));
                r.Enddatum = query.FieldAsDateTime(QStringLiteral("Enddatum"));
            }
            // The newest record adds nothing to the repeat list, since this pass either deletes it
            // or sets it back to status 0.
            if (zeile == 0 || !IstWiederholung(query.FieldAsInteger(QStringLiteral("Status"))))
                continue;
            if (zeile == 1)
                vorigeWiederholung = true;
            // The level comes from the joined group, so a repeat without a group row leaves no
            // entry.
            if (!query.FieldIsNull(QStringLiteral("KJahrgangsstufe"))) {
                const QString stufe = query.FieldAsString(QStringLiteral("KJahrgangsstufe"));
                // The list outlives the pass and the older rows are read again each time, so
                // without this test a later pass would add the same levels once more.
                if (FWiederholer.IndexOf(stufe) < 0)
                    FWiederholer.Add(stufe);
            }
        }
        return vorigeWiederholung;
    }

    // The memberships that came with the target group; a sibling staying in the group (or in its branch) keeps
    // the guardians' ones.
    void MitgliedschaftenEntfernen(int zielgruppe) {
        // The pupil is counted too: alone in the group the result is 1, with one sibling it is 2,
        // hence the test for more than 1. A pupil without guardians gives 0 and is treated like
        // one without siblings.
        const int geschwister =
            Anzahl(QStringLiteral("select count(*) as Anz from jahrgangsdaten where gruppeid = "
                                  ":Zielgruppe and status = 0 and schuelerid in (select "
                                  "s2.SchuelerId from schuelerverantwortlicher s2 where "
                                  "s2.VerantwortlicherId in (select s1.VerantwortlicherId from "
                                  "schuelerverantwortlicher s1 where s1.SchuelerId = :schuelerID))"),
                   zielgruppe);
        QStringList zeilen;
        if (geschwister > 1) {
            // The table elternschaft is left out in this branch, because its rows are found
            // through guardians only and those stay for the sibling.
            for (const char* tabelle :
                 {"fachkonferenzteilnahme", "gesamtkonferenz", "schulvorstand", "klassenkonferenz"})
                zeilen << QStringLiteral("Delete from %1 where gruppeid = :Zielgruppe and personid = :schuelerid;")
                              .arg(QLatin1String(tabelle));
        } else {
            zeilen << QStringLiteral(
                          "Delete from elternschaft where gruppeid = :Zielgruppe and VerantwortlicherID in ") +
                          kVerantwortliche + QLatin1Char(';');
            for (const char* tabelle :
                 {"fachkonferenzteilnahme", "gesamtkonferenz", "schulvorstand", "klassenkonferenz"})
                zeilen << QStringLiteral("Delete from %1 where gruppeid = :Zielgruppe and (personid = :schuelerid or "
                                         "personid in %2);")
                              .arg(QLatin1String(tabelle), kVerantwortliche);
        }
        // All deletes go to the server as one text, so the connection has to accept several
        // statements in one call. The guardian subquery writes :SchuelerID and the other lines
        // :schuelerid, so the single binding below relies on parameter names matching regardless
        // of case.
        TSqlQuery& gruppe = Neu(zeilen.join(kCrLf));
        gruppe.SetParamAsInteger(QStringLiteral("Zielgruppe"), zielgruppe);
        gruppe.SetParamAsString(QStringLiteral("schuelerid"), FSchuelerId);
        gruppe.ExecSQL();

        // Asked separately from the group, since a sibling may be in another group of the same
        // branch. By now the group's own memberships are already removed, whatever this count
        // says.
        if (Anzahl(DataQueries().qryGeschwisterCountSG(), zielgruppe) > 1)
            return;
        TSqlQuery& zweig = Neu(DataQueries().qryTeilnahmenSGDelete());
        zweig.SetParamAsString(QStringLiteral("SchuelerID"), FSchuelerId);
        zweig.SetParamAsInteger(QStringLiteral("ZielGruppe"), zielgruppe);
        zweig.ExecSQL();
    }

    // True when the record itself was deleted.
    bool Loeschen(const TJgdZeile& r, bool behalten) {
        // Returns before any statement is built, so the belegung rows of such a record stay as
        // well.
        if (IstAbgangsStatus(r.Status))
            return false;
        // Rows that refer to the record by its id go first and the record last. A kept record
        // loses its belegung rows but not those in jgdsonderpaed.
        QString sql = QStringLiteral("Delete from belegung where JahrgangsdatenID = :ID; ");
        if (!behalten)
            sql += kCrLf + QStringLiteral("Delete from jgdsonderpaed where JahrgangsdatenID = :ID; ") + kCrLf +
                   QStringLiteral("Delete from jahrgangsdaten where id = :ID; ");
        TSqlQuery& query = Neu(sql);
        query.SetParamAsInteger(QStringLiteral("ID"), r.Id);
        query.ExecSQL();
        // False for a kept record although a statement ran, so that Durchlauf() resets this record
        // and not the previous one.
        return !behalten;
    }

    // Every row changed here advances its UpdateCount (the pupil's through its person row, which guards the pupil's
    // save), so that a copy read before the removal fails its next save instead of writing the old values back.
    void Zuruecksetzen(const TJgdZeile& r, bool ohneGruppe, bool letzteWiederholungWeg) {
        // A record current again has no end date; the memberships below are found by the end date read before.
        QStringList zeilen{
            QStringLiteral("Update jahrgangsdaten Set UpdateCount = UpdateCount + 1, Status = 0, EndDatum = null ")};
        if (ohneGruppe)
            zeilen << QStringLiteral(", GruppeID= -1, GruppenBezeichnung = NULL ");
        // The record's own level survives only if it keeps its group and that group is a
        // Kombiklasse; in the other cases it becomes null.
        if (ohneGruppe || !r.Kombiklasse)
            zeilen << QStringLiteral(", Jahrgangsstufe = null ");
        // The optional assignments have to be appended before this line, because the where clause
        // closes the first statement and two more follow it.
        zeilen << QStringLiteral("where id = :ID; ")
               << QStringLiteral("Update schueler Set Abgangsdatum = null, Nachschule = '', NachSchulformID = null, "
                                 "Wiederholer = :Wiederholer where id = :SchuelerID; ")
               << QStringLiteral("Update person Set UpdateCount = UpdateCount + 1 where id = :SchuelerID; ");
        // Sorting comes first because the entry dropped below is the last one in text order: "5,7"
        // becomes "5" when the reopened record was a repeat. An empty list is left alone.
        FWiederholer.Sort();
        if (letzteWiederholungWeg && !FWiederholer.IsEmpty())
            FWiederholer.Delete(FWiederholer.Count() - 1);
        TSqlQuery& query = Neu(zeilen.join(kCrLf));
        // When there was no previous record this is -1 and the first update finds no row, while
        // the pupil and person rows are updated all the same.
        query.SetParamAsInteger(QStringLiteral("ID"), r.Id);
        query.SetParamAsString(QStringLiteral("Wiederholer"), FWiederholer.CommaText());
        query.SetParamAsString(QStringLiteral("SchuelerID"), FSchuelerId);
        query.ExecSQL();
        // A record that has just lost its group has no group memberships to reopen.
        if (ohneGruppe)
            return;

        // The memberships that ended with the reopened record end no longer.
        QStringList bis{QStringLiteral("update elternschaft set UpdateCount = UpdateCount + 1, Bis = null where "
                                       "Gruppeid = :GruppeID and Bis = :Bis and VerantwortlicherId in ") +
                        kVerantwortliche + QLatin1Char(';')};
        for (const char* tabelle : {"schulvorstand", "klassenkonferenz", "gesamtkonferenz", "fachkonferenzteilnahme"})
            bis << QStringLiteral("update %1 set UpdateCount = UpdateCount + 1, Bis = null where Gruppeid = :GruppeID "
                                  "and Bis = :Bis and (PersonID = :SchuelerID or PersonID in %2);")
                       .arg(QLatin1String(tabelle), kVerantwortliche);
        // Only rows whose Bis equals the record's former end date are reopened; a membership that
        // ended on another day keeps its end.
        TSqlQuery& mitgliedschaften = Neu(bis.join(kCrLf));
        mitgliedschaften.SetParamAsInteger(QStringLiteral("GruppeID"), r.GruppeID);
        mitgliedschaften.SetParamAsDateTime(QStringLiteral("Bis"), r.Enddatum);
        mitgliedschaften.SetParamAsString(QStringLiteral("SchuelerID"), FSchuelerId);
        mitgliedschaften.ExecSQL();
    }

    void Melden(const TJgdZeile& r, bool ohneGruppe) {
        // This text stands unless a group is found below. Its %s is not filled in here and is
        // still part of the message that is returned.
        FMeldung = QStringLiteral("\"%s\" ist nun in der Liste der \"Schüler ohne Gruppenzuordnung\"");
        if (ohneGruppe)
            return;
        TSqlQuery query(FConnection);
        query.SetSQL(QStringLiteral(
            "Select sj.bezeichnung as Schuljahr, sf.kuerzel as Schulform, j.id, j.Status, j.gruppeid, g.Bezeichnung "
            "as KBezeichnung from jahrgangsdaten j left outer join gruppe g on (j.GruppeID = g.id) left outer join "
            "schulgliederung sg on (sg.id = g.schulgliederungid) left outer join schuljahr sj on (sj.id = "
            "sg.schuljahrid) left outer join schulform sf on (sf.id = sg.schulformid) where j.iD = :ID "));
        query.SetParamAsInteger(QStringLiteral("ID"), r.Id);
        query.Open();
        // The row is read after the reset and inside the same transaction, so it shows the new
        // state. An id of -1 finds no row and a removed group is stored as -1; both leave the
        // first text in place.
        if (!query.Eof() && query.FieldAsInteger(QStringLiteral("gruppeid")) > 0)
            FMeldung = QStringLiteral("\"%s\" ist nun in der Gruppe ") +
                       query.FieldAsString(QStringLiteral("KBezeichnung")) + QStringLiteral(" [") +
                       query.FieldAsString(QStringLiteral("Schuljahr")) + QStringLiteral(" - ") +
                       query.FieldAsString(QStringLiteral("Schulform")) + QStringLiteral("]");
    }

    TSqlConnection& FConnection;
    QString FSchuelerId;
    TJahrgangsdatenEntfernenArt FArt;
    bool FWiederholen;
    TStringList FWiederholer;
    QString FMeldung;
    std::vector<std::unique_ptr<TSqlQuery>> FAusgefuehrt;
};

} // namespace

bool JahrgangsdatenEntfernen(const QString& schuelerId, TJahrgangsdatenEntfernenArt art, bool wiederholen,
                             QString& meldung, IUserInteraction& ui, const TSqlConnectionParams& params) {
    // Stays empty unless the commit succeeds: the text waits in a local variable, so a removal
    // that was rolled back hands out no message.
    meldung.clear();
    // Opened outside the try block, so a failure to connect raises to the caller, while a failure
    // of the removal itself is shown and answered with false.
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // Declared after the connection and therefore destroyed before it, along with the queries it
    // holds.
    TJahrgangsdatenEntfernenLauf lauf(*connection, schuelerId, art, wiederholen);
    QString ergebnis;
    try {
        // A half-done removal (a record deleted, the previous one not reopened) leaves a pupil without a current
        // record; so all of it or nothing.
        connection->StartTransaction();
        ergebnis = lauf.Ausfuehren();
        connection->Commit();
    } catch (const std::exception& e) {
        connection->Rollback();
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
    lauf.Protokollieren(VerkoLog());
    meldung = ergebnis;
    return true;
}

bool SchuelerJahrgangsdatenLoeschen(const QString& schuelerId, IUserInteraction& ui,
                                    const TSqlConnectionParams& params) {
    // Both live outside the try block: the handler needs the connection for the rollback, and the
    // queries must still exist when they are logged after the commit. Being declared second, they
    // are also destroyed before the connection.
    std::unique_ptr<TSqlConnection> connection;
    std::vector<std::unique_ptr<TSqlQuery>> ausgefuehrt;
    try {
        connection = OpenDirectConnection(params);
        // The pupil is deleted through the model right after this; a record left half-deleted would stay behind
        // without its pupil.
        connection->StartTransaction();
        TSqlQuery liste(*connection);
        liste.SetSQL(QStringLiteral("Select id, Status from jahrgangsdaten where SchuelerID = :SchuelerID order by "
                                    "id desc "));
        liste.SetParamAsString(QStringLiteral("SchuelerID"), schuelerId);
        liste.Open();
        // The ids are read to the end before the first delete, so no rows are still being fetched
        // while other statements use the connection.
        std::vector<int> ids;
        for (; !liste.Eof(); liste.Next())
            ids.push_back(liste.FieldAsInteger(QStringLiteral("id")));
        for (const int id : ids) {
            ausgefuehrt.push_back(std::make_unique<TSqlQuery>(*connection));
            TSqlQuery& query = *ausgefuehrt.back();
            // Dependent rows go before the record, as in Loeschen(), but the status plays no part:
            // leaving records are deleted like the others.
            query.SetSQL(QStringLiteral("Delete from belegung where JahrgangsdatenID = :ID; \r\nDelete from "
                                        "jgdsonderpaed where JahrgangsdatenID = :ID; \r\nDelete from jahrgangsdaten "
                                        "where id = :ID; "));
            query.SetParamAsInteger(QStringLiteral("ID"), id);
            query.ExecSQL();
        }
        // These rows belong to the pupil and not to a single year record, so one statement after
        // the loop covers them, even for a pupil without records.
        ausgefuehrt.push_back(std::make_unique<TSqlQuery>(*connection));
        TSqlQuery& attribute = *ausgefuehrt.back();
        attribute.SetSQL(QStringLiteral("Delete from attributwert where SchuelerID = :SchuelerID ; "));
        attribute.SetParamAsString(QStringLiteral("SchuelerID"), schuelerId);
        attribute.ExecSQL();
        connection->Commit();
    } catch (const std::exception& e) {
        // Null when opening the connection was what failed; there is no transaction to roll back
        // then.
        if (connection)
            connection->Rollback();
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
    for (const auto& query : ausgefuehrt)
        VerkoLog().WriteLog(*query);
    return true;
}

namespace {

// The repeated levels as read, with the given level added when it is above 0 and not there yet, sorted as text.
QString WiederholerText(TStringList& stufen, int jahrgangsstufe) {
    // Levels 5 and 7 with 6 given become "5,6,7"; with 7 given they stay "5,7". The caller's list
    // itself is changed.
    const QString gegeben = QString::number(jahrgangsstufe);
    if (jahrgangsstufe > 0 && stufen.IndexOf(gegeben) < 0)
        stufen.Add(gegeben);
    stufen.Sort();
    return stufen.CommaText();
}

// The placeholder takes either `= :SchuelerID` or the list from SchuelerInListe(), so the read for
// one pupil and the read for many share the same columns and order.
const QString kWiederholungenSql = QStringLiteral(
    "Select j.SchuelerID, j.Status, g.Jahrgangsstufe from jahrgangsdaten j left outer join gruppe g on (j.GruppeID = "
    "g.id) where j.SchuelerID %1 order by j.SchuelerID, IFNULL(Enddatum,99999) asc, j.id");

// "in (:S0, :S1, ...)" for the pupils, each bound as a parameter: one statement for the whole selection.
QString SchuelerInListe(int anzahl) {
    // No pupils would give `in ()`, which is not valid SQL, so both callers return early for an
    // empty selection.
    QStringList namen;
    namen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i)
        namen << QStringLiteral(":S%1").arg(i);
    return QStringLiteral("in (%1)").arg(namen.join(QStringLiteral(", ")));
}

// Has to get the same list whose size went into SchuelerInListe(), because the numbering S0, S1
// and so on is the only link between the two.
void SchuelerBinden(TSqlQuery& query, const QList<int>& schuelerIds) {
    for (int i = 0; i < schuelerIds.size(); ++i)
        query.SetParamAsInteger(QStringLiteral("S%1").arg(i), schuelerIds[i]);
}

} // namespace

bool GetWiederholteJahrgangsstufen(const QString& schuelerId, int jahrgangsstufe, QString& ergebnis,
                                   IUserInteraction& ui, const TSqlConnectionParams& params) {
    std::unique_ptr<TSqlConnection> connection;
    // Connecting has its own try block: a failure here leaves ergebnis as the caller passed it,
    // unlike a failed read further down.
    try {
        connection = OpenDirectConnection(params);
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
    TStringList stufen;
    // A failed read does not end the routine. The result is still built from the levels read so
    // far and the given one, and false tells the caller that the read broke off.
    bool gelesen = true;
    try {
        TSqlQuery query(*connection);
        query.SetSQL(kWiederholungenSql.arg(QStringLiteral("= :SchuelerID")));
        query.SetParamAsString(QStringLiteral("SchuelerID"), schuelerId);
        query.Open();
        for (; !query.Eof(); query.Next())
            if (IstWiederholung(query.FieldAsInteger(QStringLiteral("Status"))) &&
                !query.FieldIsNull(QStringLiteral("Jahrgangsstufe")))
                stufen.Add(query.FieldAsString(QStringLiteral("Jahrgangsstufe")));
    } catch (const std::exception& e) {
        ui.Inform(QString(), ExceptionText(e));
        gelesen = false;
    }
    ergebnis = WiederholerText(stufen, jahrgangsstufe);
    return gelesen;
}

bool GetWiederholteJahrgangsstufen(const QList<int>& schuelerIds, int jahrgangsstufe,
                                   QHash<int, QString>& ergebnisse, IUserInteraction& ui,
                                   const TSqlConnectionParams& params) {
    // Cleared first and filled only after all rows are read, so any failure leaves the hash empty.
    // The read for a single pupil differs here, as it returns a partial text.
    ergebnisse.clear();
    if (schuelerIds.isEmpty())
        return true;
    std::unique_ptr<TSqlConnection> connection;
    try {
        connection = OpenDirectConnection(params);
    } catch (const std::exception& e) {
        ui.Inform(QString(), kVerbinden + ExceptionText(e));
        return false;
    }
    QHash<int, TStringList> stufen;
    try {
        TSqlQuery query(*connection);
        query.SetSQL(kWiederholungenSql.arg(SchuelerInListe(int(schuelerIds.size()))));
        SchuelerBinden(query, schuelerIds);
        query.Open();
        for (; !query.Eof(); query.Next())
            if (IstWiederholung(query.FieldAsInteger(QStringLiteral("Status"))) &&
                !query.FieldIsNull(QStringLiteral("Jahrgangsstufe")))
                stufen[query.FieldAsInteger(QStringLiteral("SchuelerID"))].Add(
                    query.FieldAsString(QStringLiteral("Jahrgangsstufe")));
    } catch (const std::exception& e) {
        ui.Inform(QString(), ExceptionText(e));
        return false;
    }
    // The subscript creates an empty list for a pupil without repeats, so each requested pupil
    // gets an entry, with at least the given level if that is above 0. An id listed twice yields
    // the same text again, because the level is then already there.
    for (const int id : schuelerIds)
        ergebnisse.insert(id, WiederholerText(stufen[id], jahrgangsstufe));
    return true;
}

TDateTime GetLetztesEndDatum(int schuelerId, const TSqlConnectionParams& params) {
    // There is no handler and no message here: a failure to connect or to read raises to the
    // caller.
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    query.SetSQL(
        QStringLiteral("SELECT MAX(EndDatum) as MaxEnddatum FROM jahrgangsdaten WHERE SchuelerId = :SchuelerID;"));
    query.SetParamAsInteger(QStringLiteral("SchuelerID"), schuelerId);
    query.Open();
    // An aggregate without GROUP BY returns one row even if no record matches, so a pupil without
    // any end date shows up as a null column and not as an empty result.
    return query.Eof() ? TDateTime() : query.FieldAsDateTime(QStringLiteral("MaxEnddatum"));
}

QHash<int, TDateTime> GetLetzteEndDaten(const QList<int>& schuelerIds, const TSqlConnectionParams& params) {
    QHash<int, TDateTime> ergebnis;
    if (schuelerIds.isEmpty())
        return ergebnis;
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    query.SetSQL(QStringLiteral("SELECT SchuelerId, MAX(EndDatum) as MaxEnddatum FROM jahrgangsdaten WHERE "
                                "SchuelerId %1 GROUP BY SchuelerId")
                     .arg(SchuelerInListe(int(schuelerIds.size()))));
    SchuelerBinden(query, schuelerIds);
    query.Open();
    // GROUP BY returns no row for a pupil without records, so each requested pupil first gets a
    // default TDateTime, which the loop below replaces where a row exists.
    for (const int id : schuelerIds)
        ergebnis.insert(id, TDateTime());
    for (; !query.Eof(); query.Next())
        ergebnis.insert(query.FieldAsInteger(QStringLiteral("SchuelerId")),
                        query.FieldAsDateTime(QStringLiteral("MaxEnddatum")));
    return ergebnis;
}

void GetMyJGDList(int schuelerId, TMyJGDList& liste, IUserInteraction& ui, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // From here on a failure is shown and not raised, whereas one while connecting still raises.
    // Entries added before the failure stay in liste, which is not cleared at the start either.
    try {
        TSqlQuery query(*connection);
        query.SetSQL(
            QStringLiteral("Select j.id as jgdID, j.Status, g.Bezeichnung as GruppenBezeichnung, \r\nj.GruppeID "
                           "from jahrgangsdaten j left outer join gruppe g on (j.GruppeID = g.id) where "
                           "j.SchuelerID = :SchuelerID order by IFNULL(Enddatum,99999) desc"));
        query.SetParamAsInteger(QStringLiteral("SchuelerID"), schuelerId);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            auto jgd = std::make_unique<TMyJGD>();
            jgd->jgdID = query.FieldAsInteger(QStringLiteral("jgdID"));
            jgd->Status = TJahrgangsdatenStatus(query.FieldAsInteger(QStringLiteral("Status")));
            // A null group marks the record as external and is given -2, which keeps it apart from
            // the -1 that a removal stores for a pupil left without a group.
            if (query.FieldIsNull(QStringLiteral("GruppeID"))) {
                jgd->GruppeID = -2;
                jgd->bExtern = true;
            } else {
                jgd->GruppeID = query.FieldAsInteger(QStringLiteral("GruppeID"));
                // Decided by the name being exactly "0" and not by the id.
                jgd->bGruppe0 = query.FieldAsString(QStringLiteral("GruppenBezeichnung")) == QLatin1String("0");
            }
            liste.Add(std::move(jgd));
        }
    } catch (const std::exception& e) {
        ui.Inform(QString(), ExceptionText(e));
    }
}
