// The promotion of a group's year records into an existing group and into a new group of the next school year on
// the test server, under several option sets: the new records, their enrolments and the target's subject rules as
// saved by the target group and read back.
#include "CatalogueDbTest.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace verko::test {
namespace {

// School year 20 (2015/16, running) with branch 21 and group 211 (7a): rule German (41), Anna (1001) with an
// enrolment in German without course, Ben (1002) without enrolment. School year 30 with branch 31 and the
// existing groups 311 and 312 (8a, 8b), each with the rule Maths (42).
class GruppenVersetzungTest : public CatalogueDbTest {
protected:
    // The fixed ids are the keys by which the tests and their SQL address these rows. UpdateCount
    // starts at 0 on the records; the one-run test raises it behind the loaded objects to provoke
    // a conflict.
    GruppenVersetzungTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1), "
             "(30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20), "
             "(31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '7a', 7, 21, 0, 0), (311, 0, '8a', 8, 31, 0, 0), "
             "(312, 0, '8b', 8, 31, 0, 0)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (41, 'Deutsch', 'D'), (42, 'Mathematik', 'M')");
        Exec("INSERT INTO fachvorgabe (Id, FachId, Von, Bis, GruppeId) VALUES (801, 41, 1, 2, 211), "
             "(802, 42, 1, 2, 311), (803, 42, 1, 2, 312)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'A', 'w'), "
             "(1002, 'Ben', 'B', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES "
             "(5001, 0, 1001, 211, 0), (5002, 0, 1002, 211, 0)");
        Exec("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId) VALUES "
             "(7001, 0, 5001, 1, 2, 41)");
        // No teachers are inserted, so the empty list is declared as read. The same state check
        // governs the helpers below, which read a list just when it is posEmpty.
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // Both ids must name inserted rows, because the results of Find are dereferenced directly. The
    // returned branch belongs to the year's list, so it must not be used after FreeAppData.
    TSchulgliederung& Gliederung(qint64 jahrId, qint64 gliederungId) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        // A list that is already read is left alone. Later calls therefore return the same objects
        // with the changes made in them, which the tests need when they fetch branch 31 again for
        // checking or saving.
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(jahrId))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return *gliederungen->Find(TOID(gliederungId));
    }
    // Loads year, branch and group list on demand through Gliederung and returns the group held by
    // the branch's list. A changed group is thus the very object that its branch knows.
    TGruppe& Gruppe(qint64 jahrId, qint64 gliederungId, qint64 id) {
        TGruppenListe* gruppen = Gliederung(jahrId, gliederungId).Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return *gruppen->Find(TOID(id));
    }
};

