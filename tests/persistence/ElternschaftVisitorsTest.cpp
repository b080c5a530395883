// Parent bodies through the program's visitors on the test server: a group's body and a branch's council saved and
// read, the duplicate row left out of a read, the guarded update, a guardian's references and the deletion of
// memberships through them, and stored values the read refuses.
#include "CatalogueDbTest.h"
#include "support/ScriptedUserInteraction.h"

#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/ModelExceptions.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"

#include <QtCore/QPointer>

namespace verko::test {
namespace {

class ElternschaftVisitorsTest : public CatalogueDbTest {
protected:
    // Stores one branch (611) with two groups (621, 622) and two guardians (201, 202), whose
    // person and verantwortlicher rows share their Ids. The objects then get the same identifiers
    // and are marked clean, so saving them writes just the memberships a test adds.
    ElternschaftVisitorsTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (14, 'Realschule', 'RS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (601, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 601)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (621, '5a', 611), (622, '5b', 611)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (201, 'Meyer', 'Anna', 'w'), "
             "(202, 'Meyer', 'Bernd', 'm')");
        Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (201, 0), (202, 1)");
        FGruppe.OID().SetAsInteger(621);
        FGruppe.SetObjectState(posClean);
        FKoerper.SetOwner(&FGruppe);
        // Marks the list as loaded and empty, which matches the table at this point. A test that
        // wants the list to read for itself creates its own and leaves the state alone.
        FKoerper.SetObjectState(posClean);
        FSchulgliederung.OID().SetAsInteger(611);
        FSchulgliederung.SetObjectState(posClean);
        FSchulgliederung.Elternschaften()->SetObjectState(posClean);
    }

    // Carries just the identifier, which is what a membership stores. The caller owns the result
    // until it moves it into a list.
    static std::unique_ptr<TVerantwortlicher> GuardianWithId(int id) {
        auto verantwortlicher = std::make_unique<TVerantwortlicher>();
        verantwortlicher->OID().SetAsInteger(id);
        return verantwortlicher;
    }
    // A group's body as a fresh read gives it.
    struct Body {
        // Declared before liste, so the list is destroyed first, while its owner still exists.
        // Both live on the heap, so returning a Body does not change the address the list holds as
        // its owner.
        std::unique_ptr<TGruppe> gruppe = std::make_unique<TGruppe>();
        std::unique_ptr<TGruppenelternschaftenListe> liste = std::make_unique<TGruppenelternschaftenListe>();
    };
    // Uses new objects each time, so the result comes from the database and not from what a test
    // has just saved.
    static Body ReadGruppe(int id) {
        Body body;
        body.gruppe->OID().SetAsInteger(id);
        body.gruppe->SetObjectState(posClean);
        body.liste->SetOwner(body.gruppe.get());
        body.liste->Read();
        return body;
    }

    TGruppe FGruppe;
    TGruppenelternschaftenListe FKoerper; // the group's body, held beside the group
    TSchulgliederung FSchulgliederung;
    ScriptedUserInteraction FUi;
};

TEST_F(ElternschaftVisitorsTest, AGroupsBodyIsSavedAndReadWithItsGuardiansIdentifiers) {
    // The list takes over the guardian and owns the new membership; the pointer returned is for
    // setting its fields.
    TElternschaft* neu = FKoerper.AddVerantwortlichen(GuardianWithId(201), &FGruppe, FUi);
    neu->SetFunktion(efVorsitzender);
    neu->SetVon(TDateTime::EncodeDate(2024, 8, 1));
    neu->SetStadtelternrat(true);
    // The identifier is there before the first save, so the row can be looked up by it afterwards.
    const QString id = neu->OID().AsString();
    // Fetches and thereby clears the recorded statements, so the next call reports what Save()
    // wrote and nothing earlier.
    Writes();
    FKoerper.Save();
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO elternschaft"}));
    // A group-level row has a GruppeId and no SchulgliederungId. The function is stored as its
    // number, 2 for efVorsitzender, and an open end as NULL.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Von, IFNULL(Bis, 'NULL'), Funktion, VerantwortlicherId, "
                     "IFNULL(SchulgliederungId, 'NULL'), GruppeId, Kreiselternrat, Stadtelternrat, Landeselternrat) "
                     "FROM elternschaft WHERE Id = " +
                     id),
              "0|2024-08-01 00:00:00|NULL|2|201|NULL|621|0|1|0");
    EXPECT_EQ(neu->ObjectState(), posClean);

    Body gelesen = ReadGruppe(621);
    ASSERT_EQ(gelesen.liste->Count(), 1);
    const TGruppenelternschaft& e = *gelesen.liste->Items(0);
    EXPECT_EQ(State(e), "posClean 0/1");
    EXPECT_EQ(e.Funktion(), efVorsitzender);
    EXPECT_EQ(e.Von(), TDateTime::EncodeDate(2024, 8, 1));
    EXPECT_TRUE(e.Bis().IsEmpty());
    EXPECT_TRUE(e.Stadtelternrat());
    // The group is the list's owner itself and not a second object with the same identifier.
    EXPECT_EQ(e.Gruppe(), gelesen.gruppe.get());
    ASSERT_NE(e.Verantwortlicher(), nullptr);
    EXPECT_EQ(e.Verantwortlicher()->OID(), TOID(201));
    // The other group of the same branch must not see the membership.
    EXPECT_EQ(ReadGruppe(622).liste->Count(), 0);
}

