// Courses, subjects and subject rules in memory: the half-year clamping, duplicate subject codes, captions,
// course levels, the half-year copy, range checks, the course for an enrolment and the checks' messages.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/KursBelegungCount.h"
#include "model/KurseListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Exercises courses, subjects and subject rules as objects in memory, built by hand instead of
// loaded. The fixture puts a school with two subjects into AppData, and the tests look subjects up
// there by these ids. Gliederung() supplies a branch with empty lists and NeuerKurs() adds courses
// to it, which the copying and searching tests need. Many tests are tables of cases whose name is
// printed on failure, so a new rule usually means a new row.
constexpr qint64 cDeutsch = 201;
constexpr qint64 cEnglisch = 202;

// Gives each test its own school with the two subjects. The branch is not part of it: tests that
// need one call Gliederung() and keep the returned object alive while they use its courses.
class KursFachTest : public AppDataTest {
protected:
    // The identifier generator of new objects.
    OpfTestDatabase FOpf;

    KursFachTest() {
        auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
        schule->Faecher()->Add(Gelesen<TFach>(cDeutsch, [](TFach& f) { f.SetBezeichnung(QStringLiteral("Deutsch")); }));
        // English is the only subject given the category fkFremdsprache; the test of the language
        // position depends on this difference.
        schule->Faecher()->Add(Gelesen<TFach>(cEnglisch, [](TFach& f) {
            f.SetBezeichnung(QStringLiteral("Englisch"));
            f.SetKategorie(fkFremdsprache);
        }));
        // Set after the two Add calls, so the hand-filled list ends up marked as unchanged.
        schule->Faecher()->SetObjectState(posClean);
        // Ownership of the school passes to AppData here, and Fach() can find the subjects only
        // from this point on.
        AppData().Uebernehmen(std::move(schule));
    }
    // The pointer is borrowed from the subject list of the current school and must not be deleted
    // by the caller.
    static TFach* Fach(qint64 oid) { return AppData().Schule()->Faecher()->Find(TOID(oid)); }

    // A branch with its (read, empty) course list.
    std::unique_ptr<TSchulgliederung> Gliederung() {
        auto gliederung = Gelesen<TSchulgliederung>(12, [](TSchulgliederung&) {});
        gliederung->Kurse()->SetObjectState(posClean);
        gliederung->Gruppen()->SetObjectState(posClean);
        return gliederung;
    }
    // The branch's list takes ownership of the course; the returned pointer stays usable only as
    // long as the list holds it.
    static TKurs* NeuerKurs(TSchulgliederung& gliederung, qint64 oid, const char* name, int von, int bis) {
        auto kurs = Gelesen<TKurs>(oid, [&](TKurs& k) {
            k.SetBezeichnung(QString::fromUtf8(name));
            k.SetFach(Fach(cDeutsch));
            // Bis goes first because Von may not exceed it; Von is then checked against its final
            // upper limit.
            k.SetBis(bis);
            k.SetVon(von);
        });
        TKurs* result = kurs.get();
        gliederung.Kurse()->Add(std::move(kurs));
        return result;
    }
};