TEST_F(GruppenVersetzungTest, APromotedGroupSavesRecordsEnrolmentsAndRulesByTheOptions) {
    // In the second case Anna gets 41 from her enrolment and Ben gets 41 although he has none,
    // because the source's rule comes along; 42 comes from the target's own rule for both. The
    // expected strings are in ascending order because the queries sort.
    const struct {
        const char* name;
        qint64 ziel; // 0: a new group 8c of branch 31
        TVersetzungsOptionen optionen;
        const char* belegungen; // SchuelerId:FachId of the target's enrolments
        const char* vorgaben;   // FachId of the target's rules
    } cases[] = {
        {"existing group, no options: the target's rule only", 311, {}, "1001:42 1002:42", "42"},
        {"existing group, enrolments without course: they come along with the source's rules",
         312,
         {voBelegungenOhneKursUebernehmen},
         "1001:41 1001:42 1002:41 1002:42",
         "41 42"},
        {"new group, no options: nothing", 0, {}, "", ""},
        {"new group, rules taken over", 0, {voFaechervorgabenInNeueGruppeUebernehmen}, "1001:41 1002:41", "41"},
        {"new group, rules and enrolments: the copied enrolment covers the rule, nothing twice",
         0,
         {voFaechervorgabenInNeueGruppeUebernehmen, voBelegungenOhneKursUebernehmen},
         "1001:41 1002:41",
         "41"},
    };
    // The source is loaded once and promoted five times. This works because a promotion leaves the
    // source records unchanged, which the checks after the loop confirm. Each case has a target of
    // its own, so no case sees another's records.
    TGruppe& quelle = Gruppe(20, 21, 211);
    quelle.Jahrgangsdaten()->Read();
    quelle.FachVorgaben()->Read();
    for (const auto& c : cases) {
        // Declared outside the branch so that a new group lives until the end of the iteration;
        // ziel only points to it. For an existing group it stays null and the branch's list keeps
        // the ownership.
        std::unique_ptr<TGruppe> neu;
        TGruppe* ziel = nullptr;
        if (c.ziel == 0) {
            // This overload builds the group and hands its ownership to the caller, while the one
            // below fills a group that exists already.
            neu = quelle.Versetzung(*quelle.Jahrgangsdaten(), Gliederung(30, 31), QStringLiteral("8c"), jgdsVersetzung,
                                    8, false, false, false, false, false, c.optionen, 0);
            ziel = neu.get();
            EXPECT_EQ(ziel->ObjectState(), posCreate) << c.name;
        } else {
            ziel = &Gruppe(30, 31, c.ziel);
            // Groups 311 and 312 have no records in the fixture, so the list is empty after this
            // read and the count of 2 below stands for the promoted pupils alone.
            ziel->Jahrgangsdaten()->Read();
            quelle.Versetzung(*quelle.Jahrgangsdaten(), *ziel, jgdsVersetzung, c.optionen, 0);
        }
        // Ben counts too, although he has no enrolment: a record is made for each pupil, whatever
        // the options say about enrolments.
        ASSERT_EQ(ziel->Jahrgangsdaten()->Count(), 2) << c.name;
        for (const TAktiveJahrgangsdaten* jgd : *ziel->Jahrgangsdaten()) {
            // Up to here nothing is written. The records carry jgdsNormal even though
            // jgdsVersetzung was passed to the promotion.
            EXPECT_EQ(jgd->ObjectState(), posCreate) << c.name;
            EXPECT_EQ(jgd->Status(), jgdsNormal) << c.name << ": the new stay is current";
        }

        // Only the group is saved explicitly; the queries below show that its records, enrolments
        // and rules are written with it.
        ziel->Save();
        const QString id = ziel->OID().AsString();
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(SchuelerId, ':', Status) ORDER BY SchuelerId SEPARATOR ' ') "
                         "FROM jahrgangsdaten WHERE GruppeId = " +
                         id),
                  "1001:0 1002:0")
            << c.name;
        // GROUP_CONCAT over no rows gives NULL, which IFNULL turns into the empty string expected
        // for a new group without options. There is no DISTINCT, so an enrolment made both by
        // copying and by the rule would show up as "1001:41 1001:41".
        EXPECT_EQ(Scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(j.SchuelerId, ':', b.FachId) ORDER BY j.SchuelerId, "
                         "b.FachId SEPARATOR ' '), '') FROM belegung b JOIN jahrgangsdaten j ON "
                         "(b.JahrgangsdatenId = j.Id) WHERE j.GruppeId = " +
                         id),
                  c.belegungen)
            << c.name;
        // Again without DISTINCT, so a rule that was taken over twice would appear twice.
        EXPECT_EQ(Scalar("SELECT IFNULL(GROUP_CONCAT(FachId ORDER BY FachId SEPARATOR ' '), '') FROM fachvorgabe "
                         "WHERE GruppeId = " +
                         id),
                  c.vorgaben)
            << c.name;

        // A fresh group that knows nothing but the id has to get its records from the server, so
        // this check does not depend on what ziel still holds in memory.
        auto gelesen = std::make_unique<TGruppe>();
        gelesen->OID() = ziel->OID();
        gelesen->Jahrgangsdaten()->Read();
        QStringList schueler;
        for (const TAktiveJahrgangsdaten* jgd : *gelesen->Jahrgangsdaten())
            schueler << jgd->GetSchueler()->OID().AsString();
        // The order of reading is not part of the check. Sorting as text is enough because the ids
        // have the same number of digits.
        schueler.sort();
        EXPECT_EQ(schueler.join(' '), "1001 1002") << c.name << ": read back";
    }
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Status) ORDER BY Id SEPARATOR ' ') FROM jahrgangsdaten "
                     "WHERE GruppeId = 211"),
              "5001:0 5002:0")
        << "the source records stay as they are; the caller ends them";
    // Anna's enrolment was copied, not moved: after five promotions her source record still has
    // exactly one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung WHERE JahrgangsdatenId = 5001"), "1");
}

