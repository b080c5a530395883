// Groups on the test server: a branch's group list with and without the record filter, NULL identifiers, the
// guarded update and the physical delete, the single-group read and its switch, a pupil's running-year group, and
// the group choice of a guardian's children.
#include "CatalogueDbTest.h"

#include "base/Exception.h"
#include "model/FachVorgabenListe.h"
#include "model/GruppeAuswahlListe.h"
#include "model/GruppeVonSchueler.h"
#include "model/GruppenListe.h"
#include "model/Jahrgangsstufe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "opf/OPFManager.h"
#include "opf/VisitorManager.h"

namespace verko::test {
namespace {

// Year 10 (2014/15) and the running year 20 (2015/16); branch 11 of year 10, branches 21 and 22 of year 20.
// Groups 211 (5a) and 212 (5b) of branch 21, 221 (1a) of branch 22, 111 (4a) of branch 11. Pupils 1001 (5a) and
// 1002 (5b, left) are the children of guardian 2001; 1003 has no group in the running year.
class GruppeDbTest : public CatalogueDbTest {
protected:
    // Anna (1001) has records in both school years, 5001 in group 211 and 5004 in group 111, so a
    // reader that ignores the year or the branch shows up. The constructor inserts no teacher 901
    // or 902; the tests compare these numbers as identifiers and never need a teacher object.
    GruppeDbTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Grundschule', 1, 'GS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(21, 0, 31, 20), (22, 0, 32, 20)");
        // Groups 211 and 212 are opposites: where one has a flag set the other has it clear, and
        // each fills the teacher column the other leaves NULL. A reader that mixes up two columns
        // fails on one of them. Only 211 has a version other than 0, which makes a version that
        // was not read visible.
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, LehrerId1, LehrerId2, Ganztagsunterricht, "
             "Jahrgangsstufe, SchulgliederungId, Eingangsstufe, Integrationsklasse, Sprachlernklasse, Raum, "
             "Kombiklasse, StandortID, Klassenverbandart) VALUES "
             "(211, 4, '5a', 901, NULL, 1, 5, 21, 0, 1, 0, 'R 12', 1, 41, 1), "
             "(212, 0, '5b', NULL, 902, 0, 5, 21, 1, 0, 1, NULL, 0, NULL, 0), "
             "(221, 0, '1a', NULL, NULL, 0, 1, 22, 0, 0, 0, NULL, 0, NULL, 0), "
             "(111, 0, '4a', NULL, NULL, 0, 4, 11, 0, 0, 0, NULL, 0, NULL, 0)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Aktiv', 'w'), "
             "(1002, 'Ben', 'Abgang', 'm'), (1003, 'Cem', 'Ohne', 'm'), (2001, 'Vera', 'Aktiv', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003)");
        Exec("INSERT INTO verantwortlicher (Id) VALUES (2001)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3001, 1001, 2001), "
             "(3002, 1002, 2001)");
        // Status 0 is a current record and 4 a pupil who has left. Both records of group 111 have
        // status 1, so they appear only where a query takes any status.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 211, 0), "
             "(5002, 1002, 212, 4), (5003, 1003, 111, 1), (5004, 1001, 111, 1)");
        // The teacher list counts as read (and holds nobody), so that the group's teacher look-ups read nothing.
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // Reads the year and branch lists on first use and reuses them afterwards, so that objects a
    // test already holds stay the ones in the tree. Both identifiers must exist in the fixture,
    // since the result of the year look-up is used directly. The branches' group lists are left
    // unread for the test to read.
    TSchulgliederung* Gliederung(qint64 jahrId, qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* liste = jahre->Find(TOID(jahrId))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(false);
        return liste->Find(TOID(id));
    }

    // Gives "Id:Caption" for each item, sorted as text, for example "211:5a 212:5b". The sorting
    // makes the comparison independent of the order in which the rows arrive.
    static QString Namen(const TtiObjectList& liste) {
        QStringList namen;
        for (const TtiObject* item : liste)
            namen << item->OID().AsString() + QLatin1Char(':') + item->Caption();
        namen.sort();
        return namen.join(' ');
    }
};

