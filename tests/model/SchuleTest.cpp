// The school and its sites in memory: defaults, the foreign-language subjects, the checks, the copy and the
// postcode as it is shown.
#include "model/Schule.h"
#include "CatalogueTestSupport.h"
#include "model/FaecherListe.h"
#include "model/LehrerListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Postleitzahl.h"
#include "model/StandortListe.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(SchuleUndStandortTest, NewSchoolHasTheStateOneSiteAndNoLogo) {
    TSchule schule;
    EXPECT_EQ(schule.Land(), QStringLiteral("Ostervalmland"));
    EXPECT_EQ(schule.AnzahlStandorte(), 1);
    EXPECT_FALSE(schule.HatLogo());
    EXPECT_EQ(schule.LogoTyp(), btLeer);
    // The caption is the word, a space and the name; with no name yet, the space stays at the end.
    EXPECT_EQ(schule.Caption(), QStringLiteral("Schule "));
    EXPECT_EQ(schule.GetStandardLehrmittelausleihe(), nullptr);
    EXPECT_EQ(schule.Faecher()->Owner(), &schule);
}

// Fills the school with four subjects that differ in category, selection and state, so that each
// condition of the language list has a row that decides it.
void Faecher(TSchule& schule) {
    const struct {
        qint64 Oid;
        const char* Name;
        TFachKategorie Kategorie;
        bool Ausgewaehlt;
        TPerObjectState State;
    } faecher[] = {
        {1, "Französisch", fkFremdsprache, true, posClean},
        {2, "Latein", fkFremdsprache, false, posClean},
        {3, "Mathematik", fkSonstige, true, posClean},
        {4, "Spanisch", fkFremdsprache, true, posDeleted},
    };
    for (const auto& f : faecher) {
        schule.Faecher()->Add(Gelesen<TFach>(f.Oid, [&](TFach& fach) {
            fach.SetBezeichnung(QString::fromUtf8(f.Name));
            fach.SetKategorie(f.Kategorie);
            fach.SetAusgewaehlt(f.Ausgewaehlt);
        }));
        // The state is set once the subject is in the list, so it is the row's value that stands
        // in the end, whatever adding did to it.
        schule.Faecher()->Last()->SetObjectState(f.State);
    }
    // The list is reset last, after the additions, so that it counts as read and not as changed.
    schule.Faecher()->SetObjectState(posClean);
}

TEST(SchuleUndStandortTest, ForeignLanguageSubjectsAreTheSelectedOnesBuiltOnce) {
    TSchule schule;
    Faecher(schule);
    TFaecherListe* sprachen = schule.GetFremdsprachenFaecher();
    // Latin is missing because it is not selected, Mathematik because it is no foreign language.
    // Spanisch stays although its state is posDeleted: the selection does not look at the state.
    EXPECT_EQ(sprachen->Captions(), QStringLiteral("Französisch,Spanisch"));
    // The list holds the school's own subject objects. If it owned them as well, they would be
    // deleted twice.
    EXPECT_FALSE(sprachen->OwnsObjects());
    EXPECT_EQ(sprachen->Items(0), schule.Faecher()->Items(0));

    // Latin is selected only now. The list was built by the first call and is kept, so a later
    // change of the selection does not reach it.
    schule.Faecher()->Items(1)->SetAusgewaehlt(true);
    EXPECT_EQ(schule.GetFremdsprachenFaecher()->Captions(), QStringLiteral("Französisch,Spanisch"));
}

TEST(SchuleUndStandortTest, ForeignLanguageSubjectsAskedBeforeTheSubjectsWereReadStayEmpty) {
    TSchule schule;
    // This first call builds the list while there are no subjects, and the empty result is kept.
    // The subjects therefore have to be in place before anyone asks for the languages.
    EXPECT_EQ(schule.GetFremdsprachenFaecher()->Count(), 0);
    Faecher(schule);
    EXPECT_EQ(schule.GetFremdsprachenFaecher()->Count(), 0);
}

TEST(SchuleUndStandortTest, SchoolAndSitesNeedANameUnlessMarkedForDeletion) {
    TSchule schule;
    schule.SetObjectState(posClean);
    // A name made of spaces counts as no name.
    schule.SetName(QStringLiteral("  "));
    TtiObjectErrors errors;
    EXPECT_FALSE(schule.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage, QStringLiteral("Schule: Es wurde kein Name angegeben."));
    EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Name"));
    schule.SetObjectState(posDelete);
    // The collector still holds the message of the first check, so it is emptied before it is used
    // again.
    errors.Clear();
    EXPECT_TRUE(schule.IsValid(errors));

    TStandortListe standorte;
    standorte.Add(Gelesen<TStandort>(1, [](TStandort& s) { s.SetName(QStringLiteral("Hauptgebäude")); }));
    // This site has a town but no name. The list checks its members, and the count of one shows
    // that the named site adds no message.
    standorte.Add(Gelesen<TStandort>(2, [](TStandort& s) { s.SetOrt(QStringLiteral("Celle")); }));
    standorte.SetObjectState(posClean);
    errors.Clear();
    EXPECT_FALSE(standorte.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage, QStringLiteral("Standort: Es wurde kein Name angegeben."));
}