// The promotion's save is one run: the source group's class conference, the target group with the new records,
// both branches and the source group with its ended records. A concurrent change of a source group's record on the
// server fails the run after the statements of the groups: every table is as before, the objects keep their changes,
// and a retry after the other change is undone writes it all. The pupils are never written: the new records' copies
// start clean and the source records' copies are references.
TEST_F(GruppenVersetzungTest, APromotionIsSavedInOneRunOrNotAtAll) {
    TGruppe& quelle = Gruppe(20, 21, 211);
    quelle.Jahrgangsdaten()->Read();
    TGruppe& ziel = Gruppe(30, 31, 311);
    ziel.Jahrgangsdaten()->Read();
    // An unsaved change in the pupil object of Anna's source record. The save must not carry it
    // into the person table, where her name stays "A".
    TSchueler* kopie = quelle.Jahrgangsdaten()->Find(TOID(5001))->GetSchueler();
    kopie->SetNachname(QStringLiteral("Ungespeichert"));
    // If the object were not dirty, the later check that no person is written would prove nothing.
    ASSERT_TRUE(kopie->Dirty());

    quelle.Versetzung(*quelle.Jahrgangsdaten(), ziel, jgdsVersetzung, {voBelegungenOhneKursUebernehmen}, 0);
    // Ending the source records is the caller's part, done after the promotion. It gives both
    // records a change to save, and Ben's is the one that meets the conflict.
    for (TAktiveJahrgangsdaten* jgd : *quelle.Jahrgangsdaten()) {
        jgd->SetStatus(jgdsVersetzung);
        jgd->SetEndDatum(TDateTime::EncodeDate(2016, 7, 31));
    }
    // Gives the source group a change of its own, so that its state after the failed run and its
    // name after the retry can be checked.
    quelle.SetBezeichnung(QStringLiteral("7a alt"));
    for (const TAktiveJahrgangsdaten* jgd : *ziel.Jahrgangsdaten())
        EXPECT_FALSE(jgd->GetSchueler()->Dirty()) << "the new record's copy starts clean";

    // Puts five tables into one string for comparison. Each part is ordered by Id to keep it
    // stable, and the groups include UpdateCount so that an update which was not rolled back would
    // show even without a new name.
    const auto tabellen = [this] {
        return Scalar("SELECT CONCAT_WS(' / ', (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, GruppeId, Status) ORDER BY Id) "
                      "FROM jahrgangsdaten), (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, JahrgangsdatenId) ORDER BY Id) "
                      "FROM belegung), (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, GruppeId) ORDER BY Id) FROM "
                      "fachvorgabe), (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Bezeichnung, UpdateCount) ORDER BY Id) "
                      "FROM gruppe), (SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Nachname) ORDER BY Id) FROM person))");
    };
    // Ben's record was loaded with UpdateCount 0, so its update no longer finds the version it
    // expects. The change must come after the load and before the snapshot, which describes the
    // state that the rollback has to restore.
    Exec("UPDATE jahrgangsdaten SET UpdateCount = 7 WHERE Id = 5002");
    const QString vorher = tabellen();
    // Used for both attempts, so the retry passes the same objects. The source group, whose record
    // conflicts, is last in the list, behind the target group.
    const auto speichern = [&] {
        TJahrgangsdatenGremien::SpeichernNachVersetzung(
            {quelle.Klassenkonferenzteilnahmen(), &ziel, &Gliederung(30, 31), &Gliederung(20, 21), &quelle});
    };
    // The result is dropped on purpose: gescheitert is meant to hold the writes of the failing
    // attempt alone.
    Writes();
    EXPECT_THROW(speichern(), EConcurrentDataModification);
    const QStringList gescheitert = Writes();
    // Without this check, a run that failed before its first statement would also leave the tables
    // unchanged, and the comparison below would say nothing about a rollback.
    EXPECT_TRUE(gescheitert.contains(QStringLiteral("UPDATE gruppe")) &&
                gescheitert.contains(QStringLiteral("INSERT INTO jahrgangsdaten")))
        << "written before the failure, then rolled back: " << gescheitert.join(", ").toStdString();
    EXPECT_EQ(tabellen(), vorher);
    // A record that went to posClean in the failed run would be skipped by the retry and never
    // inserted.
    for (const TAktiveJahrgangsdaten* jgd : *ziel.Jahrgangsdaten())
        EXPECT_EQ(jgd->ObjectState(), posCreate) << "kept for the retry";
    EXPECT_EQ(quelle.ObjectState(), posUpdate);
    // ziel itself still holds the two unsaved records, so a second object is needed to see the
    // server's state.
    auto gelesen = std::make_unique<TGruppe>();
    gelesen->OID() = ziel.OID();
    gelesen->Jahrgangsdaten()->Read();
    EXPECT_EQ(gelesen->Jahrgangsdaten()->Count(), 0) << "read again, the target group is as before";

    // Back to the version the objects were loaded with. The retry succeeds only if the failed run
    // has not left a raised count in them.
    Exec("UPDATE jahrgangsdaten SET UpdateCount = 0 WHERE Id = 5002");
    speichern();
    const QStringList writes = Writes();
    EXPECT_FALSE(writes.contains(QStringLiteral("UPDATE person")) ||
                 writes.contains(QStringLiteral("INSERT INTO person")))
        << writes.join(", ").toStdString();
    // Ordered by group first: the two ended source records with status 1, then the two new ones in
    // group 311 with status 0.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', SchuelerId, GruppeId, Status) ORDER BY GruppeId, SchuelerId) "
                     "FROM jahrgangsdaten"),
              "1001:211:1,1002:211:1,1001:311:0,1002:311:0");
    EXPECT_EQ(Scalar("SELECT Nachname FROM person WHERE Id = 1001"), "A");
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM gruppe WHERE Id = 211"), "7a alt");
    EXPECT_TRUE(kopie->Dirty()) << "the source record's copy was not written through the record";
}

