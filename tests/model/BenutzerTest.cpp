// Program users, roles and rights in memory: their checks, the role setter that empties the rights, the finders
// that do not search for the null identifier, and the copy of a user.
#include "model/BenutzerListe.h"
#include "model/RechteListe.h"
#include "model/RollenListe.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A stored user (identifier and state set, so that the setters need no identifier generator).
void Gespeichert(TtiObject& objekt, qint64 id) {
    objekt.OID().SetAsInteger(id);
    objekt.SetObjectState(posClean);
}

// Each error becomes "property: message" and the texts are joined in list order, so one string
// comparison checks wording, number and order together. A list without errors gives an empty
// string.
QString Fehler(const TtiObjectErrors& errors) {
    QStringList texts;
    for (int i = 0; i < errors.Count(); ++i)
        texts << errors.Items(i).ErrorProperty + ": " + errors.Items(i).ErrorMessage;
    return texts.join(" / ");
}

TEST(Benutzer, IsValid) {
    // An empty fehler doubles as the expected result of IsValid. The table shows that blanks
    // around the repetition do not count, but letter case does: "  geheim " matches "geheim",
    // "Geheim" does not. A password of one blank counts as missing and still matches an empty
    // repetition, so only one message appears. Deletion lifts the name check alone; both password
    // checks still run.
    struct Case {
        const char* name;
        TPerObjectState state;
        QString benutzer, passwort, wiederholt;
        QString fehler;
    } cases[] = {
        {"name, password and its repetition", posUpdate, "Anna", "geheim", "geheim", ""},
        {"repetition with blanks around it", posUpdate, "Anna", "geheim", "  geheim ", ""},
        {"name of blanks only", posCreate, "  ", "geheim", "geheim", "Name: Benutzer: Es wurde kein Name definiert."},
        {"no password", posUpdate, "Anna", " ", "", "Passwort: Benutzer: Es wurde kein Passwort definiert."},
        {"repetition differs", posUpdate, "Anna", "geheim", "Geheim",
         "Passwort: Benutzer: Die eingegebenen Passwörter stimmen nicht überein."},
        {"marked for deletion without name and password", posDelete, "", "", "x",
         "Passwort: Benutzer: Es wurde kein Passwort definiert. / "
         "Passwort: Benutzer: Die eingegebenen Passwörter stimmen nicht überein."},
    };
    for (const Case& c : cases) {
        tBenutzer benutzer;
        Gespeichert(benutzer, 7);
        benutzer.SetName(c.benutzer);
        benutzer.SetPasswort(c.passwort);
        benutzer.SetPasswortWdh(c.wiederholt);
        // The state comes last because setters can move it: in the test of SetRolle below, a clean
        // user ends up as posUpdate. Set earlier, the state of the case could be lost before
        // IsValid reads it.
        benutzer.SetObjectState(c.state);
        TtiObjectErrors errors;
        EXPECT_EQ(benutzer.IsValid(errors), c.fehler.isEmpty()) << c.name;
        EXPECT_EQ(Fehler(errors), c.fehler) << c.name;
    }
}

// The check of a user neither empties the list nor looks only at its own findings: with valid data
// the result is still false, because one older entry is in the list. Callers who check several
// users with one list get the sum. Roles and rights behave differently, see the next test.
TEST(Benutzer, IsValidAppendsToTheErrorsItIsGiven) {
    tBenutzer benutzer;
    Gespeichert(benutzer, 7);
    benutzer.SetName(QStringLiteral("Anna"));
    benutzer.SetPasswort(QStringLiteral("geheim"));
    benutzer.SetPasswortWdh(QStringLiteral("geheim"));
    TtiObjectErrors errors;
    errors.AddError(QStringLiteral("Vorher"), QStringLiteral("alt"));
    EXPECT_FALSE(benutzer.IsValid(errors)) << "the earlier error still counts";
    EXPECT_EQ(Fehler(errors), "Vorher: alt");
}

// One error list runs through all these calls on purpose. Role and right empty it before they
// check, so each comparison sees only the message of the latest call, and a true result does not
// depend on what was left in the list before.
TEST(Benutzer, RolesAndRightsNeedADesignationUnlessDeleted) {
    tRolle rolle;
    Gespeichert(rolle, 3);
    tRecht recht;
    Gespeichert(recht, 3);
    TtiObjectErrors errors;
    errors.AddError(QStringLiteral("Vorher"), QStringLiteral("alt"));
    EXPECT_FALSE(rolle.IsValid(errors));
    EXPECT_EQ(Fehler(errors), "Bezeichnung: Rolle: Es wurde keine Bezeichnung definiert.") << "emptied first";
    EXPECT_FALSE(recht.IsValid(errors));
    EXPECT_EQ(Fehler(errors), "Bezeichnung: Recht: Es wurde keine Bezeichnung definiert.");
    rolle.SetBezeichnung(QStringLiteral("Leser"));
    EXPECT_TRUE(rolle.IsValid(errors));
    // The right still has no designation; only its state changes, and that alone makes it valid.
    recht.SetObjectState(posDelete);
    EXPECT_TRUE(recht.IsValid(errors));
    // An identifier does not count as content: the right has identifier 3 and is empty, while the
    // role is not, thanks to its designation.
    EXPECT_TRUE(recht.IsEmpty());
    EXPECT_FALSE(rolle.IsEmpty());
}

