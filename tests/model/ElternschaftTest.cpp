// Parent-body memberships in memory: the active period, the further councils, the function's range, the duplicate
// test of a body's list with its finders, and the match test of a guardian's membership reference.
#include "support/QStringPrinter.h"

#include "base/Exception.h"
#include "model/Gruppe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/ModelExceptions.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Checks the rules of parent-body memberships on objects built by hand, without a database. Two
// builders make a guardian and a membership as if they had just been read: identifier and values
// first, the clean state last. The tests then change these objects, or move them into a list that
// owns them from then on, and look at the results and the object state. A moment is a day number
// plus a fraction, so hour 10 adds 10 / 24.0, about 0.417; an integer divisor would add 0.
TDateTime Tag(int y, int m, int d, int h = 0) {
    return TDateTime(TDateTime::EncodeDate(y, m, d).Value() + h / 24.0);
}

std::unique_ptr<TVerantwortlicher> Guardian(int id) {
    auto verantwortlicher = std::make_unique<TVerantwortlicher>();
    verantwortlicher->OID().SetAsInteger(id);
    verantwortlicher->SetNachname("Meyer");
    verantwortlicher->SetRufname("Anna");
    // Comes last because a setter can move a clean object to posUpdate, as SetFunktion does on a
    // membership. The test of a deleted membership later expects the guardian still to be in this
    // state.
    verantwortlicher->SetObjectState(posClean);
    return verantwortlicher;
}

// A read membership of the guardian with that identifier.
std::unique_ptr<TGruppenelternschaft> Membership(int id, int guardianId) {
    auto elternschaft = std::make_unique<TGruppenelternschaft>();
    elternschaft->OID().SetAsInteger(id);
    // Each call makes a new guardian, so two memberships of guardian 5 hold two separate objects
    // that share the identifier. The duplicate test therefore cannot pass by comparing pointers.
    elternschaft->SetVerantwortlicher(Guardian(guardianId));
    elternschaft->SetObjectState(posClean);
    return elternschaft;
}

// Both ends are moments, not days, and both are included. With Bis at 31 January 0:00 the
// membership is still active at exactly that moment but no longer at 10:00 that day. A default
// TDateTime as Bis means an open end.
TEST(ElternschaftTest, AMembershipIsActiveFromVonUpToBis) {
    struct Case {
        const char* name;
        TDateTime von, bis, jetzt;
        bool aktiv;
    } const cases[] = {
        {"open, started", Tag(2024, 8, 1), TDateTime(), Tag(2024, 8, 1), true},
        {"open, not yet started", Tag(2024, 8, 1), TDateTime(), Tag(2024, 7, 31, 23), false},
        {"ended in the past", Tag(2024, 8, 1), Tag(2025, 1, 31), Tag(2025, 2, 1), false},
        {"a Bis of midnight is past during its day", Tag(2024, 8, 1), Tag(2025, 1, 31), Tag(2025, 1, 31, 10), false},
        {"on the moment of Bis", Tag(2024, 8, 1), Tag(2025, 1, 31), Tag(2025, 1, 31), true},
    };
    for (const Case& c : cases) {
        TElternschaft elternschaft;
        elternschaft.OID().SetAsInteger(1);
        elternschaft.SetVon(c.von);
        elternschaft.SetBis(c.bis);
        EXPECT_EQ(elternschaft.Aktiv(c.jetzt), c.aktiv) << c.name;
    }
}

// The names come in the fixed order Kreis, Stadt, Land, joined by ", ", and a flag that is not set
// leaves no gap: Kreis and Land alone give "im Kreiselternrat, im Landeselternrat".
TEST(ElternschaftTest, FurtherCouncilsAreListedInTheirOrder) {
    struct Case {
        bool kreis, stadt, land;
        const char* expected;
    } const cases[] = {
        {false, false, false, ""},
        {true, false, false, "im Kreiselternrat"},
        {false, true, true, "im Stadtelternrat, im Landeselternrat"},
        {true, true, true, "im Kreiselternrat, im Stadtelternrat, im Landeselternrat"},
        {true, false, true, "im Kreiselternrat, im Landeselternrat"},
    };
    for (const Case& c : cases) {
        TElternschaft elternschaft;
        elternschaft.OID().SetAsInteger(1);
        elternschaft.SetKreiselternrat(c.kreis);
        elternschaft.SetStadtelternrat(c.stadt);
        elternschaft.SetLandeselternrat(c.land);
        EXPECT_EQ(elternschaft.WeitereFunktionen(), c.expected);
    }
}