// A course that moves with the group and that the target branch lacks is copied into the branch; the enrolment
// only refers to the copy, and the promotion's save writes the copy with the branch, in the same run as the
// enrolment.
TEST_F(GruppenVersetzungTest, ACourseCopiedIntoTheTargetBranchIsSavedWithTheBranch) {
    // The course belongs to the source branch 21, and branch 31 has none. These rows must be in
    // place before the first read through Gruppe.
    Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Bis, Von, FachId, TypId, SchulgliederungId, Niveau, "
         "OffenerKurs, Art, GrWechsel, Wochentag) VALUES (2101, 0, 'D-Kurs', 2, 1, 41, 0, 21, 0, 0, 0, 1, 0)");
    // Anna's enrolment now has its subject only through the course, and counts as one with a
    // course for the options.
    Exec("UPDATE belegung SET KursId = 2101, FachId = NULL WHERE Id = 7001");
    TGruppe& quelle = Gruppe(20, 21, 211);
    quelle.Jahrgangsdaten()->Read();
    TGruppe& ziel = Gruppe(30, 31, 311);
    ziel.Jahrgangsdaten()->Read();
    quelle.Versetzung(*quelle.Jahrgangsdaten(), ziel, jgdsVersetzung, {voBelegungenKursUebernehmen}, 0);
    // The same branch object that the promotion worked on, so the copied course is found here
    // before anything is saved.
    TKurseListe& kurse = *Gliederung(30, 31).Kurse();
    ASSERT_EQ(kurse.Count(), 1);
    EXPECT_EQ(kurse.Items(0)->ObjectState(), posCreate);
    // The copy has its id before it is saved. The enrolment can therefore refer to it early, and
    // the row is looked up by this id afterwards.
    const QString kursId = kurse.Items(0)->OID().AsString();

    // The branch has to be in the list, as the copied course is written with it and not through
    // the enrolment.
    TJahrgangsdatenGremien::SpeichernNachVersetzung({&ziel, &Gliederung(30, 31), &Gliederung(20, 21), &quelle});
    // Name and subject come from the source course, while the branch is the target's 31 instead of
    // 21.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Bezeichnung, SchulgliederungId, FachId) FROM kurs WHERE Id = " + kursId),
              "D-Kurs|31|41");
    // GROUP_CONCAT skips NULL, so enrolments without a course, such as those from the target's
    // Maths rule, do not appear. A second enrolment in the course would give the id twice.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(b.KursId) FROM belegung b JOIN jahrgangsdaten j ON (b.JahrgangsdatenId = "
                     "j.Id) WHERE j.GruppeId = 311"),
              kursId);
    EXPECT_EQ(kurse.Items(0)->ObjectState(), posClean);
}