TEST(Benutzer, NoRoleStoresTheNullIdentifierAndEmptiesTheRights) {
    tBenutzer benutzer;
    Gespeichert(benutzer, 7);
    benutzer.SetRolleOID(TOID(3));
    auto recht = std::make_unique<tRecht>();
    Gespeichert(*recht, 4);
    benutzer.Rechte()->Add(std::move(recht));
    // The list of rights is put to posClean so that the posEmpty expected at the end can only come
    // from SetRolle.
    benutzer.Rechte()->SetObjectState(posClean);
    EXPECT_EQ(benutzer.Rechte()->Owner(), &benutzer);

    // Clearing the role touches three things at once: the stored role identifier, the state of the
    // user, which goes from posClean to posUpdate, and the list of rights, which loses its entry
    // and its loaded state.
    benutzer.SetRolle(nullptr);
    EXPECT_TRUE(benutzer.RolleOID().IsNull());
    EXPECT_EQ(benutzer.Rolle(), nullptr);
    EXPECT_EQ(benutzer.ObjectState(), posUpdate);
    EXPECT_EQ(benutzer.Rechte()->Count(), 0);
    EXPECT_EQ(benutzer.Rechte()->ObjectState(), posEmpty) << "read again on next use";
}

TEST(Benutzer, MarkingDeletedMarksTheUserNotAsAList) {
    tBenutzer gespeichert;
    Gespeichert(gespeichert, 7);
    gespeichert.SetDeleted(true);
    EXPECT_EQ(gespeichert.ObjectState(), posDelete);
    // The state decides here, not the identifier: this user has identifier 8, but from posCreate
    // it goes straight to posDeleted, whereas the clean user above goes to posDelete.
    tBenutzer neu;
    neu.OID().SetAsInteger(8);
    neu.SetObjectState(posCreate);
    neu.SetDeleted(true);
    EXPECT_EQ(neu.ObjectState(), posDeleted) << "never stored: nothing to write";
}

TEST(Benutzer, FindersDoNotSearchForTheNullIdentifier) {
    tRollenListe rollen;
    auto rolle = std::make_unique<tRolle>(); // its identifier is null as well
    tRolle* ohne = rolle.get();
    rollen.Add(std::move(rolle));
    // The same search gives a different result through the base class, so code that holds the list
    // as a TtiObjectList does not get the guard against the null identifier. The role without
    // identifier is there to make the base finder hit something.
    EXPECT_EQ(static_cast<const TtiObjectList&>(rollen).Find(TOID()), ohne) << "the framework's finder would";
    EXPECT_EQ(rollen.Find(TOID()), nullptr);
    tBenutzerListe benutzer;
    auto anna = std::make_unique<tBenutzer>();
    anna->OID().SetAsInteger(5);
    anna->SetObjectState(posClean);
    anna->SetName(QStringLiteral("Anna"));
    benutzer.Add(std::move(anna));
    EXPECT_EQ(benutzer.Find(TOID(5))->Name(), "Anna");
    // The name is compared as a whole and without regard to letter case: "ANNA" finds the user,
    // the beginning "Ann" does not.
    EXPECT_EQ(benutzer.FindByName(QStringLiteral("ANNA"))->Name(), "Anna");
    EXPECT_EQ(benutzer.FindByName(QStringLiteral("Ann")), nullptr);
}

TEST(Benutzer, CloneCopiesTheRepeatedPasswordTheRoleAndEachRight) {
    tBenutzer benutzer;
    Gespeichert(benutzer, 7);
    benutzer.SetName(QStringLiteral("Anna"));
    benutzer.SetPasswort(QStringLiteral("geheim"));
    benutzer.SetPasswortWdh(QStringLiteral("geheim"));
    benutzer.SetLastLogin(TDateTime::EncodeDate(2024, 8, 1));
    benutzer.SetRolleOID(TOID(3));
    for (qint64 id : {3, 4}) {
        auto recht = std::make_unique<tRecht>();
        Gespeichert(*recht, id);
        recht->SetBezeichnung(QStringLiteral("Recht %1").arg(id));
        recht->SetObjectState(posClean);
        benutzer.Rechte()->Add(std::move(recht));
    }
    benutzer.Rechte()->SetObjectState(posClean);

    // The copy has to stand on its own: it gets new right objects in the same order, and its list
    // names the copy as owner. Sharing the rights would let a change in the copy reach the
    // original.
    const std::unique_ptr<tBenutzer> kopie = benutzer.Clone();
    EXPECT_EQ(kopie->OID(), TOID(7));
    EXPECT_EQ(kopie->ObjectState(), posUpdate);
    EXPECT_EQ(kopie->Name(), "Anna");
    EXPECT_EQ(kopie->Passwort(), "geheim");
    EXPECT_EQ(kopie->PasswortWdh(), "geheim");
    EXPECT_EQ(kopie->LastLogin(), TDateTime::EncodeDate(2024, 8, 1));
    EXPECT_EQ(kopie->RolleOID(), TOID(3));
    ASSERT_EQ(kopie->Rechte()->Count(), 2);
    EXPECT_NE(kopie->Rechte()->Items(0), benutzer.Rechte()->Items(0)) << "each right copied";
    EXPECT_EQ(kopie->Rechte()->Items(1)->Bezeichnung(), "Recht 4");
    EXPECT_EQ(kopie->Rechte()->Owner(), kopie.get());

    tBenutzer neu; // never stored: the copy needs no identifier
    const std::unique_ptr<tBenutzer> leer = neu.Clone();
    EXPECT_EQ(leer->ObjectState(), posEmpty);
    EXPECT_TRUE(leer->OID().IsNull());
}

} // namespace
} // namespace verko::test