// The value passed in is limited to 1 to 2 and then gives way to the other bound, which stays
// where it is. Bis 0 with Von 2 therefore ends as Bis 2, and Von 2 with Bis 1 ends as Von 1.
// Courses and subject rules have to agree on this, so each case runs on both.
TEST_F(KursFachTest, HalfYearSettersClampIntoOneToTwoAndKeepVonNotAfterBis) {
    const struct {
        const char* Name;
        int Von, Bis;  // before
        bool SetzeVon; // SetVon, else SetBis
        int Wert;
        int ErwVon, ErwBis;
    } cases[] = {
        {"Von 3 with Bis 2", 1, 2, true, 3, 2, 2},  {"Bis 0 with Von 2", 2, 2, false, 0, 2, 2},
        {"Von 2 with Bis 1", 1, 1, true, 2, 1, 1},  {"Von 0", 1, 2, true, 0, 1, 2},
        {"Bis 5 with Von 1", 1, 1, false, 5, 1, 2}, {"Bis 1 with Von 1", 1, 2, false, 1, 1, 1},
    };
    for (const auto& c : cases) {
        TKurs kurs;
        TFachVorgabe vorgabe;
        kurs.SetBis(c.Bis);
        kurs.SetVon(c.Von);
        vorgabe.SetBis(c.Bis);
        vorgabe.SetVon(c.Von);
        // Stops when the starting period was itself clamped, since the case would then test
        // something else.
        ASSERT_EQ(kurs.Von(), c.Von) << c.Name;
        if (c.SetzeVon) {
            kurs.SetVon(c.Wert);
            vorgabe.SetVon(c.Wert);
        } else {
            kurs.SetBis(c.Wert);
            vorgabe.SetBis(c.Wert);
        }
        EXPECT_EQ(std::pair(kurs.Von(), kurs.Bis()), std::pair(c.ErwVon, c.ErwBis)) << c.Name;
        EXPECT_EQ(std::pair(vorgabe.Von(), vorgabe.Bis()), std::pair(c.ErwVon, c.ErwBis)) << c.Name;
    }
}

// Codes are compared without surrounding blanks and without regard to the case of ASCII letters:
// "en" equals " EN ", but "ä" and "Ä" stay different. The message quotes the code of the first
// subject. Two empty codes count as a pair as well, so that case yields three messages: the
// duplicate first, then one missing code for each subject.
TEST_F(KursFachTest, EqualCodesInTheSubjectListReportOncePerPair) {
    const struct {
        const char* Name;
        const char* Kennzahl1;
        const char* Kennzahl2;
        QStringList Fehler;
    } cases[] = {
        {"en and EN with blanks",
         "en",
         " EN ",
         {"FaecherListe: Ein Fach mit der Kennzahl \"en\" ist mehrfach vorhanden."}},
        {"two empty codes",
         "",
         "",
         {"FaecherListe: Ein Fach mit der Kennzahl \"\" ist mehrfach vorhanden.",
          "Fach \"A\": Es wurde keine Kennzahl angegeben.", "Fach \"B\": Es wurde keine Kennzahl angegeben."}},
        {"different codes", "en", "fr", {}},
        {"umlaut not folded", "ä", "Ä", {}},
    };
    for (const auto& c : cases) {
        TFaecherListe liste;
        liste.Add(Gelesen<TFach>(1, [&](TFach& f) {
            f.SetBezeichnung(QStringLiteral("A"));
            f.SetKennzahl(QString::fromUtf8(c.Kennzahl1));
        }));
        liste.Add(Gelesen<TFach>(2, [&](TFach& f) {
            f.SetBezeichnung(QStringLiteral("B"));
            f.SetKennzahl(QString::fromUtf8(c.Kennzahl2));
        }));
        TtiObjectErrors errors;
        // The result and the collected messages must agree: true exactly when the expected list is
        // empty.
        EXPECT_EQ(liste.IsValid(errors), c.Fehler.isEmpty()) << c.Name;
        QStringList texte;
        for (const TtiObjectError& error : errors)
            texte << error.ErrorMessage;
        EXPECT_EQ(texte, c.Fehler) << c.Name;
    }
}