TEST_F(GruppeDbTest, ABranchsGroupsAreReadWithEveryColumn) {
    TSchulgliederung* gliederung = Gliederung(20, 21);
    ASSERT_EQ(gliederung->Gruppen()->ObjectState(), posEmpty) << "the branch list does not read the groups";
    gliederung->Gruppen()->Read();
    EXPECT_EQ(Namen(*gliederung->Gruppen()), "211:5a 212:5b");

    const TGruppe& a = *gliederung->Gruppen()->Find(TOID(211));
    // The row was inserted with UpdateCount 4. The state text shows this number and the one above
    // it, so a read that skips the version column would not give 4/5.
    EXPECT_EQ(State(a), "posClean 4/5");
    EXPECT_EQ(a.GetSchulgliederung(), gliederung);
    EXPECT_EQ(a.Lehrer1Id(), TOID(901));
    EXPECT_TRUE(a.Lehrer2Id().IsNull());
    EXPECT_TRUE(a.Ganztagsunterricht());
    EXPECT_EQ(a.Jahrgangsstufe(), 5);
    EXPECT_FALSE(a.Eingangsstufe());
    EXPECT_TRUE(a.Integrationsklasse());
    EXPECT_FALSE(a.Sprachlernklasse());
    EXPECT_EQ(a.Raum(), "R 12");
    EXPECT_TRUE(a.Kombiklasse());
    EXPECT_EQ(a.StandortID(), TOID(41));
    EXPECT_EQ(a.Klassenverbandart(), kvaSEK2Klassenverband);

    const TGruppe& b = *gliederung->Gruppen()->Find(TOID(212));
    EXPECT_TRUE(b.Lehrer1Id().IsNull());
    EXPECT_EQ(b.Lehrer2Id(), TOID(902));
    EXPECT_TRUE(b.StandortID().IsNull());
    EXPECT_TRUE(b.Eingangsstufe());
    EXPECT_TRUE(b.Sprachlernklasse());
    // A NULL room reads as an empty string, whereas the NULL teacher and site columns above read
    // as null identifiers.
    EXPECT_EQ(b.Raum(), "");
    // Filling the objects through the read must not mark them as changed or cause a write.
    EXPECT_EQ(Writes(), QStringList());
}

// The filter keeps the groups holding a year record it admits; by default it admits no leaver.
TEST_F(GruppeDbTest, WithTheFilterActiveOnlyGroupsWithAdmittedPupilsAreRead) {
    // The branch is fetched before the filter is switched on, so the branch list itself is read
    // unfiltered and the filter acts on the group list alone. The one record in group 212 is Ben's
    // with status 4, which is why 5b drops out.
    TSchulgliederung* gliederung = Gliederung(20, 21);
    AppData().SetFilterAktiv(true);
    gliederung->Gruppen()->Read();
    EXPECT_EQ(Namen(*gliederung->Gruppen()), "211:5a");
    const TGruppe& a = *gliederung->Gruppen()->Items(0);
    EXPECT_EQ(State(a), "posClean 4/5");
    EXPECT_EQ(a.Raum(), "R 12");
    EXPECT_EQ(a.Klassenverbandart(), kvaSEK2Klassenverband);

    // The filter takes effect when a list is read. The list therefore has to be cleared and read
    // again before 5b can come back.
    AppData().SetFilterAktiv(false);
    gliederung->Gruppen()->Clear();
    gliederung->Gruppen()->Read();
    EXPECT_EQ(Namen(*gliederung->Gruppen()), "211:5a 212:5b");
}

