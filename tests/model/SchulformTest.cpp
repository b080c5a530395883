/*
 * Checks school forms and a school's presets for them in memory: validation messages, the fees per
 * grade level, and which forms count as chosen. A form does not store that it is chosen; this
 * follows from a preset, held by the school in the application data, that refers to the form by
 * identifier. The tests on choosing therefore need both the list of forms and the school handed to
 * the application data first, which their fixture does. The other tests build their forms and
 * presets directly and do without it.
 */
#include "model/CatalogueTestSupport.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"

#include <QtCore/QStringList>

namespace verko::test {
namespace {

std::unique_ptr<TSchulform> Form(qint64 oid, int kennzahl, const QString& bezeichnung, const QString& kuerzel) {
    return Gelesen<TSchulform>(oid, [&](TSchulform& f) {
        f.SetKennzahl(kennzahl);
        f.SetBezeichnung(bezeichnung);
        f.SetKuerzel(kuerzel);
    });
}

// Only the identifier of the form is stored, so the form has to have one before its preset is
// built.
std::unique_ptr<TSchulformVorgaben> Vorgaben(qint64 oid, const TSchulform& form) {
    return Gelesen<TSchulformVorgaben>(oid, [&](TSchulformVorgaben& v) { v.SetSchulformId(form.OID()); });
}

// Puts each error into one text, property first, so that a single comparison covers the property,
// the wording, the number and the order of the messages.
QStringList Messages(const TtiObjectErrors& errors) {
    QStringList messages;
    for (const TtiObjectError& error : errors)
        messages << error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage;
    return messages;
}

const QString cDuplicate14 =
    QStringLiteral("Kennzahl: SchulformenListe: Eine Schulform mit der Kennzahl \"14\" ist mehrfach vorhanden.");

TEST(Schulform, Checks) {
    struct Case {
        const char* name;
        int kennzahl;
        QString bezeichnung, kuerzel;
        QStringList errors;
    };
    // Code -1 means that no code was given. Together with a blank designation it yields one joint
    // message, and the missing short name is not reported as well. 0 is a given code, so
    // designation and short name are reported one by one. The leading space in " Gymnasium" is
    // accepted and appears in the message untrimmed.
    const Case cases[] = {
        {"complete", 14, "Realschule", "RS", {}},
        {"code -1 without designation",
         -1,
         " ",
         "",
         {"Bezeichnung: Schulform: Kennzahl und Bezeichnung wurden nicht angegeben."}},
        {"code 0 without designation",
         0,
         "",
         "",
         {"Bezeichnung: Schulform \"0\": Es wurde keine Bezeichnung angegeben.",
          "Kuerzel: Schulform \"\": Es wurde kein Kürzel angegeben."}},
        {"without short name",
         3,
         " Gymnasium",
         "",
         {"Kuerzel: Schulform \" Gymnasium\": Es wurde kein Kürzel angegeben."}},
    };
    for (const Case& c : cases) {
        auto form = Form(1, c.kennzahl, c.bezeichnung, c.kuerzel);
        TtiObjectErrors errors;
        EXPECT_EQ(form->IsValid(errors), c.errors.isEmpty()) << c.name;
        EXPECT_EQ(Messages(errors), c.errors) << c.name;
        // The same faulty form passes once it is marked for deletion.
        form->SetObjectState(posDelete);
        errors.Clear();
        EXPECT_TRUE(form->IsValid(errors)) << c.name << ": marked for deletion";
    }
}

TEST(Schulform, DuplicateCodeOnceAndWhateverTheState) {
    TSchulformenListe liste;
    liste.Add(Form(1, 14, "Realschule", "RS"));
    liste.Add(Form(2, 14, "Oberschule", "OBS"));
    liste.Add(Form(3, 15, "Gymnasium", "GYM"));

    // Both forms report into one collector. The second check finds the clash already reported and
    // adds nothing; it starts with form 1 to show that the order does not matter.
    TtiObjectErrors shared;
    liste.Items(1)->IsValid(shared);
    liste.Items(0)->IsValid(shared);
    EXPECT_EQ(Messages(shared), QStringList{cDuplicate14}) << "one message, whichever form is checked first";

    // Marking for deletion spares a form the checks of its own fields, but not this one: the form
    // still clashes, and so does its partner.
    liste.Items(0)->SetObjectState(posDelete);
    for (int i : {0, 1}) {
        // A new collector in each turn, since a shared one would hold back the second message.
        TtiObjectErrors errors;
        EXPECT_FALSE(liste.Items(i)->IsValid(errors)) << "form " << i;
        EXPECT_EQ(Messages(errors), QStringList{cDuplicate14}) << "form " << i;
    }
    TtiObjectErrors errors;
    EXPECT_TRUE(liste.Items(2)->IsValid(errors));
    // The code 14 is in use twice in the list above, but the search for duplicates goes through
    // the form's own list, and this form has none.
    EXPECT_TRUE(Form(4, 14, "allein", "A")->IsValid(errors)) << "a form without a list has nobody to clash with";
}

TEST(SchulformVorgaben, FeesByGradeLevel) {
    TSchulformVorgaben vorgaben;
    vorgaben.OID().SetAsInteger(1);
    vorgaben.SetObjectState(posClean);
    EXPECT_EQ(vorgaben.LAS13(), 0);
    EXPECT_EQ(vorgaben.GetLehrmittelausleiheSatz(0), 0);

    // 14 and 0 lie just outside the grade levels 1 to 13. Such a call is ignored without an
    // exception and without marking the preset.
    vorgaben.SetLehrmittelausleiheSatz(14, 9.5);
    vorgaben.SetLehrmittelausleiheSatz(0, 9.5);
    EXPECT_EQ(vorgaben.ObjectState(), posClean) << "a grade level outside 1 to 13 changes nothing";

    // The named fee and the one by grade level are the same value: what is written as LAS13 is
    // read back with level 13, and what is written with level 1 is read as LAS1.
    vorgaben.SetLAS13(42.5);
    vorgaben.SetLehrmittelausleiheSatz(1, 10.25);
    EXPECT_EQ(vorgaben.ObjectState(), posUpdate);
    EXPECT_EQ(vorgaben.GetLehrmittelausleiheSatz(13), 42.5);
    EXPECT_EQ(vorgaben.LAS1(), 10.25);
    // Reading outside the range gives 0, so the 9.5 from the refused call was not kept anywhere.
    EXPECT_EQ(vorgaben.GetLehrmittelausleiheSatz(14), 0);

    // The copy takes the fees (published) and the school form (a class property).
    vorgaben.SetSchulformId(TOID(7));
    auto kopie = vorgaben.CloneAs<TSchulformVorgaben>();
    EXPECT_EQ(kopie->LAS13(), 42.5);
    EXPECT_EQ(kopie->SchulformId(), TOID(7));
}

class SchulformAuswahlTest : public AppDataTest {
protected:
    // Both pointers only look into the lists; the lists belong to the application data once they
    // are handed over in the constructor.
    TSchulformenListe* FFormen = nullptr;
    TSchulformVorgabensListe* FVorgaben = nullptr;

