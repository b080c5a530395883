// Guardians and pupil-guardian links in memory: a new guardian's defaults, the range of its kind, the caption with
// its pupils, the copy rules of a link, and the links' refusal to cascade from a parent that is no pupil.
#include "support/QStringPrinter.h"

#include "base/Exception.h"
#include "model/Lehrer.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/VerantwortlicherElternschaftRef.h"
#include "model/VerantwortlicherSchuelerRef.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Returns a guardian that looks as if read from the database. The state is set last because
// setters can change it, as SetArt does, so a state other than posClean seen later stems from the
// test's own calls.
std::unique_ptr<TVerantwortlicher> Guardian(int id, const QString& nachname, const QString& rufname) {
    auto verantwortlicher = std::make_unique<TVerantwortlicher>();
    verantwortlicher->OID().SetAsInteger(id);
    verantwortlicher->SetNachname(nachname);
    verantwortlicher->SetRufname(rufname);
    verantwortlicher->SetObjectState(posClean);
    return verantwortlicher;
}

TEST(VerantwortlicherTest, ANewGuardianIsACustodialMotherWithoutRightOfContact) {
    TVerantwortlicher verantwortlicher;
    EXPECT_TRUE(verantwortlicher.Erziehungsberechtigt());
    EXPECT_FALSE(verantwortlicher.Umgangsberechtigt());
    EXPECT_EQ(verantwortlicher.Art(), vaMutter);
    EXPECT_EQ(verantwortlicher.Geschlecht(), gWeiblich);
    EXPECT_EQ(verantwortlicher.ObjectState(), posEmpty) << "the defaults are no change";
    EXPECT_TRUE(verantwortlicher.OID().IsNull());
    EXPECT_EQ(verantwortlicher.ElternschaftsReferenzen()->Owner(), &verantwortlicher);
    EXPECT_EQ(verantwortlicher.SchuelerReferenzen()->Owner(), &verantwortlicher);
    // Children() returns plain pointers, so both searches below compare identity: they ask whether
    // this very list object is among the children, not whether an equal one is.
    const std::vector<TtiObject*> children = verantwortlicher.Children();
    EXPECT_NE(std::find(children.begin(), children.end(), verantwortlicher.ElternschaftsReferenzen()), children.end())
        << "the membership references are walked";
    EXPECT_EQ(std::find(children.begin(), children.end(), verantwortlicher.SchuelerReferenzen()), children.end())
        << "the pupil list is not";
}

TEST(VerantwortlicherTest, TheKindAcceptsZeroToSixteenOnly) {
    // The cases sit on both sides of each limit: 0 and 16 are the outermost accepted values, -1
    // and 17 the first refused ones.
    struct Case {
        int value;
        bool accepted;
    } const cases[] = {{0, true}, {16, true}, {17, false}, {-1, false}};
    for (const Case& c : cases) {
        std::unique_ptr<TVerantwortlicher> verantwortlicher = Guardian(5, "Meyer", "Anna");
        // Sets a kind other than the default vaMutter, so that a refused value can be shown to
        // leave the old kind in place. The state goes back to posClean afterwards, because SetArt
        // itself marks the object as changed and the checks below depend on a clean start.
        verantwortlicher->SetArt(vaOnkel);
        verantwortlicher->SetObjectState(posClean);
        if (c.accepted) {
            verantwortlicher->SetArt(c.value);
            EXPECT_EQ(verantwortlicher->Art(), c.value);
            EXPECT_EQ(verantwortlicher->ObjectState(), posUpdate) << c.value;
            continue;
        }
        try {
            verantwortlicher->SetArt(c.value);
            // ADD_FAILURE records the failure without throwing or returning, so the checks after
            // the try block still run for this case.
            ADD_FAILURE() << c.value << " accepted";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für die Art von "
                                                  "Verantwortlichen.")
                                       .arg(c.value));
        }
        // A refused value must leave no trace: neither the kind nor the state may have moved, so
        // the range has to be checked before anything is assigned.
        EXPECT_EQ(verantwortlicher->Art(), vaOnkel) << c.value;
        EXPECT_EQ(verantwortlicher->ObjectState(), posClean) << c.value;
    }
}

