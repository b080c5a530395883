// Teachers without the database: the defaults of a new teacher, leaving and visibility, the full name, the
// checks that need no database, the subject hours against the school's lists, the deployments and the walk.
#include "model/CatalogueTestSupport.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/LehrerListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "support/ScriptedUserInteraction.h"

#include <algorithm>

namespace verko::test {
namespace {

// A school with two subjects, a school form and its preset, taken over by the application data.
class LehrerTest : public AppDataTest {
protected:
    // These four pointers own nothing. The objects belong to the lists that the constructor hands
    // to the application data, so a test may compare and pass them but must not delete them.
    TFach* FDeutsch = nullptr;
    TFach* FMathe = nullptr;
    TSchulform* FRealschule = nullptr;
    TSchulformVorgaben* FVorgabe = nullptr;

    // The preset names its school form only by the identifier 1, the same number the form is given
    // here. Change one and the other must follow, or the preset no longer resolves to "RS" in the
    // subject hours test.
    LehrerTest() {
        auto formen = std::make_unique<TSchulformenListe>();
        formen->Add(Gelesen<TSchulform>(1, [](TSchulform& f) { f.SetKuerzel("RS"); }));
        // The pointer is taken before the list is moved, because formen is null afterwards. The
        // move passes on ownership without relocating the form, so the pointer stays valid.
        FRealschule = formen->Items(0);
        AppData().Uebernehmen(std::move(formen));

        auto schule = Gelesen<TSchule>(100, [](TSchule&) {});
        schule->Faecher()->SetObjectState(posClean);
        schule->Faecher()->Add(Gelesen<TFach>(21, [](TFach& f) { f.SetBezeichnung("Deutsch"); }));
        schule->Faecher()->Add(Gelesen<TFach>(22, [](TFach& f) { f.SetBezeichnung("Mathematik"); }));
        FDeutsch = schule->Faecher()->Items(0);
        FMathe = schule->Faecher()->Items(1);
        schule->SchulformVorgaben()->SetObjectState(posClean);
        schule->SchulformVorgaben()->Add(
            Gelesen<TSchulformVorgaben>(11, [](TSchulformVorgaben& v) { v.SetSchulformId(TOID(1)); }));
        FVorgabe = schule->SchulformVorgaben()->Items(0);
        AppData().Uebernehmen(std::move(schule));
    }

    // Gives a teacher with an identifier and the state posClean, as if loaded. Tests that look at
    // states or deletion start from here, so any other state they find later comes from the step
    // under test.
    static std::unique_ptr<TLehrer> Lehrer(qint64 oid = 500) {
        auto lehrer = std::make_unique<TLehrer>();
        lehrer->OID().SetAsInteger(oid);
        lehrer->SetObjectState(posClean);
        return lehrer;
    }