    SchulformAuswahlTest() {
        // The first two names differ only in the case of a letter, while their codes are 14 and
        // 15. Which of them a search by name has found can thus be told from the code.
        auto formen = std::make_unique<TSchulformenListe>();
        formen->Add(Form(1, 14, "Realschule", "RS"));
        formen->Add(Form(2, 15, "realschule", "RS2"));
        formen->Add(Form(3, 16, "Gymnasium", "GYM"));
        FFormen = formen.get();
        AppData().Uebernehmen(std::move(formen));

        auto schule = std::make_unique<TSchule>();
        schule->OID().SetAsInteger(100);
        schule->SetObjectState(posClean);
        FVorgaben = schule->SchulformVorgaben();
        FVorgaben->SetObjectState(posClean);
        // Forms 1 and 2 get a preset, Gymnasium gets none and so is the form that is not chosen.
        FVorgaben->Add(Vorgaben(11, *FFormen->Items(0)));
        FVorgaben->Add(Vorgaben(12, *FFormen->Items(1)));
        AppData().Uebernehmen(std::move(schule));
    }
};

TEST_F(SchulformAuswahlTest, ChosenWhileThePresetIsNotDeleted) {
    TSchulform* realschule = FFormen->Items(0);
    EXPECT_TRUE(realschule->Ausgewaehlt());
    EXPECT_FALSE(FFormen->Items(2)->Ausgewaehlt());

    // The preset stays in the list, marked as deleted. Finding it and being chosen are two
    // questions: the search still returns it, but the form no longer counts as chosen.
    FVorgaben->Items(0)->SetDeleted(true);
    EXPECT_FALSE(realschule->Ausgewaehlt()) << "un-chosen at once, before any save";
    EXPECT_EQ(FVorgaben->FindFromSchulform(realschule), FVorgaben->Items(0)) << "the deleted preset is still found";
    EXPECT_EQ(FVorgaben->FindFromSchulform(FFormen->Items(2)), nullptr);
    EXPECT_EQ(FVorgaben->FindFromSchulform(nullptr), nullptr);
    // Now there is a preset without a form. The search for a form without an identifier must not
    // match it, although both identifiers are empty.
    FVorgaben->Items(1)->SetSchulform(nullptr);
    EXPECT_EQ(FVorgaben->FindFromSchulform(std::make_unique<TSchulform>().get()), nullptr)
        << "a form without identifier has no preset";

    // A second preset of the same form: the last one in list order.
    FVorgaben->Add(Vorgaben(13, *realschule));
    // Presets 11 and 13 both refer to this form. The later one is found, and as it is not deleted
    // the form is chosen again despite the deleted first one.
    EXPECT_EQ(FVorgaben->FindFromSchulform(realschule), FVorgaben->Items(2));
    EXPECT_TRUE(realschule->Ausgewaehlt());
}

TEST_F(SchulformAuswahlTest, FindByBezeichnungTakesTheLastChosenForm) {
    // Case is ignored, so both forms match and the later one wins, with code 15. Once its preset
    // is deleted, the search falls back to the first form.
    EXPECT_EQ(FFormen->FindByBezeichnung(QStringLiteral("REALSCHULE")), FFormen->Items(1));
    EXPECT_EQ(FFormen->GetKennzahlToKuerzel(QStringLiteral("realSchule")), 15);
    FVorgaben->Items(1)->SetDeleted(true);
    EXPECT_EQ(FFormen->FindByBezeichnung(QStringLiteral("REALSCHULE")), FFormen->Items(0));
    // The form exists with code 16, but without a preset it is treated like an unknown name and
    // gives -1.
    EXPECT_EQ(FFormen->GetKennzahlToKuerzel(QStringLiteral("Gymnasium")), -1) << "not chosen";
    EXPECT_EQ(FFormen->GetKennzahlToKuerzel(QStringLiteral("Hauptschule")), -1);
}

TEST_F(SchulformAuswahlTest, PresetShowsItsFormsShortName) {
    EXPECT_EQ(FVorgaben->Items(0)->Schulform(), FFormen->Items(0));
    EXPECT_EQ(FVorgaben->Items(0)->Bezeichnung(), "RS");
    // Removing the form is a change that has to be saved, hence posUpdate. The short name is read
    // from the form and not kept in the preset, so it is gone at once.
    FVorgaben->Items(0)->SetSchulform(nullptr);
    EXPECT_EQ(FVorgaben->Items(0)->ObjectState(), posUpdate);
    EXPECT_EQ(FVorgaben->Items(0)->Schulform(), nullptr);
    EXPECT_EQ(FVorgaben->Items(0)->Bezeichnung(), "") << "a preset without its form has no designation";

    // An identifier alone does not count as content, so the form is still empty; setting a single
    // field is enough to end that.
    TSchulform leer;
    leer.OID().SetAsInteger(5);
    EXPECT_TRUE(leer.IsEmpty()) << "a preset without form does not choose the form without identifier";
    leer.SetStatRel(true);
    EXPECT_FALSE(leer.IsEmpty());
}

} // namespace
} // namespace verko::test