TEST_F(ElternschaftVisitorsTest, ABranchCouncilKeepsTheGroupAMemberComesFromOrNone) {
    TGruppe herkunft;
    herkunft.OID().SetAsInteger(622);
    herkunft.SetBezeichnung("5b");
    herkunft.SetObjectState(posClean);
    TSchulelternschaftenListe& rat = *FSchulgliederung.Elternschaften();
    rat.AddVerantwortlichen(GuardianWithId(201), &herkunft, FUi);
    // No group is a normal case in the council: the column becomes NULL and the user is not
    // warned, as the empty call list at the end confirms.
    rat.AddVerantwortlichen(GuardianWithId(202), nullptr, FUi);
    EXPECT_NE(rat.Items(0)->GruppeID(), &herkunft) << "a copy of the group is held";
    rat.Save();
    // Both rows carry branch 611; that column sets them apart from the members of a group's own
    // body.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', VerantwortlicherId, SchulgliederungId, "
                     "IFNULL(GruppeId, 'NULL')) ORDER BY VerantwortlicherId) FROM elternschaft"),
              "201|611|622,202|611|NULL");

    TSchulgliederung gelesen;
    gelesen.OID().SetAsInteger(611);
    gelesen.Elternschaften()->Read();
    ASSERT_EQ(gelesen.Elternschaften()->Count(), 2);
    for (const TSchulelternschaft* e : *gelesen.Elternschaften()) {
        EXPECT_EQ(e->Schulgliederung(), &gelesen);
        // Tells the two members apart by guardian, so the test does not depend on the order in
        // which they are read.
        if (e->Verantwortlicher()->OID() == TOID(201)) {
            EXPECT_EQ(e->GruppeID()->OID(), TOID(622));
            EXPECT_EQ(e->GruppenBezeichnung(), "5b");
        } else {
            EXPECT_TRUE(e->GruppeID()->OID().IsNull()) << "no group: a held group with a null identifier";
            EXPECT_EQ(e->GruppenBezeichnung(), "");
        }
    }
    EXPECT_TRUE(FUi.Calls().empty());
}