TEST(ElternschaftTest, TheFunctionChangesOnlyToAnotherValueInRange) {
    std::unique_ptr<TGruppenelternschaft> elternschaft = Membership(1, 5);
    // A new membership already holds efTeilnehmer, so this call must leave the state clean and
    // cause no needless write.
    elternschaft->SetFunktion(efTeilnehmer);
    EXPECT_EQ(elternschaft->ObjectState(), posClean) << "the held value is no change";
    try {
        elternschaft->SetFunktion(5);
        ADD_FAILURE() << "5 accepted";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(),
                  "Der Wert 5 liegt außerhalb des gültigen Bereichs für die Funktion in einer Elternschaft.");
    }
    // A refused value must change neither the function nor the state, so the range check has to
    // come before both are set.
    EXPECT_EQ(elternschaft->Funktion(), efTeilnehmer);
    EXPECT_EQ(elternschaft->ObjectState(), posClean);
    elternschaft->SetFunktion(efKeine);
    EXPECT_EQ(elternschaft->Funktion(), efKeine);
    EXPECT_EQ(elternschaft->ObjectState(), posUpdate);
}

TEST(ElternschaftTest, AGuardianTakesPartOnceUntilItsMembershipIsDeleted) {
    TGruppenelternschaftenListe liste;
    liste.Add(Membership(1, 5));
    // Has only an identifier, no name, and is not the object held in the list, so the finders must
    // go by the identifier.
    TVerantwortlicher anna;
    anna.OID().SetAsInteger(5);
    EXPECT_TRUE(liste.NimmtTeil(&anna));
    EXPECT_EQ(liste.Finde(&anna), liste.Items(0));
    EXPECT_EQ(liste.Finde(nullptr), nullptr);

    try {
        liste.Add(Membership(2, 5));
        ADD_FAILURE() << "the same guardian was added twice";
    } catch (const EPersonBereitsInKonferenz& e) {
        EXPECT_EQ(e.Message(), "Der Verantwortliche \"Meyer, Anna\" kann der Elternschaft nicht hinzugefügt werden, "
                               "weil er bereits daran teilnimmt.");
        EXPECT_EQ(e.PersonName(), "Meyer, Anna");
    }
    EXPECT_EQ(liste.Count(), 1) << "the refused membership is not in the list";

    auto ohne = std::make_unique<TGruppenelternschaft>();
    ohne->OID().SetAsInteger(3);
    liste.Add(std::move(ohne));
    EXPECT_EQ(liste.Count(), 2) << "memberships without guardian are not compared";

    // Deleting only marks the membership. It keeps its place at index 0 and still counts, but the
    // finders and the duplicate test pass over it.
    liste.Items(0)->SetDeleted(true);
    EXPECT_FALSE(liste.NimmtTeil(&anna)) << "the only membership is deleted";
    EXPECT_EQ(liste.Items(0)->Verantwortlicher()->ObjectState(), posClean)
        << "deleting the membership leaves the guardian";
    liste.Add(Membership(4, 5));
    EXPECT_EQ(liste.Count(), 3) << "re-added after the first was marked deleted";
    // Index 0 is the deleted membership and index 1 the one without guardian, so the search has to
    // reach index 2.
    EXPECT_EQ(liste.Finde(&anna), liste.Items(2));
}

TEST(ElternschaftTest, TheLevelsKnowTheirParent) {
    TGruppe gruppe;
    TGruppenelternschaftenListe koerper;
    koerper.SetOwner(&gruppe);
    koerper.Add(Membership(1, 5));
    EXPECT_EQ(koerper.Items(0)->Gruppe(), &gruppe);

    TSchulelternschaftenListe fremd;
    // A school-level list is put under a group on purpose: asking its item for the branch must
    // then throw instead of returning an object of the wrong type.
    fremd.SetOwner(&gruppe);
    auto schulelternschaft = std::make_unique<TSchulelternschaft>();
    schulelternschaft->OID().SetAsInteger(2);
    fremd.Add(std::move(schulelternschaft));
    EXPECT_THROW(fremd.Items(0)->Schulgliederung(), Exception) << "a branch-level membership under a group";
    EXPECT_NE(fremd.Items(0)->GruppeID(), nullptr);
    EXPECT_TRUE(fremd.Items(0)->GruppeID()->OID().IsNull()) << "an empty group held after Create";
}

TEST(ElternschaftTest, AReferenceMatchesOnlyTheMembershipWithItsIdentifier) {
    TVerantwortlicherElternschaftRef referenz;
    referenz.OID().SetAsInteger(7);
    std::unique_ptr<TGruppenelternschaft> treffer = Membership(7, 5);
    std::unique_ptr<TGruppenelternschaft> andere = Membership(8, 5);
    TGruppe gruppe;
    // Group, branch and person all get the identifier 7 of the reference, so only the kind of
    // object can tell them from the membership.
    gruppe.OID().SetAsInteger(7);
    TSchulgliederung schulgliederung;
    schulgliederung.OID().SetAsInteger(7);
    TVerantwortlicher person;
    person.OID().SetAsInteger(7);
    struct Case {
        const char* name;
        const TtiObject* object;
        bool found;
    } const cases[] = {{"the membership", treffer.get(), true},
                       {"another membership", andere.get(), false},
                       {"a group of that identifier", &gruppe, false},
                       {"a branch", &schulgliederung, false},
                       {"a person", &person, false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so the call must write the flag in both
        // cases; one that left it untouched would fail.
        bool found = !c.found;
        referenz.FindeElternschaft(c.object, found);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

} // namespace
} // namespace verko::test