TEST(SchuleUndStandortTest, ChangingASitesAddressMarksItForTheNextSave) {
    TStandortListe standorte;
    standorte.Add(Gelesen<TStandort>(1, [](TStandort& s) { s.SetName(QStringLiteral("Hauptgebäude")); }));
    standorte.SetObjectState(posClean);
    EXPECT_FALSE(standorte.Dirty());
    // The list's own state stays as it was; it reports Dirty because one of its sites has changed.
    standorte.Items(0)->SetAdresse(QStringLiteral("Am Markt 1"));
    EXPECT_EQ(standorte.Items(0)->ObjectState(), posUpdate);
    EXPECT_TRUE(standorte.Dirty());

    // The copy has sites of its own: equal values, different objects, so editing the copy leaves
    // the original alone.
    std::unique_ptr<TStandortListe> kopie = standorte.Clone();
    EXPECT_EQ(kopie->Items(0)->Adresse(), QStringLiteral("Am Markt 1"));
    EXPECT_NE(kopie->Items(0), standorte.Items(0));
}

TEST(SchuleUndStandortTest, CopyTakesValuesIdentifiersAndListsButNotTheLogo) {
    TSchule schule;
    schule.OID().SetAsInteger(1);
    schule.SetObjectState(posClean);
    schule.SetName(QStringLiteral("Oberschule am See"));
    schule.SetPLZ(1067);
    // Nothing with the identifiers 77 and 88 is set up here. Both references are kept and copied
    // as identifiers, without looking up their objects.
    schule.SetSchulleiterID(TOID(77));
    schule.SetStandardLehrmittelausleiheID(TOID(88));
    schule.SetLogo(QByteArray("\xFF\xD8\xFF\xE0", 4), btJPG);
    Faecher(schule);

    std::unique_ptr<TSchule> kopie = schule.Clone();
    EXPECT_EQ(kopie->Name(), QStringLiteral("Oberschule am See"));
    EXPECT_EQ(kopie->PLZ(), 1067);
    EXPECT_EQ(kopie->SchulleiterID(), TOID(77));
    EXPECT_EQ(kopie->StandardLehrmittelausleiheID(), TOID(88));
    // All four subjects are copied, including the unselected one and the one in state posDeleted.
    EXPECT_EQ(kopie->Faecher()->Count(), 4);
    EXPECT_EQ(kopie->ObjectState(), posUpdate);
    EXPECT_FALSE(kopie->HatLogo());
}

using SchuleReferenzenTest = AppDataTest;

TEST_F(SchuleReferenzenTest, HeadAndStandardLoanKindAreLookedUpByIdentifier) {
    // The teachers are added to the list the application data already has, while the loan kinds
    // are handed over as a new list. The school finds both there later.
    TLehrerListe* lehrer = AppData().LehrerListe();
    lehrer->Add(Gelesen<TLehrer>(51, [](TLehrer& l) { l.SetNachname(QStringLiteral("Brandt")); }));
    lehrer->SetObjectState(posClean);
    auto arten = std::make_unique<TLehrmittelausleihenListe>();
    arten->Add(Gelesen<TLehrmittelausleihe>(61, [](TLehrmittelausleihe& a) { a.SetProzent(50); }));
    arten->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(arten));

    TSchule schule;
    schule.SetObjectState(posClean);
    EXPECT_EQ(schule.GetSchulleiter(), nullptr);
    // Setting the object stores its identifier, 51. The getter then searches the list of teachers
    // for it and so returns the very same object.
    schule.SetSchulleiter(lehrer->Items(0));
    EXPECT_EQ(schule.SchulleiterID(), TOID(51));
    EXPECT_EQ(schule.GetSchulleiter(), lehrer->Items(0));
    EXPECT_EQ(schule.ObjectState(), posUpdate);
    schule.SetStandardLehrmittelausleihe(AppData().FindLehrmittelausleihe(TOID(61)));
    ASSERT_NE(schule.GetStandardLehrmittelausleihe(), nullptr);
    EXPECT_EQ(schule.GetStandardLehrmittelausleihe()->Prozent(), 50);

    // 0 counts as no reference; an identifier not in the list finds nothing.
    schule.SetSchulleiterID(TOID(0));
    // The loan kind in the list has the identifier 61, so 62 leads nowhere and the getter returns
    // null instead of failing.
    schule.SetStandardLehrmittelausleiheID(TOID(62));
    EXPECT_EQ(schule.GetSchulleiter(), nullptr);
    EXPECT_EQ(schule.GetStandardLehrmittelausleihe(), nullptr);
    // A null teacher clears the reference: the identifier itself is then null.
    schule.SetSchulleiter(nullptr);
    EXPECT_TRUE(schule.SchulleiterID().IsNull());
}

// A German postcode may begin with 0; the number alone would lose it.
TEST(SchuleUndStandortTest, PostcodesAreShownWithFiveDigits) {
    // Shorter numbers are filled with zeros in front: 1067 gives "01067" and 999 gives "00999". 0
    // means no postcode and gives an empty text, not "00000".
    const struct {
        int PLZ;
        const char* Text;
    } cases[] = {{1067, "01067"}, {30159, "30159"}, {999, "00999"}, {0, ""}};
    // Each number goes through the free function, the school and the site, so that the three
    // cannot drift apart.
    for (const auto& c : cases) {
        EXPECT_EQ(PLZAlsText(c.PLZ), QString::fromLatin1(c.Text)) << c.PLZ;
        TSchule schule;
        schule.SetObjectState(posClean);
        schule.SetPLZ(c.PLZ);
        EXPECT_EQ(schule.PLZText(), QString::fromLatin1(c.Text)) << c.PLZ;
        TStandort standort;
        standort.SetObjectState(posClean);
        standort.SetPLZ(c.PLZ);
        EXPECT_EQ(standort.PLZText(), QString::fromLatin1(c.Text)) << c.PLZ;
    }
}

} // namespace
} // namespace verko::test