TEST_F(GruppeDbTest, ANewGroupIsWrittenWithNullsAndUpdatedUnderItsVersion) {
    TSchulgliederung* gliederung = Gliederung(20, 22);
    gliederung->Gruppen()->Read();
    std::unique_ptr<TGruppe> neu = TtiObject::CreateNew<TGruppe>(gliederung->Gruppen());
    neu->SetBezeichnung(QStringLiteral("2b"));
    neu->SetJahrgangsstufe(2);
    neu->SetKlassenverbandart(kvaEgal);
    // The plain pointer is taken before the move, because the unique_ptr is null afterwards. The
    // list owns the group from then on, and the pointer is valid as long as the list keeps it.
    TGruppe* gruppe = neu.get();
    gliederung->Gruppen()->Add(std::move(neu));
    // The result is dropped on purpose: each call hands over the writes logged so far and starts
    // afresh, so the next check sees the statements of the save alone.
    Writes();
    gruppe->Save();
    EXPECT_EQ(Writes(), QStringList{"Insert into gruppe"});
    EXPECT_EQ(State(*gruppe), "posClean 0/1");
    const QString id = gruppe->OID().AsString();
    // CONCAT_WS leaves out NULL arguments, which would shift the text unnoticed, so the nullable
    // identifiers are tested with ISNULL, which gives 1 for NULL. The branch 22 was never set by
    // the test; it comes from the list the group was created for. The 4 is the stored value of
    // kvaEgal.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', SchulgliederungId, Bezeichnung, Jahrgangsstufe, Klassenverbandart, "
                     "ISNULL(LehrerId1), ISNULL(LehrerId2), ISNULL(StandortID)) FROM gruppe WHERE Id = " +
                     id),
              "22|2b|2|4|1|1|1");

    gruppe->SetRaum(QStringLiteral("Aula"));
    gruppe->SetLehrer2Id(TOID(903));
    gruppe->Save();
    EXPECT_EQ(Writes(), QStringList{"UPDATE gruppe"});
    // The first save left version 0 in the row and the update raised it to 1, so the state moves
    // from 0/1 to 1/2 without another read.
    EXPECT_EQ(State(*gruppe), "posClean 1/2");
    EXPECT_EQ(
        Scalar("SELECT CONCAT_WS('|', UpdateCount, Raum, LehrerId2, SchulgliederungId) FROM gruppe WHERE Id = " + id),
        "1|Aula|903|22");

    // Read back alone, the null identifiers stay null.
    TGruppe gelesen;
    // This group stands outside the tree and has nothing but its identifier, so whatever it holds
    // after the read comes from the database and not from the object just saved.
    gelesen.OID() = gruppe->OID();
    gelesen.Read();
    EXPECT_EQ(State(gelesen), "posClean 1/2");
    EXPECT_TRUE(gelesen.Lehrer1Id().IsNull());
    EXPECT_TRUE(gelesen.StandortID().IsNull());
    EXPECT_EQ(gelesen.Lehrer2Id(), TOID(903));
    EXPECT_EQ(gelesen.Klassenverbandart(), kvaEgal);

    // Someone else saved meanwhile: nothing is overwritten and the group stays changed.
    Exec("UPDATE gruppe SET UpdateCount = 7 WHERE Id = " + id);
    // The object still carries version 1 while the row is now at 7. The update is tied to the
    // version, finds no matching row and raises, so "Aula" stays stored. The object stays in
    // posUpdate and its change is not lost.
    gruppe->SetRaum(QStringLiteral("Keller"));
    EXPECT_THROW(gruppe->Save(), EConcurrentDataModification);
    EXPECT_EQ(gruppe->ObjectState(), posUpdate);
    EXPECT_EQ(Scalar("SELECT Raum FROM gruppe WHERE Id = " + id), "Aula");

    // Puts the row back to the version the object holds, so that the same object can be saved
    // again. Its pending room change no longer matters, because the next save deletes the row.
    Exec("UPDATE gruppe SET UpdateCount = 1 WHERE Id = " + id);
    gruppe->SetDeleted(true);
    gruppe->Save();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM gruppe WHERE Id = " + id), "0");
    EXPECT_EQ(gruppe->ObjectState(), posDeleted);
}

TEST_F(GruppeDbTest, AGroupWithoutBranchIsNotWritten) {
    // Created without a list, the group has no branch to take its SchulgliederungId from. The save
    // has to raise before a row is stored, and the object stays in posCreate as if no save had
    // been tried.
    std::unique_ptr<TGruppe> gruppe = TtiObject::CreateNew<TGruppe>();
    gruppe->SetBezeichnung(QStringLiteral("lose"));
    EXPECT_THROW(gruppe->Save(), Exception);
    EXPECT_EQ(gruppe->ObjectState(), posCreate);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM gruppe WHERE Bezeichnung = 'lose'"), "0");
}