// A text of blanks counts as missing. When both values are missing, one combined message appears
// instead of two. The subject is identified by its name if it has one, otherwise by its code, as
// in Fach "01".
TEST_F(KursFachTest, SubjectAndCourseChecksNameWhatIsMissing) {
    const struct {
        const char* Name;
        const char* Kennzahl;
        QStringList Fehler;
    } faecher[] = {
        {"", "", {"Fach: Kennzahl und Bezeichnung wurden nicht angegeben."}},
        {"", "01", {"Fach \"01\": Es wurde keine Bezeichnung angegeben."}},
        {"Musik", " ", {"Fach \"Musik\": Es wurde keine Kennzahl angegeben."}},
        {"Musik", "01", {}},
    };
    for (const auto& c : faecher) {
        TFach fach;
        fach.SetBezeichnung(QString::fromUtf8(c.Name));
        fach.SetKennzahl(QString::fromUtf8(c.Kennzahl));
        TtiObjectErrors errors;
        fach.IsValid(errors);
        QStringList texte;
        for (const TtiObjectError& error : errors)
            texte << error.ErrorMessage;
        EXPECT_EQ(texte, c.Fehler) << c.Name << "/" << c.Kennzahl;
    }

    // FachId 0 means that no subject is set at all. The id 999 belongs to no subject of the school
    // and is reported just like a missing one.
    const struct {
        const char* Name;
        qint64 FachId;
        const char* Fehler;
    } kurse[] = {
        {"", 0, "Kurs: Bezeichnung und Fach wurden nicht angegeben."},
        {" ", cDeutsch, "Kurs: Es wurde keine Bezeichnung angegeben."},
        {"D1", 0, "Kurs: Es wurde kein Fach angegeben."},
        {"D1", 999, "Kurs: Es wurde kein Fach angegeben."},
        {"D1", cDeutsch, ""},
    };
    for (const auto& c : kurse) {
        TKurs kurs;
        kurs.SetBezeichnung(QString::fromUtf8(c.Name));
        if (c.FachId)
            kurs.SetFachId(TOID(c.FachId));
        TtiObjectErrors errors;
        // An empty Fehler marks a valid course, so the first character decides the expected
        // result.
        EXPECT_EQ(kurs.IsValid(errors), *c.Fehler == 0) << c.Name;
        if (*c.Fehler) {
            // Stops here because the next lines read item 0, which needs at least one error.
            ASSERT_EQ(errors.Count(), 1) << c.Name;
            EXPECT_EQ(errors.Items(0).ErrorMessage, QString::fromUtf8(c.Fehler)) << c.Name;
            EXPECT_EQ(errors.Items(0).ErrorProperty, "Kurse") << c.Name;
        }
    }
    // Marked for deletion, nothing is required.
    TKurs geloescht;
    geloescht.SetObjectState(posDelete);
    TtiObjectErrors errors;
    // This course has neither name nor subject, which gave an error in the first row of the table
    // above; the deletion mark alone makes it valid.
    EXPECT_TRUE(geloescht.IsValid(errors));
}

// Without a weekday the caption is the bare name, although the short form is "-". The value 9 lies
// outside the weekdays and is accepted by the setter; it appears as "[-]", unlike an out-of-range
// level, which raises an error.
TEST_F(KursFachTest, CaptionShowsTheWeekdayInBrackets) {
    const struct {
        int Tag;
        const char* Caption;
        const char* Kurz;
    } cases[] = {{wtKein, "Mathe", "-"}, {wtDi, "Mathe [Di]", "Di"}, {wtSo, "Mathe [So]", "So"}, {9, "Mathe [-]", "-"}};
    for (const auto& c : cases) {
        TKurs kurs;
        kurs.SetBezeichnung(QStringLiteral("Mathe"));
        kurs.SetWochentag(TWochentag(c.Tag));
        EXPECT_EQ(kurs.Caption(), QString::fromUtf8(c.Caption)) << c.Tag;
        EXPECT_EQ(kurs.WochentagAsString(), QString::fromUtf8(c.Kurz)) << c.Tag;
    }
}

// The flag chooses the target scheme, and a level that already fits it stays as it is. The way
// back is not exact: knZKurs becomes knErhoeht in the old scheme, and knErhoeht becomes knEKurs in
// the new one.
TEST_F(KursFachTest, LevelsConvertBetweenTheSchemes) {
    const struct {
        TKursNiveau Von;
        bool Neu;
        TKursNiveau Nach;
    } cases[] = {
        {knZKurs, false, knErhoeht},     {knErhoeht, true, knEKurs},
        {knGKurs, false, knGrundlegend}, {knGrundlegend, true, knGKurs},
        {knEKurs, false, knErhoeht},     {knUnbestimmt, true, knUnbestimmt},
        {knZKurs, true, knZKurs},        {knGrundlegend, false, knGrundlegend},
    };
    for (const auto& c : cases) {
        TKurs kurs;
        kurs.SetNiveau(c.Von);
        // Reset after SetNiveau, so that the state checked below reflects the conversion alone:
        // posUpdate for a real change, posClean when the level stays.
        kurs.SetObjectState(posClean);
        kurs.ConvertNiveau(c.Neu);
        EXPECT_EQ(kurs.Niveau(), c.Nach) << c.Von << (c.Neu ? " to new" : " to old");
        EXPECT_EQ(kurs.ObjectState(), c.Von == c.Nach ? posClean : posUpdate) << c.Von;
    }
    TKurs ohneGliederung;
    ohneGliederung.SetNiveau(knGrundlegend);
    // Called without a flag on a course that belongs to no branch, the conversion leaves the level
    // alone.
    ohneGliederung.ConvertNiveau();
    EXPECT_EQ(ohneGliederung.Niveau(), knGrundlegend);
    EXPECT_EQ(ohneGliederung.NiveauBezeichnungKurz(), "gnd.");
}