// The bodies in the lists a real group and a real branch own. One guardian that another holder keeps (as a pupil's
// link does) goes into both as clones: each membership frees its own copy with itself, the holder's object outlives
// both, the branch-level membership keeps its copy of the group after the group is gone, and removing the
// group-level membership leaves the guardian and the branch-level one alone.
TEST_F(ElternschaftVisitorsTest, ARealGroupAndBranchShareAGuardianThatEachMembershipFreesOnce) {
    auto gruppe = std::make_unique<TGruppe>();
    gruppe->OID().SetAsInteger(621);
    gruppe->SetObjectState(posClean);
    gruppe->Elternschaften()->SetObjectState(posClean);
    auto gliederung = std::make_unique<TSchulgliederung>();
    gliederung->OID().SetAsInteger(611);
    gliederung->SetObjectState(posClean);
    gliederung->Elternschaften()->SetObjectState(posClean);
    const std::unique_ptr<TVerantwortlicher> anna = GuardianWithId(201);

    // Clone() gives this membership a guardian of its own. anna stays with the test, which plays
    // the other holder.
    TElternschaft* imKoerper = gruppe->Elternschaften()->AddVerantwortlichen(anna->Clone(), gruppe.get(), FUi);
    // AddVerantwortlichen returns the common base type; the cast is needed to reach GruppeID()
    // further down.
    auto* imRat = static_cast<TSchulelternschaft*>(
        gliederung->Elternschaften()->AddVerantwortlichen(anna->Clone(), gruppe.get(), FUi));
    ASSERT_NE(imKoerper, nullptr);
    ASSERT_NE(imRat, nullptr);
    EXPECT_NE(imKoerper->Verantwortlicher(), imRat->Verantwortlicher()) << "one guardian object in two memberships";
    EXPECT_NE(imKoerper->Verantwortlicher(), anna.get());
    EXPECT_EQ(imKoerper->Verantwortlicher()->Owner(), nullptr);
    EXPECT_EQ(imKoerper->Owner(), gruppe->Elternschaften());
    // Saved first, and its statements are discarded by the next line, so the check after it covers
    // the council's save alone.
    gruppe->Save();
    Writes();
    gliederung->Save();
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO elternschaft"})) << "the copy of the group the member comes from "
                                                                      "is not written with the council";
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', VerantwortlicherId, IFNULL(SchulgliederungId, 'NULL'), "
                     "GruppeId) ORDER BY Id) FROM elternschaft"),
              "201|NULL|621,201|611|621");

    // A QPointer becomes null when its object is destroyed, so it can be asked after the owners
    // are gone, when a plain pointer would dangle.
    const QPointer<TVerantwortlicher> imKoerperGehalten = imKoerper->Verantwortlicher();
    const QPointer<TVerantwortlicher> imRatGehalten = imRat->Verantwortlicher();
    // Destroys the group with its list, the membership in it and that membership's clone of the
    // guardian.
    gruppe.reset();
    EXPECT_TRUE(imKoerperGehalten.isNull()) << "freed with the group's membership";
    // An ASSERT, because the next line goes on to use the branch-level membership.
    ASSERT_FALSE(imRatGehalten.isNull());
    EXPECT_EQ(imRat->GruppeID()->OID(), TOID(621)) << "the branch-level membership holds a copy of the group";
    gliederung.reset();
    EXPECT_TRUE(imRatGehalten.isNull()) << "freed with the branch's membership";
    EXPECT_EQ(anna->OID(), TOID(201));

    // Read back under fresh owners: each level finds its own row only.
    TGruppe fuenfA;
    fuenfA.OID().SetAsInteger(621);
    fuenfA.SetObjectState(posClean);
    fuenfA.Elternschaften()->Read();
    ASSERT_EQ(fuenfA.Elternschaften()->Count(), 1);
    TGruppenelternschaft* gelesen = fuenfA.Elternschaften()->Items(0);
    EXPECT_EQ(gelesen->Gruppe(), &fuenfA);
    EXPECT_EQ(gelesen->Verantwortlicher()->OID(), TOID(201));
    TSchulgliederung realschule;
    realschule.OID().SetAsInteger(611);
    realschule.SetObjectState(posClean);
    realschule.Elternschaften()->Read();
    ASSERT_EQ(realschule.Elternschaften()->Count(), 1);
    EXPECT_EQ(realschule.Elternschaften()->Items(0)->Schulgliederung(), &realschule);
    EXPECT_EQ(realschule.Elternschaften()->Items(0)->GruppeID()->OID(), TOID(621));
    EXPECT_EQ(realschule.Elternschaften()->Items(0)->GruppenBezeichnung(), "5a");

    // anna is a different object from the guardian just read, so the match has to be by
    // identifier.
    fuenfA.Elternschaften()->RemoveVerantwortlichen(*anna);
    // Removing only marks the membership. It stays in the list until the save, so the pointer is
    // still valid here.
    EXPECT_EQ(gelesen->ObjectState(), posDelete);
    EXPECT_NE(gelesen->Verantwortlicher()->ObjectState(), posDelete) << "the guardian went with its membership";
    fuenfA.Save();
    // CONCAT_WS skips NULL, so a group-level row left behind would show up as a plain "201".
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', VerantwortlicherId, SchulgliederungId)) FROM elternschaft"),
              "201|611");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM verantwortlicher WHERE Id = 201"), "1");
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

TEST_F(ElternschaftVisitorsTest, AGroupLevelMembershipWithoutGroupWarnsAndIsAddedAllTheSame) {
    TElternschaft* neu = FKoerper.AddVerantwortlichen(GuardianWithId(201), nullptr, FUi);
    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_EQ(FUi.Calls()[0].kind, TUserCallKind::Warn);
    // The two blanks before "festgelegt" belong to the text and are compared as well.
    EXPECT_EQ(FUi.Calls()[0].text, "Fehler: Gruppe wurde nicht  festgelegt.");
    EXPECT_EQ(FKoerper.Count(), 1);
    FKoerper.Save();
    // The null group passed in does not reach the table: the owner FGruppe supplies 621.
    EXPECT_EQ(Scalar("SELECT GruppeId FROM elternschaft WHERE Id = " + neu->OID().AsString()), "621")
        << "its group is its list's owner";
}