    // Fach and vorgabe may be null, which is how the tests build incomplete items. The returned
    // pointer is taken before the item moves into the teacher's list and is valid only as long as
    // that teacher lives.
    static TFachStunden* AddStunden(TLehrer& lehrer, qint64 oid, TFach* fach, TSchulformVorgaben* vorgabe,
                                    double stunden) {
        auto item = std::make_unique<TFachStunden>();
        item->OID().SetAsInteger(oid);
        item->SetFach(fach);
        item->SetSchulformVorgabe(vorgabe);
        item->SetStunden(stunden);
        TFachStunden* result = item.get();
        lehrer.FachStunden()->Add(std::move(item));
        return result;
    }
};

TEST_F(LehrerTest, ANewTeacherIsNewlyAdmittedTeachingStaff) {
    TLehrer lehrer;
    EXPECT_TRUE(lehrer.Neuaufnahme());
    EXPECT_TRUE(lehrer.Lehrkraft());
    for (bool flag : {lehrer.ZZBeurlaubt(), lehrer.Probezeit(), lehrer.Beamter()})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(lehrer.Zugang().IsEmpty());
    EXPECT_TRUE(lehrer.Abgang().IsEmpty());
    for (double hours :
         {lehrer.Regelstunden(), lehrer.Mehrunterricht(), lehrer.ArbZeitKontoPlus(), lehrer.ArbZeitKontoMinus(),
          lehrer.StdAndereSchule(), lehrer.StdUnterrichtHier(), lehrer.Ermaessigung()})
        EXPECT_EQ(hours, 0);
    // The subject slots count from 0, so the valid indexes are 0 to 2 and index 1 is what Fach2()
    // returns.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lehrer.GetFachId(i).IsNull()) << i;
    EXPECT_EQ(lehrer.FachStunden()->Owner(), &lehrer);
    EXPECT_EQ(lehrer.EinsatzInListe()->Owner(), &lehrer);
}

TEST_F(LehrerTest, LeavingNeedsADateNotBeforeArrivalAndBeforeTheMomentCompared) {
    // The half added to the date is half a day, so the moment is noon. A leaving date without a
    // time means midnight, which is why leaving on 1 August already counts as earlier on that same
    // day.
    const TDateTime moment = TDateTime::EncodeDate(2024, 8, 1) + 0.5;
    struct Case {
        const char* name;
        // A default TDateTime stands for no date. With an empty arrival there is no lower limit,
        // and the leaving date is compared with the moment alone.
        TDateTime zugang, abgang;
        bool abgegangen;
    } cases[] = {
        {"no leaving date", TDateTime::EncodeDate(2000, 8, 1), TDateTime(), false},
        {"leaving before arrival", TDateTime::EncodeDate(2020, 8, 1), TDateTime::EncodeDate(2019, 7, 31), false},
        {"leaving at the very moment", TDateTime(), moment, false},
        {"leaving earlier the same day", TDateTime(), TDateTime::EncodeDate(2024, 8, 1), true},
        {"leaving on the day of arrival", TDateTime::EncodeDate(2020, 8, 1), TDateTime::EncodeDate(2020, 8, 1), true},
        {"leaving tomorrow", TDateTime(), TDateTime::EncodeDate(2024, 8, 2), false},
    };
    for (const Case& c : cases) {
        auto lehrer = Lehrer();
        lehrer->SetZugang(c.zugang);
        lehrer->SetAbgang(c.abgang);
        EXPECT_EQ(lehrer->IstAbgegangen(moment), c.abgegangen) << c.name;
    }
}

// Sichtbar takes no moment to compare with, so the case "gone" uses a date long past and its
// result does not depend on the day of the run. The two deletion states hide a teacher whatever
// the switch says.
TEST_F(LehrerTest, AbsentTeachersAreHiddenOnlyWithTheSwitch) {
    struct Case {
        const char* name;
        std::function<void(TLehrer&)> make;
        bool sichtbarAus, sichtbarAn; // with the switch off, on
    } cases[] = {
        {"present", [](TLehrer&) {}, true, true},
        {"on leave", [](TLehrer& l) { l.SetZZBeurlaubt(true); }, true, false},
        {"seconded", [](TLehrer& l) { l.SetAbgeordnetAn("Gymnasium Celle"); }, true, false},
        {"gone", [](TLehrer& l) { l.SetAbgang(TDateTime::EncodeDate(2001, 7, 31)); }, true, false},
        {"marked for deletion", [](TLehrer& l) { l.SetObjectState(posDelete); }, false, false},
        {"deleted", [](TLehrer& l) { l.SetObjectState(posDeleted); }, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own teacher, since make changes it and a leave or secondment left
        // over from one case would hide the teacher in the next.
        auto lehrer = Lehrer();
        c.make(*lehrer);
        EXPECT_EQ(lehrer->Sichtbar(false), c.sichtbarAus) << c.name;
        EXPECT_EQ(lehrer->Sichtbar(true), c.sichtbarAn) << c.name;
    }
}

TEST_F(LehrerTest, FullnameAndTheChecksThatNeedNoDatabase) {
    auto lehrer = Lehrer();
    lehrer->SetAkadTitel("Dr.");
    lehrer->SetRufname("Anna");
    lehrer->SetNamenszusatz("von");
    lehrer->SetNachname("Meyer");
    EXPECT_EQ(lehrer->Fullname(), QStringLiteral("Dr. Anna von Meyer"));
    // The doubled ampersand is the escape for a caption: a single one would mark the next
    // character as a keyboard shortcut instead of being displayed.
    EXPECT_EQ(TLehrerListe().Caption(), QStringLiteral("Lehrer && Mitarbeiter"));

    // Without a short name the database is not asked; the hours without subject are checked too.
    lehrer->SetGeschlecht(gWeiblich);
    AddStunden(*lehrer, 1, nullptr, FVorgabe, 2);
    TtiObjectErrors errors;
    EXPECT_FALSE(lehrer->IsValid(errors));
    // The order counts as well as the number: the teacher's own message comes first, then those of
    // the subject hours.
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Kürzel"));
    EXPECT_EQ(errors.Items(0).ErrorMessage, QStringLiteral("Lehrer : Es wurde kein Kürzel angegeben."));
    EXPECT_EQ(errors.Items(1).ErrorProperty, QStringLiteral("Fach"));
    EXPECT_EQ(errors.Items(1).ErrorMessage, QStringLiteral("Fachstunden: Es wurde kein Fach angegeben."));

    // Marked for deletion: the short name is no longer required, the hours are still checked.
    lehrer->SetObjectState(posDelete);
    EXPECT_FALSE(lehrer->IsValid(errors));
    // The same error object is used again without clearing it. A count of 1 therefore also shows
    // that the teacher's check starts from an empty list; with the two earlier messages kept it
    // would be 3.
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorProperty, QStringLiteral("Fach"));

    // An empty surname proposes nothing and asks nobody (the options' login would fail here).
    ScriptedUserInteraction user;
    lehrer->SetNachname("");
    EXPECT_EQ(TLehrerListe().GetGeneratedUniqueKuerzel(lehrer.get(), user), QString());
}

TEST_F(LehrerTest, SubjectHoursAreEmptyOnlyWithoutHoursSubjectAndPreset) {
    auto lehrer = Lehrer();
    // Half an hour is the smallest interesting amount: a test for emptiness that cut the hours to
    // a whole number would see 0 and take this item for empty.
    TFachStunden* halbeStunde = AddStunden(*lehrer, 1, nullptr, nullptr, 0.5);
    TFachStunden* leer = AddStunden(*lehrer, 2, nullptr, nullptr, 0);
    TFachStunden* deutsch = AddStunden(*lehrer, 3, FDeutsch, FVorgabe, 4);
    EXPECT_FALSE(halbeStunde->IsEmpty());
    EXPECT_TRUE(leer->IsEmpty());
    EXPECT_FALSE(deutsch->IsEmpty());
    EXPECT_EQ(deutsch->Fachbezeichnung(), QStringLiteral("Deutsch"));
    // The caption is reached in two steps, from the item to preset 11 and from there to school
    // form 1 with the short name "RS".
    EXPECT_EQ(deutsch->SchulformVorgabeBezeichnung(), QStringLiteral("RS"));
    EXPECT_EQ(deutsch->Lehrer(), lehrer.get());

    TtiObjectErrors errors;
    EXPECT_FALSE(lehrer->FachStunden()->IsValid(errors));
    // Being empty does not excuse an item from the check: leer has no hours, subject or preset and
    // still reports its missing subject.
    EXPECT_EQ(errors.Count(), 2) << "both items without subject";
    halbeStunde->SetObjectState(posDelete);
    leer->SetObjectState(posDeleted);
    errors.Clear();
    EXPECT_TRUE(lehrer->FachStunden()->IsValid(errors)) << "deleted items are not checked";

    // Subject and preset together form the key of the search. The next line keeps the preset and
    // changes only the subject, and that is enough to find nothing.
    EXPECT_EQ(lehrer->FachStunden()->FindFachstunde(FDeutsch, FVorgabe), deutsch);
    EXPECT_EQ(lehrer->FachStunden()->FindFachstunde(FMathe, FVorgabe), nullptr);
    // A subject that is not in the school's list does not resolve: the item matches nothing and has no subject.
    const auto fremd = Gelesen<TFach>(99, [](TFach& f) { f.SetBezeichnung("Latein"); });
    // The item keeps the identifier 99, but Fach() looks it up in the school's list, which holds
    // only 21 and 22. So FachId() is set while Fach() is null, and code must not take one for the
    // other.
    deutsch->SetFach(fremd.get());
    EXPECT_EQ(deutsch->FachId(), TOID(99));
    EXPECT_EQ(deutsch->Fach(), nullptr);
    EXPECT_EQ(lehrer->FachStunden()->FindFachstunde(fremd.get(), FVorgabe), nullptr);
    EXPECT_FALSE(deutsch->IsValid(errors));
}

TEST_F(LehrerTest, DeletingADeploymentMarksOnlyTheLastEntryOfThatForm) {
    auto lehrer = Lehrer(500);
    TEinsatzInListe* einsatz = lehrer->EinsatzInListe();
    einsatz->SetObjectState(posClean);
    EXPECT_EQ(einsatz->AddSchulform(FRealschule), 0);
    EXPECT_EQ(einsatz->AddSchulform(FRealschule), 1) << "a second entry of the form is not refused";
    for (TEinsatzIn* eintrag : *einsatz) {
        // Both entries carry the identifier 500, so it cannot tell them apart; the school form and
        // the position have to.
        EXPECT_EQ(eintrag->OID(), TOID(500)) << "the entry carries its teacher's identifier";
        EXPECT_EQ(eintrag->ObjectState(), posCreate);
        EXPECT_EQ(eintrag->Lehrer(), lehrer.get());
        // New entries start as posCreate. They are set to clean so that the one state changed by
        // the deletion below stands out.
        eintrag->SetObjectState(posClean);
    }
    einsatz->DeleteSchulform(FRealschule);
    EXPECT_EQ(einsatz->Items(0)->ObjectState(), posClean);
    EXPECT_EQ(einsatz->Items(1)->ObjectState(), posDelete);
    EXPECT_EQ(einsatz->FindSchulform(FRealschule), FRealschule) << "an entry marked for deletion is still found";
    const auto gymnasium = Gelesen<TSchulform>(2, [](TSchulform& f) { f.SetKuerzel("GYM"); });
    EXPECT_EQ(einsatz->FindSchulform(gymnasium.get()), nullptr);
    // Deleting a form that has no entry leaves the list as it is; the first entry, still clean,
    // shows that no other form is hit instead.
    einsatz->DeleteSchulform(gymnasium.get());
    EXPECT_EQ(einsatz->Items(0)->ObjectState(), posClean);
}

TEST_F(LehrerTest, TheWalkReachesTheSubjectHoursButNeverTheDeployments) {
    auto lehrer = Lehrer();
    lehrer->SetFach(1, FMathe);
    AddStunden(*lehrer, 1, FDeutsch, FVorgabe, 3);
    lehrer->EinsatzInListe()->AddSchulform(FRealschule);
    const std::vector<TtiObject*> kinder = lehrer->Children();
    // Compares addresses, not contents, so an equal object elsewhere would not count as reached.
    auto enthaelt = [&](const TtiObject* object) {
        return std::find(kinder.begin(), kinder.end(), object) != kinder.end();
    };
    EXPECT_TRUE(enthaelt(lehrer->FachStunden()));
    EXPECT_FALSE(enthaelt(FMathe)) << "a subject reference is never walked";
    EXPECT_FALSE(enthaelt(lehrer->EinsatzInListe()));
    EXPECT_FALSE(lehrer->Owns(FMathe));

    // A copy takes the references by identifier and both lists item by item.
    std::unique_ptr<TLehrer> kopie = lehrer->Clone();
    // The copy holds the identifier 22 and resolves it in the same school, hence the identical
    // subject object. The items of the lists are new objects whose teacher is the copy, so
    // changing them leaves the original alone. The deployments are copied although the walk leaves
    // them out.
    EXPECT_EQ(kopie->Fach2(), FMathe);
    EXPECT_EQ(kopie->FachStunden()->Count(), 1);
    EXPECT_NE(kopie->FachStunden()->Items(0), lehrer->FachStunden()->Items(0));
    EXPECT_EQ(kopie->FachStunden()->Items(0)->Lehrer(), kopie.get());
    EXPECT_EQ(kopie->EinsatzInListe()->Count(), 1);
}

} // namespace
} // namespace verko::test