// Only D1 lies wholly in the first half-year, so each call with 1 adds one copy of it for the
// second. The second call copies D1 again although a copy exists, and 3 + 2 gives 5 courses. A
// caller who wants no duplicates has to check for them before calling.
TEST_F(KursFachTest, HalfYearCopyDoesNotLookForEarlierCopies) {
    auto gliederung = Gliederung();
    TKurs* erstes = NeuerKurs(*gliederung, 301, "D1", 1, 1);
    // Both counters start at 7 so that the 0 expected in the copies proves a reset and not just an
    // untouched default.
    erstes->SetBelegungszahl(7);
    erstes->BelegungCount()->SetBelegungCount(7);
    NeuerKurs(*gliederung, 302, "D2", 1, 2);
    NeuerKurs(*gliederung, 303, "D3", 2, 2);

    TKurseListe& kurse = *gliederung->Kurse();
    kurse.HalbjahresKurseKopieren(1);
    kurse.HalbjahresKurseKopieren(1);
    ASSERT_EQ(kurse.Count(), 5);
    // Copies are appended, so they stand behind the three original courses at index 3 and 4.
    for (int i = 3; i < 5; ++i) {
        const TKurs& kopie = *kurse.Items(i);
        EXPECT_EQ(kopie.Bezeichnung(), "D1");
        EXPECT_EQ(std::pair(kopie.Von(), kopie.Bis()), std::pair(2, 2));
        EXPECT_EQ(kopie.ObjectState(), posCreate);
        EXPECT_NE(kopie.OID(), erstes->OID());
        EXPECT_EQ(kopie.Belegungszahl(), 0);
        EXPECT_EQ(kopie.BelegungCount()->BelegungCount(), 0);
        EXPECT_EQ(kopie.GetSchulgliederung(), gliederung.get());
    }
    // Each copy needs an id of its own, different from the original and from the other copy.
    EXPECT_NE(kurse.Items(3)->OID(), kurse.Items(4)->OID());
    EXPECT_EQ(erstes->Belegungszahl(), 7);

    // The one-course form: the clamping setters decide what a course of another period gives.
    const TKurs* ganzjahr = kurse.HalbjahresKurseKopieren(*kurse.Items(1));
    EXPECT_EQ(std::pair(ganzjahr->Von(), ganzjahr->Bis()), std::pair(1, 1));
    // D3 already lies in the second half-year and its copy stays there, so the period is not
    // simply swapped.
    const TKurs* zweites = kurse.HalbjahresKurseKopieren(*kurse.Items(2));
    EXPECT_EQ(std::pair(zweites->Von(), zweites->Bis()), std::pair(2, 2));
    // An open course of another branch has no branch of its own and is not copied.
    kurse.Items(0)->SetOwner(nullptr);
    EXPECT_EQ(kurse.HalbjahresKurseKopieren(*kurse.Items(0)), nullptr);
    // Only the owner pointer was cleared and the course never left the list, so the link is
    // restored before the objects are destroyed.
    kurse.Items(0)->SetOwner(&kurse);
}