TEST_F(ElternschaftVisitorsTest, AReadLeavesASecondMembershipOfAGuardianOut) {
    // 701 and 702 are the same guardian twice in one group, with different functions, so the
    // function does not make them distinct.
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (701, 201, 621, 1), "
         "(702, 201, 621, 2), (703, 202, 621, 0), (704, 202, 621, 0)");
    // Turns 704 into a branch-level row. It still names group 621, so a read that filtered by
    // GruppeId alone would pick it up.
    Exec("UPDATE elternschaft SET SchulgliederungId = 611 WHERE Id = 704");
    Body body = ReadGruppe(621);
    QStringList ids;
    for (const TGruppenelternschaft* e : *body.liste)
        ids << e->OID().AsString();
    // Of the duplicates, 701 with the lower Id stays.
    EXPECT_EQ(ids, QStringList({"701", "703"})) << "the duplicate and the branch-level row are not the group's";
}

TEST_F(ElternschaftVisitorsTest, TheSecondOfTwoConcurrentChangesFails) {
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (701, 201, 621, 0)");
    // Both copies are read before either is saved, like two workstations with the same group open.
    // Each remembers update count 0.
    Body erste = ReadGruppe(621);
    Body zweite = ReadGruppe(621);
    erste.liste->Items(0)->SetFunktion(efStellV);
    erste.liste->Save();
    // The save raised the count in the row and in the object from 0 to 1.
    EXPECT_EQ(State(*erste.liste->Items(0)), "posClean 1/2");
    zweite.liste->Items(0)->SetFunktion(efBeisitzer);
    // This copy still expects count 0 while the row has 1, so the guarded update finds no row to
    // change.
    EXPECT_THROW(zweite.liste->Save(), EConcurrentDataModification);
    EXPECT_EQ(zweite.liste->Items(0)->ObjectState(), posUpdate) << "left dirty for a retry";
    // The first change survives: count 1 and function 1, with nothing from the second copy.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Funktion) FROM elternschaft WHERE Id = 701"), "1|1");
}

TEST_F(ElternschaftVisitorsTest, AGuardiansReferencesAreReadOnDemandAndDeleteTheirMembershipsWithTheGuardian) {
    // 702 has both a group and a branch; the other two have a group alone, so their branch name is
    // empty.
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, SchulgliederungId) VALUES "
         "(701, 201, 621, NULL), (702, 201, 622, 611), (703, 202, 621, NULL)");
    std::unique_ptr<TVerantwortlicher> anna = GuardianWithId(201);
    anna->Read();
    EXPECT_EQ(anna->ElternschaftsReferenzen()->ObjectState(), posEmpty) << "not read on the way through the guardian";
    anna->ElternschaftsReferenzen()->Read();
    QStringList refs;
    for (const TVerantwortlicherElternschaftRef* r : *anna->ElternschaftsReferenzen())
        refs << QStringLiteral("%1:%2/%3")
                    .arg(r->OID().AsString(), r->GruppenBezeichnung(), r->SchulgliederungBezeichnung());
    // Sorted here, so the test does not depend on the order of the read.
    refs.sort();
    EXPECT_EQ(refs, QStringList({"701:5a/", "702:5b/Realschule"}));

    // Deleting is a mark on the guardian; the save carries it out and takes the memberships along
    // through the references.
    anna->SetDeleted(true);
    Writes();
    anna->Save();
    const QStringList writes = Writes();
    // Counts this one kind of statement, since deleting the guardian may write to other tables
    // too. Two are expected, for 701 and 702.
    EXPECT_EQ(writes.count("DELETE FROM elternschaft"), 2) << writes.join("; ").toStdString();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id) FROM elternschaft"), "703");
}

TEST_F(ElternschaftVisitorsTest, RemovingAGuardianReadsTheBodyFirstAndMarksItsMemberships) {
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId) VALUES (701, 201, 621), (703, 202, 621)");
    // Not marked clean, unlike FKoerper, so the list does not yet know its rows when the removal
    // is called.
    TGruppenelternschaftenListe koerper;
    koerper.SetOwner(&FGruppe);
    std::unique_ptr<TVerantwortlicher> anna = GuardianWithId(201);
    koerper.RemoveVerantwortlichen(*anna);
    // Both rows have been read, and the one marked for deletion still counts until the save.
    ASSERT_EQ(koerper.Count(), 2);
    EXPECT_EQ(koerper.Find(TOID(701))->ObjectState(), posDelete);
    EXPECT_EQ(koerper.Find(TOID(703))->ObjectState(), posClean);
    koerper.Save();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id) FROM elternschaft"), "703");
}

TEST_F(ElternschaftVisitorsTest, AStoredFunctionAboveFourFailsTheRead) {
    // The value 5 is one above the highest function accepted. The read has to refuse it, as a
    // plain cast would give an enumeration value that no name stands for.
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (701, 201, 621, 5)");
    TGruppenelternschaftenListe koerper;
    koerper.SetOwner(&FGruppe);
    EXPECT_THROW(koerper.Read(), ERangeError);
}

} // namespace
} // namespace verko::test