// The enrolments a promotion takes along are those a read of each source record's enrolments gives, read in as
// many statements for six pupils as for two; the pupils' records of an earlier year and their enrolments stay out.
TEST_F(GruppenVersetzungTest, TheSourceEnrolmentsAreReadInAsManyStatementsForSixPupilsAsForTwo) {
    Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0)");
    Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10)");
    Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
         "(111, 0, '6a', 6, 11)");
    Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Bis, Von, FachId, TypId, SchulgliederungId, Niveau, "
         "OffenerKurs, Art, GrWechsel, Wochentag) VALUES (2101, 0, 'M-Kurs', 2, 1, 42, 0, 21, 0, 0, 0, 1, 0)");
    // Every pupil a year earlier in group 111, with an enrolment there.
    const auto geschichte = [&](int schueler) {
        // The offsets keep the ids apart: pupil 1001 gets the earlier record 4001 and the
        // enrolment 17001, next to the current record 5001. Status 1 and the end date mark the
        // earlier record as ended.
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, EndDatum) "
                            "VALUES (%1, 0, %2, 111, 1, '2015-07-31')")
                 .arg(schueler + 3000)
                 .arg(schueler));
        Exec(QStringLiteral("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId) VALUES "
                            "(%1, 0, %2, 1, 2, 41)")
                 .arg(schueler + 16000)
                 .arg(schueler + 3000));
    };
    geschichte(1001);
    geschichte(1002);
    // The columns stand in the order in which the enrolments are put into text below; Anna's row
    // reads "7001|0|1|2|41|", with the course empty.
    const QString einzeln = QStringLiteral("SELECT Id, UpdateCount, Von, Bis, IFNULL(FachId, ''), IFNULL(KursId, "
                                           "'') FROM belegung WHERE JahrgangsdatenId = %1");
    // Asks the server directly, past the model's lists, and returns one text per row. The rows are
    // sorted so that two results can be compared whatever order they came in.
    const auto zeilen = [&](const QString& sql) {
        QSqlQuery query(Db().Raw());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList ergebnis;
        while (query.next()) {
            QStringList zellen;
            for (int i = 0; i < query.record().count(); ++i)
                zellen << query.value(i).toString();
            ergebnis << zellen.join(QLatin1Char('|'));
        }
        ergebnis.sort();
        return ergebnis;
    };
    // The promotion into a new group; with `einzeln` each source record's enrolments are read by themselves first,
    // as the promotion read them before. The statements reading enrolments and the new group's enrolments.
    struct TErgebnis {
        int Anweisungen = 0;
        QStringList Kopien;
    };
    // Each call starts from freed application data. Rows inserted between two calls are therefore
    // seen and the enrolments are unread again. The result holds plain values, since the objects
    // do not outlive the next call.
    const auto versetzen = [&](bool vorherEinzeln) {
        FreeAppData();
        // The state set in the constructor went with the freed data and must be set again.
        AppData().LehrerListe()->SetObjectState(posClean);
        TGruppe& quelle = Gruppe(20, 21, 211);
        quelle.Jahrgangsdaten()->Read();
        if (vorherEinzeln)
            for (TAktiveJahrgangsdaten* jgd : *quelle.Jahrgangsdaten())
                jgd->Belegungen()->Read();
        // Cleared after the preparing reads, so that the count covers the promotion alone, also
        // when the enrolments were read one by one before.
        ClearLog();
        // The new group is never saved, so repeated calls leave no rows that could change the next
        // result.
        const std::unique_ptr<TGruppe> neu =
            quelle.Versetzung(*quelle.Jahrgangsdaten(), Gliederung(30, 31), QStringLiteral("8c"), jgdsVersetzung, 8,
                              false, false, false, false, false,
                              {voBelegungenOhneKursUebernehmen, voBelegungenKursUebernehmen}, 0);
        TErgebnis ergebnis;
        // Parameter lines are left out so that a statement counts once. The three spaces are part
        // of the match; the queries of this test, written with one space, would not be counted.
        for (const QString& line : SqlLog())
            if (!line.contains(QStringLiteral("[Params]")) && line.contains(QStringLiteral("FROM   belegung")))
                ++ergebnis.Anweisungen;
        for (const TAktiveJahrgangsdaten* jgd : *quelle.Jahrgangsdaten()) {
            // Holds for Ben's list too: having no enrolments, it must still count as read and not
            // as posEmpty.
            EXPECT_EQ(jgd->Belegungen()->ObjectState(), posClean);
            QStringList gelesen;
            for (const TBelegung* belegung : *jgd->Belegungen())
                gelesen << QStringLiteral("%1|%2|%3|%4|%5|%6")
                               .arg(belegung->OID().AsString())
                               .arg(belegung->UpdateCount())
                               .arg(belegung->Von())
                               .arg(belegung->Bis())
                               .arg(zeilen(QStringLiteral("SELECT IFNULL(FachId, '') FROM belegung WHERE Id = ") +
                                           belegung->OID().AsString())
                                        .value(0))
                               .arg(zeilen(QStringLiteral("SELECT IFNULL(KursId, '') FROM belegung WHERE Id = ") +
                                           belegung->OID().AsString())
                                        .value(0));
            gelesen.sort();
            EXPECT_EQ(gelesen, zeilen(einzeln.arg(jgd->OID().AsString())))
                << "record " << jgd->OID().AsString().toStdString();
        }
        // A copy reads pupil:subject:from-to:course, for example "1001:41:1-2:" for Anna's German,
        // where the course name is empty.
        for (const TAktiveJahrgangsdaten* jgd : *neu->Jahrgangsdaten())
            for (const TBelegung* belegung : *jgd->Belegungen())
                ergebnis.Kopien << QStringLiteral("%1:%2:%3-%4:%5")
                                       .arg(jgd->GetSchueler()->OID().AsString())
                                       .arg(belegung->FachId().AsString())
                                       .arg(belegung->Von())
                                       .arg(belegung->Bis())
                                       .arg(belegung->GetKursbezeichnung());
        ergebnis.Kopien.sort();
        return ergebnis;
    };
    const TErgebnis zwei = versetzen(false);
    // Reading all enrolments together must lead to the same copies as reading them record by
    // record.
    EXPECT_EQ(zwei.Kopien, versetzen(true).Kopien);
    // Two empty lists would be equal as well, so one known copy is asked for.
    EXPECT_TRUE(zwei.Kopien.contains(QStringLiteral("1001:41:1-2:"))) << zwei.Kopien.join(' ').toStdString();
    for (int s = 1003; s <= 1006; ++s) {
        Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'R', 'N%1', 'm')")
                 .arg(s));
        Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(s));
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES (%1, "
                            "0, %2, 211, 0)")
                 .arg(s + 4000)
                 .arg(s));
        // Two enrolments each, one in the branch's course, one of a subject alone with a version of its own.
        Exec(QStringLiteral("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId, KursId) "
                            "VALUES (%1, 0, %2, 1, 2, NULL, 2101), (%3, %4, %2, 2, 2, 41, NULL)")
                 .arg(s + 17000)
                 .arg(s + 4000)
                 .arg(s + 18000)
                 .arg(s % 3));
        geschichte(s);
    }
    const TErgebnis sechs = versetzen(false);
    EXPECT_EQ(sechs.Kopien, versetzen(true).Kopien);
    // The row has no FachId; the 42 comes from the course, whose name the copy shows as well.
    EXPECT_TRUE(sechs.Kopien.contains(QStringLiteral("1003:42:1-2:M-Kurs"))) << sechs.Kopien.join(' ').toStdString();
    // Equal counts for two and six pupils exclude a read per record; the limit below also excludes
    // a fixed number of several statements.
    EXPECT_EQ(sechs.Anweisungen, zwei.Anweisungen);
    EXPECT_LE(sechs.Anweisungen, 1);
}

} // namespace
} // namespace verko::test