// The reset happens inside SetFach and depends on the category of the new subject. Setting English
// again keeps fstZweite, while German and no subject at all both lead to fstNichtZutreffend.
TEST_F(KursFachTest, ASubjectThatIsNoLanguageResetsTheLanguagePosition) {
    TKurs kurs;
    kurs.SetFach(Fach(cEnglisch));
    kurs.SetTypID(fstZweite);
    kurs.SetFach(Fach(cEnglisch));
    EXPECT_EQ(kurs.TypID(), fstZweite);
    kurs.SetFach(Fach(cDeutsch));
    EXPECT_EQ(kurs.TypID(), fstNichtZutreffend);
    EXPECT_EQ(kurs.Fachbezeichnung(), "Deutsch");
    // Sets a position again, since the reset through a null subject could not be seen otherwise.
    kurs.SetTypID(fstErste);
    kurs.SetFach(nullptr);
    EXPECT_EQ(kurs.TypID(), fstNichtZutreffend);
    EXPECT_TRUE(kurs.FachId().IsNull());
}

// The setters check the number before storing it and name the rejected value in the message.
// Courses and subject rules use the same text for the language type, with 6 and 7 as the examples
// here.
TEST_F(KursFachTest, ValuesAboveTheEnumerationsRaiseRangeErrors) {
    TKurs kurs;
    TFach fach;
    TFachVorgabe vorgabe;
    const struct {
        const char* Name;
        std::function<void()> Setze;
        const char* Text;
    } cases[] = {
        {"Niveau 6", [&] { kurs.SetNiveau(TKursNiveau(6)); },
         "Der Wert 6 liegt außerhalb des gültigen Bereichs für das Niveau eines Kurses."},
        {"TypID 6", [&] { kurs.SetTypID(TFremdsprachenTyp(6)); },
         "Der Wert 6 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache."},
        {"FremdsprachenTyp 7", [&] { vorgabe.SetFremdsprachenTyp(TFremdsprachenTyp(7)); },
         "Der Wert 7 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache."},
        {"Kategorie 5", [&] { fach.SetKategorie(TFachKategorie(5)); },
         "Der Wert 5 liegt außerhalb des gültigen Bereichs für eine Fachkategorie."},
    };
    for (const auto& c : cases) {
        try {
            c.Setze();
            // Records the failure and goes on, so one setter that accepts its value does not hide
            // the remaining cases. An exception of another type is not caught here and ends the
            // test.
            ADD_FAILURE() << c.Name << " did not raise";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Text)) << c.Name;
        }
    }
    // A rejected value is not stored: the objects still have the values they were created with.
    EXPECT_EQ(kurs.Niveau(), knUnbestimmt);
    EXPECT_EQ(fach.Kategorie(), fkSonstige);
}

// The name comes from the course passed along with the enrolment, the period from the enrolment
// itself. Course 301 stands first and covers 1 to 2, yet 303 is expected for the whole year, so
// "d1" and "D1" count as different names.
TEST_F(KursFachTest, TheCourseForAnEnrolmentMatchesNameSubjectAndPeriod) {
    auto gliederung = Gliederung();
    NeuerKurs(*gliederung, 301, "d1", 1, 2);
    TKurs* halbjahr = NeuerKurs(*gliederung, 302, "D1", 2, 2);
    TKurs* ganzjahr = NeuerKurs(*gliederung, 303, "D1", 1, 2);
    auto gruppe = Gelesen<TGruppe>(401, [](TGruppe&) {});
    TGruppe* g = gruppe.get();
    gliederung->Gruppen()->Add(std::move(gruppe));
    // The enrolments hang below a group of the same branch, so the path from enrolment to branch
    // exists as it would with real data.
    g->Jahrgangsdaten()->Add(Gelesen<TAktiveJahrgangsdaten>(501, [](TAktiveJahrgangsdaten&) {}));
    TBelegungenListe& belegungen = *g->Jahrgangsdaten()->Items(0)->Belegungen();
    // A course of the same name in another branch, of another subject.
    auto fremd = Gelesen<TKurs>(311, [](TKurs& k) {
        k.SetBezeichnung(QStringLiteral("D1"));
        k.SetFach(Fach(cEnglisch));
    });

    const struct {
        const char* Name;
        // Course set on the enrolment, which need not be the one found: the half-year course 302
        // leads to 303 when the enrolment covers the whole year.
        TKurs* Kurs;
        int Von, Bis;
        TKurs* Erwartet;
    } cases[] = {
        {"second half", halbjahr, 2, 2, halbjahr},
        {"whole year skips the half-year course", halbjahr, 1, 2, ganzjahr},
        {"other subject", fremd.get(), 1, 2, nullptr},
        {"no course", nullptr, 1, 2, nullptr},
    };
    for (const auto& c : cases) {
        auto belegung = std::make_unique<TAktiveBelegung>();
        belegung->SetFachId(TOID(cDeutsch));
        belegung->SetKurs(c.Kurs);
        belegung->SetBis(c.Bis);
        belegung->SetVon(c.Von);
        // Taken before the move, because the unique_ptr is empty afterwards while the list keeps
        // the object alive.
        const TAktiveBelegung* b = belegung.get();
        belegungen.Add(std::move(belegung));
        EXPECT_EQ(gliederung->Kurse()->FindeKursFuerBelegung(b), c.Erwartet) << c.Name;
    }
}