TEST_F(GruppeDbTest, WithoutNachGruppeWeiterARunReadsOnlyTheFirstUnreadGroup) {
    for (bool weiter : {true, false}) {
        // The read mode is bound to the life of this object, so each pass of the loop runs under
        // its own setting and leaves none behind for the next.
        const TLesemodus modus(ELesemodus::NachGruppeWeiter, weiter);
        TJahrgangsstufe stufe;
        for (qint64 id : {211, 212}) {
            auto gruppe = std::make_unique<TGruppe>();
            gruppe->OID().SetAsInteger(id);
            stufe.Add(std::move(gruppe));
        }
        // The grade level is filled by hand with two groups that hold just their identifiers, and
        // is marked as read itself. What is left for the run to read are the two unread groups,
        // the first of which is read under either setting.
        stufe.SetObjectState(posClean);
        stufe.Read();
        EXPECT_EQ(stufe.Items(0)->Bezeichnung(), "5a") << weiter;
        EXPECT_EQ(stufe.Items(1)->ObjectState(), weiter ? posClean : posEmpty) << weiter;
        EXPECT_EQ(stufe.Items(1)->Bezeichnung(), weiter ? "5b" : "") << weiter;
    }
}

TEST_F(GruppeDbTest, TheGroupTaskReadsOnlyTheGroupRow) {
    TGruppe gruppe;
    gruppe.OID().SetAsInteger(211);
    // Runs the named visitor task directly instead of the group's own Read. The group's row is
    // filled, but the subject defaults below it stay posEmpty.
    TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("GruppeTaskRead"), gruppe);
    EXPECT_EQ(State(gruppe), "posClean 4/5");
    EXPECT_EQ(gruppe.Bezeichnung(), "5a");
    EXPECT_EQ(gruppe.FachVorgaben()->ObjectState(), posEmpty);
}

TEST_F(GruppeDbTest, APupilsGroupIsTheOneOfTheRunningYear) {
    const struct {
        int Schueler;
        int Gruppe;
    } cases[] = {{1001, 211}, {1002, 212}, {1003, -1}, {4711, -1}};
    // Anna has groups in two years and gets 211, the one of the running year. Ben gets 212
    // although he has left, so the status plays no part here. Cem has a group in year 10 alone and
    // 4711 is no pupil; both give -1.
    for (const auto& c : cases) {
        tGruppeVonSchueler suche;
        suche.SetSchuelerID(c.Schueler);
        suche.Read();
        EXPECT_EQ(suche.GruppeID(), c.Gruppe) << c.Schueler;
    }
}

TEST_F(GruppeDbTest, TheGroupChoiceFollowsGuardianPupilAndBranch) {
    const struct {
        const char* Name;
        int Verantwortlicher, Schueler, Schulgliederung;
        const char* Gruppen;
    } cases[] = {
        {"guardian, running year, normal status only", 2001, -1, -1, "211:5a"},
        {"guardian, branch 21, any status", 2001, -1, 21, "211:5a 212:5b"},
        {"guardian, branch 11 of the other year", 2001, -1, 11, "111:4a"},
        {"pupil, running year", -1, 1001, -1, "211:5a"},
        {"pupil who left, running year", -1, 1002, -1, ""},
        {"pupil who left, branch 21", -1, 1002, 21, "212:5b"},
    };
    // A criterion of -1 is not set. Without a branch, the running year and status 0 apply, so
    // guardian 2001 gets Anna's 5a but not Ben's 5b. Naming a branch lifts both limits: branch 11
    // gives 4a through Anna's record 5004, which has status 1 and lies in the other year.
    for (const auto& c : cases) {
        tGruppeAuswahlListe liste;
        liste.fVerantwortlicher = c.Verantwortlicher;
        liste.fSchueler = c.Schueler;
        liste.fSchulgliederung = c.Schulgliederung;
        liste.Read();
        EXPECT_EQ(Namen(liste), c.Gruppen) << c.Name;
        for (const TGruppe* gruppe : liste)
            EXPECT_EQ(gruppe->ObjectState(), posClean) << c.Name;
    }
}

} // namespace
} // namespace verko::test