TEST(VerantwortlicherTest, TheCaptionNamesThePupilsWhoHaveNotLeft) {
    struct Pupil {
        const char* nachname;
        const char* rufname;
        // Leaving date as a TDateTime number. 0 stands for a pupil who has not left, while 45000
        // is a date in the past and keeps the pupil out of the caption.
        double abgang;
    };
    struct Case {
        const char* name;
        std::vector<Pupil> pupils;
        // For Anna Meyer, Tom Meyer shares the surname and appears as "Tom", Lea Schulz does not
        // and appears as "Schulz, Lea"; a slash joins them. With no pupil left to name, the
        // parentheses go too.
        const char* expected;
    } const cases[] = {
        {"a child of the same and one of another surname",
         {{"Meyer", "Tom", 0}, {"Schulz", "Lea", 0}},
         "Meyer, Anna (Tom/Schulz, Lea)"},
        {"one gone", {{"Meyer", "Tom", 45000}, {"Meyer", "Lisa", 0}}, "Meyer, Anna (Lisa)"},
        {"all gone", {{"Meyer", "Tom", 45000}}, "Meyer, Anna"},
        {"the surname compared exactly", {{"meyer", "Tom", 0}}, "Meyer, Anna (meyer, Tom)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TVerantwortlicher> verantwortlicher = Guardian(5, "Meyer", "Anna");
        // The list belongs to the guardian, so this reference is valid only within the current
        // pass of the loop.
        TVerantwortlicherSchuelerRefListe& liste = *verantwortlicher->SchuelerReferenzen();
        liste.SetObjectState(posClean); // read already: no database asked
        int id = 10;
        for (const Pupil& p : c.pupils) {
            auto ref = std::make_unique<TVerantwortlicherSchuelerRef>();
            ref->OID().SetAsInteger(++id);
            ref->SetNachname(p.nachname);
            ref->SetRufname(p.rufname);
            ref->SetAbgangsdatum(TDateTime(p.abgang));
            liste.Add(std::move(ref));
        }
        EXPECT_EQ(verantwortlicher->CaptionMitSchueler(), c.expected) << c.name;
    }
}

TEST(VerantwortlicherTest, ALinkCopiesItsGuardianByTheThreeRules) {
    // Both with a guardian: the held object stays and takes the source's values.
    TSchuelerVerantwortlicher quelle;
    quelle.SetVerantwortlicher(Guardian(7, "Neu", "Nina"));
    TSchuelerVerantwortlicher ziel;
    ziel.SetVerantwortlicher(Guardian(8, "Alt", "Olga"));
    // Kept for its address only, to show after the assignment that the object was filled and not
    // replaced.
    const TVerantwortlicher* gehalten = ziel.Verantwortlicher();
    ziel.Assign(quelle);
    EXPECT_EQ(ziel.Verantwortlicher(), gehalten);
    EXPECT_EQ(ziel.Verantwortlicher()->Nachname(), "Neu");
    // The identity travels with the values: the held object began with id 8 and now has id 7.
    EXPECT_EQ(ziel.Verantwortlicher()->OID(), TOID(7));

    // Only the source: a clone, not the source's object.
    TSchuelerVerantwortlicher leer;
    leer.Assign(quelle);
    ASSERT_NE(leer.Verantwortlicher(), nullptr);
    // Each link holds a guardian of its own. If both pointed to one object, it would have two
    // holders that free it.
    EXPECT_NE(leer.Verantwortlicher(), quelle.Verantwortlicher());
    EXPECT_EQ(leer.Verantwortlicher()->Caption(), "Neu, Nina");

    // Only the target: freed.
    TSchuelerVerantwortlicher ohne;
    // ziel still holds the guardian filled above, while ohne never had one. After this call
    // gehalten points to a freed object and must not be followed.
    ziel.Assign(ohne);
    EXPECT_EQ(ziel.Verantwortlicher(), nullptr);
}

TEST(VerantwortlicherTest, MarkingALinkDeletedLeavesItsGuardianToTheCascade) {
    // A link without guardian just changes state; one in a teacher's list has no pupil to judge by.
    TSchuelerVerantwortlicherListe liste;
    TLehrer lehrer;
    liste.SetOwner(&lehrer);
    auto ohne = std::make_unique<TSchuelerVerantwortlicher>();
    ohne->OID().SetAsInteger(20);
    ohne->SetObjectState(posClean);
    // Taken before the move into the list, since the unique_ptr is empty afterwards. The list
    // keeps the link alive while the test uses this pointer.
    TSchuelerVerantwortlicher* linkOhne = ohne.get();
    liste.Add(std::move(ohne));
    // Without a guardian the owner's type does not matter, so the teacher as owner raises no error
    // here.
    linkOhne->SetDeleted(true);
    EXPECT_EQ(linkOhne->ObjectState(), posDelete);

    auto mit = std::make_unique<TSchuelerVerantwortlicher>();
    mit->OID().SetAsInteger(21);
    mit->SetObjectState(posClean);
    mit->SetVerantwortlicher(Guardian(5, "Meyer", "Anna"));
    TSchuelerVerantwortlicher* link = mit.get();
    liste.Add(std::move(mit));
    EXPECT_EQ(link->Verantwortlicher()->Owner(), nullptr) << "held, not owned: the walks of the link stay out";
    try {
        // With a guardian held, marking the link deleted needs the list's owner to be a pupil. The
        // teacher set above is none, so the call throws.
        link->SetDeleted(true);
        ADD_FAILURE() << "a parent that is no pupil was accepted";
    } catch (const Exception& e) {
        // Exception is a broad type to catch, so the text pins down that the failed type
        // conversion was the cause.
        EXPECT_EQ(e.Message(), "Ungültige Typumwandlung");
    }
    EXPECT_EQ(link->Verantwortlicher()->ObjectState(), posClean) << "the guardian is not marked with its link";
}

TEST(VerantwortlicherTest, ACloneOfAGuardianCarriesItsListsAndKind) {
    std::unique_ptr<TVerantwortlicher> verantwortlicher = Guardian(5, "Meyer", "Anna");
    // Both values differ from the defaults of a new guardian, vaMutter and no right of contact. A
    // clone that merely kept its defaults would fail the checks below.
    verantwortlicher->SetArt(vaVormund);
    verantwortlicher->SetUmgangsberechtigt(true);
    auto ref = std::make_unique<TVerantwortlicherElternschaftRef>();
    ref->OID().SetAsInteger(30);
    ref->SetGruppenBezeichnung("5a");
    verantwortlicher->ElternschaftsReferenzen()->Add(std::move(ref));
    std::unique_ptr<TVerantwortlicher> kopie = verantwortlicher->Clone();
    EXPECT_EQ(kopie->Art(), vaVormund);
    EXPECT_TRUE(kopie->Umgangsberechtigt());
    // Stops the test on a wrong count, because the next lines read item 0.
    ASSERT_EQ(kopie->ElternschaftsReferenzen()->Count(), 1);
    EXPECT_EQ(kopie->ElternschaftsReferenzen()->Items(0)->GruppenBezeichnung(), "5a");
    // The copy must hold references of its own: equal content, but another object, so that
    // changing or freeing one guardian leaves the other's list intact.
    EXPECT_NE(kopie->ElternschaftsReferenzen()->Items(0), verantwortlicher->ElternschaftsReferenzen()->Items(0));
}

} // namespace
} // namespace verko::test