// The period of the rule passed in must lie within that of the rule asked. A whole-year rule
// accepts 1 to 1, but a rule for the second half-year does not accept 1 to 2, so the two sides
// cannot be exchanged.
TEST_F(KursFachTest, ARuleIsMetByARuleOfTheSameSubjectWithinItsPeriod) {
    const struct {
        const char* Name;
        qint64 FachId;
        int Von, Bis;
        bool Erfuellt;
    } cases[] = {
        {"same", cDeutsch, 1, 2, true},
        {"first half", cDeutsch, 1, 1, true},
        {"other subject", cEnglisch, 1, 2, false},
    };
    TFachVorgabenListe liste;
    auto eigene = Gelesen<TFachVorgabe>(1, [](TFachVorgabe& v) { v.SetFachId(TOID(cDeutsch)); });
    // The mark does not hide the rule: BeinhaltenFachVorgabe still finds it, so the list method
    // gives the same answer as the direct call.
    eigene->SetObjectState(posDeleted);
    liste.Add(std::move(eigene));
    for (const auto& c : cases) {
        TFachVorgabe andere;
        andere.SetFachId(TOID(c.FachId));
        andere.SetBis(c.Bis);
        andere.SetVon(c.Von);
        EXPECT_EQ(liste.Items(0)->Erfuellt(andere), c.Erfuellt) << c.Name;
        EXPECT_EQ(liste.BeinhaltenFachVorgabe(andere), c.Erfuellt) << c.Name << " (deleted rules count)";
    }
    TFachVorgabe halbjahr;
    halbjahr.SetFachId(TOID(cDeutsch));
    // A new rule covers 1 to 2, as the first case above shows, so setting Von alone gives 2 to 2.
    halbjahr.SetVon(2);
    TFachVorgabe ganz;
    ganz.SetFachId(TOID(cDeutsch));
    EXPECT_FALSE(halbjahr.Erfuellt(ganz));

    TFachVorgabe ohneFach;
    TtiObjectErrors errors;
    EXPECT_FALSE(ohneFach.IsValid(errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Items(0).ErrorMessage, "Fachvorgabe: Es wurde kein Fach angegeben.");
    EXPECT_EQ(errors.Items(0).ErrorProperty, "Fach");
    EXPECT_TRUE(ohneFach.IsEmpty());
}

// An empty list gives 0. The highest number, 9, belongs to the deleted subject; leaving that one
// out would give 4.
TEST_F(KursFachTest, MaxFachfolgeCountsDeletedSubjects) {
    TFaecherListe liste;
    EXPECT_EQ(liste.MaxFachfolge(), 0);
    liste.Add(Gelesen<TFach>(1, [](TFach& f) { f.SetFachfolge(4); }));
    liste.Add(Gelesen<TFach>(2, [](TFach& f) { f.SetFachfolge(9); }));
    liste.Items(1)->SetObjectState(posDeleted);
    EXPECT_EQ(liste.MaxFachfolge(), 9);
}

} // namespace
} // namespace verko::test
