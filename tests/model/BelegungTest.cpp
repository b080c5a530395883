// Enrolments in memory: the half-years an enrolment covers after each sequence of setters and course
// assignments, marks, range checks, the course rules of an active enrolment, its checks, level conversion,
// captions and the plain records of the course assignment.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "base/StringList.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/BelegungenListe.h"
#include "model/FaecherListe.h"
#include "model/GespeicherteBelegung.h"
#include "model/Kurs.h"
#include "model/MyBelegungList.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace verko::test {
namespace {

constexpr qint64 cDeutsch = 201;
constexpr qint64 cEnglisch = 202;

// Gives each test a school with two subjects, held by AppData. Fach() and Kurs() build on it: a
// course points to a subject owned by that school, so the school must be in place before a course
// is made.
class BelegungTest : public AppDataTest {
protected:
    // The identifier generator of new objects.
    OpfTestDatabase FOpf;

    BelegungTest() {
        auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
        schule->Faecher()->Add(Gelesen<TFach>(cDeutsch, [](TFach& f) { f.SetBezeichnung(QStringLiteral("Deutsch")); }));
        // The category is set on this subject alone; the course test reads it back through the
        // enrolment after the change to English.
        schule->Faecher()->Add(Gelesen<TFach>(cEnglisch, [](TFach& f) {
            f.SetBezeichnung(QStringLiteral("Englisch"));
            f.SetKategorie(fkFremdsprache);
        }));
        schule->Faecher()->SetObjectState(posClean);
        // Ownership passes to AppData here, so subjects are fetched through Fach() afterwards and
        // not through the local pointer.
        AppData().Uebernehmen(std::move(schule));
    }
    static TFach* Fach(qint64 oid) { return AppData().Schule()->Faecher()->Find(TOID(oid)); }
    // Returns a course as if read from the database. The caller owns it and has to keep it for as
    // long as an enrolment should refer to it.
    static std::unique_ptr<TKurs> Kurs(qint64 oid, const char* name, qint64 fach, int von, int bis) {
        return Gelesen<TKurs>(oid, [&](TKurs& k) {
            k.SetBezeichnung(QString::fromUtf8(name));
            k.SetFach(Fach(fach));
            // The end comes before the start, the order that enrolments need as well: there, a
            // start of 2 is cut to 1 while the end is still 1.
            k.SetBis(bis);
            k.SetVon(von);
            k.SetArt(baWahlpflicht);
            k.SetNiveau(knEKurs);
        });
    }
};

// Each step is "V<n>" (SetVon), "B<n>" (SetBis) or "K<von><bis>" (a course of those half-years assigned).
TEST_F(BelegungTest, TheHalfYearsCoveredFollowTheOrderOfTheSetters) {
    // SetVon keeps its value between 1 and the current end, SetBis between the current start and
    // 2. A course sets the start first and then the end. So a course of 2 to 2 on an enrolment of
    // 1 to 1 has its start cut to 1, then raises the end to 2 and gives 1 to 2; on 1 to 2 both
    // values fit and it gives 2 to 2.
    const struct {
        const char* Name;
        int Von, Bis; // before
        std::vector<const char*> Schritte;
        int NachVon, NachBis;
    } cases[] = {
        {"Von 2 on 1 to 1 stays 1", 1, 1, {"V2"}, 1, 1},
        {"Bis 2 then Von 2", 1, 1, {"B2", "V2"}, 2, 2},
        {"Von 0 gives 1", 2, 2, {"V0"}, 1, 2},
        {"Bis 5 gives 2", 1, 1, {"B5"}, 1, 2},
        {"Bis 1 on 2 to 2 stays 2", 2, 2, {"B1"}, 2, 2},
        {"Von 1 then Bis 1", 2, 2, {"V1", "B1"}, 1, 1},
        {"Bis -3 gives 1 at Von 1", 1, 2, {"B-3"}, 1, 1},
        {"second-half course on 1 to 1", 1, 1, {"K22"}, 1, 2},
        {"second-half course on 1 to 2", 1, 2, {"K22"}, 2, 2},
        {"first-half course on 2 to 2", 2, 2, {"K11"}, 1, 1},
        {"whole-year course on 2 to 2", 2, 2, {"K12"}, 1, 2},
    };
    for (const auto& c : cases) {
        TAktiveBelegung belegung;
        // Opening the range to 2 first lets the wanted start through, and the end can then be
        // lowered to its value. The ASSERT makes sure that the case really begins where its row
        // says.
        belegung.SetBis(2);
        belegung.SetVon(c.Von);
        belegung.SetBis(c.Bis);
        ASSERT_EQ(std::pair(belegung.Von(), belegung.Bis()), std::pair(c.Von, c.Bis)) << c.Name;
        // The enrolment does not own its course, so the courses are kept here until the checks of
        // the case are done.
        std::vector<std::unique_ptr<TKurs>> kurse;
        for (const char* schritt : c.Schritte) {
            // The first character picks the setter and the rest is its number: "B-3" calls
            // SetBis(-3), and "K12" assigns a course from 1 to 2.
            const QString s = QString::fromLatin1(schritt);
            if (s[0] == 'V')
                belegung.SetVon(s.mid(1).toInt());
            else if (s[0] == 'B')
                belegung.SetBis(s.mid(1).toInt());
            else {
                // The size of the vector gives each course of a case its own identifier, starting
                // at 300.
                kurse.push_back(Kurs(300 + qint64(kurse.size()), "K", cDeutsch, s.mid(1, 1).toInt(), s.mid(2).toInt()));
                belegung.SetKurs(kurse.back().get());
            }
        }
        EXPECT_EQ(std::pair(belegung.Von(), belegung.Bis()), std::pair(c.NachVon, c.NachBis)) << c.Name;
        // Whatever the order of the steps, the start must not end up behind the end.
        EXPECT_LE(belegung.Von(), belegung.Bis()) << c.Name;
    }
}

TEST_F(BelegungTest, AMarkKindClearsOrKeepsTheValueAndMarksTheEnrolmentDirty) {
    const struct {
        const char* Name;
        TBewertungsArt Art;
        int Wert; // after a value of 4
    } cases[] = {
        {"value", baWert, 4},
        {"exempted clears", baBefreit, 0},
        {"none clears", baKeine, 0},
        {"unknown keeps", baUnbekannt, 4},
    };
    for (const auto& c : cases) {
        auto belegung = Gelesen<TGespeicherteBelegung>(701, [](TBelegung&) {});
        // Written through the result of Bewertung(1), so the value reaches the enrolment itself.
        // The state is then set back to clean, so that the posUpdate checked below comes from
        // SetArt.
        belegung->Bewertung(1).SetWert(4);
        belegung->SetObjectState(posClean);
        belegung->Bewertung(1).SetArt(c.Art);
        EXPECT_EQ(belegung->Bewertung(1), (TBewertung{c.Art, c.Wert})) << c.Name;
        // Any kind but baKeine counts as set, even an exemption, whose value is 0.
        EXPECT_EQ(belegung->Bewertung(1).IsSet(), c.Art != baKeine) << c.Name;
        EXPECT_EQ(belegung->ObjectState(), posUpdate) << c.Name;
        // The other mark must stay untouched when mark 1 changes.
        EXPECT_EQ(belegung->Bewertung(0), TBewertung()) << c.Name;
    }
    // A copy is a plain value: setting it leaves the enrolment alone.
    auto belegung = Gelesen<TGespeicherteBelegung>(702, [](TBelegung&) {});
    // Declaring a TBewertung takes the values out of the enrolment; using the result of
    // Bewertung(0) directly, as above, would change the enrolment.
    TBewertung kopie = belegung->Bewertung(0);
    kopie.SetArt(baWert);
    EXPECT_EQ(belegung->ObjectState(), posClean);
    EXPECT_FALSE(belegung->Bewertung(0).IsSet());
    // An enrolment has two marks, with index 0 and 1; the index is checked.
    EXPECT_THROW(belegung->Bewertung(2), Exception);
}

TEST_F(BelegungTest, OutOfRangeValuesRaiseAndChangeNothing) {
    TAktiveBelegung belegung;
    tMyBelegung zeile;
    const struct {
        const char* Name;
        // The call is stored and not made here, so that the exception is thrown inside the try
        // block of the loop.
        std::function<void()> Setze;
        const char* Text;
    } cases[] = {
        {"mark kind", [&] { belegung.Bewertung(0).SetArt(TBewertungsArt(4)); },
         "Der Wert 4 liegt außerhalb des gültigen Bereichs für die Art einer Bewertung."},
        {"kind", [&] { belegung.SetArt(TBelegungsArt(6)); },
         "Der Wert 6 liegt außerhalb des gültigen Bereichs für eine Art einer Belegung."},
        {"language", [&] { belegung.SetFremdsprachenTyp(TFremdsprachenTyp(6)); },
         "Der Wert 6 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache."},
        {"level", [&] { belegung.SetNiveau(TKursNiveau(9)); },
         "Der Wert 9 liegt außerhalb des gültigen Bereichs für das Niveau eines Kurses."},
        {"record mark 1", [&] { zeile.SetBewertungsart1(-1); }, "Bewertungsart1 \"-1\" außerhalb Bereich"},
        {"record mark 2", [&] { zeile.SetBewertungsArt2(4); }, "Bewertungsart2 \"4\" außerhalb Bereich"},
    };
    for (const auto& c : cases) {
        try {
            c.Setze();
            ADD_FAILURE() << c.Name << " did not raise";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Text)) << c.Name;
        }
    }
    // All six calls worked on the same two objects, so one check at the end covers them: a setter
    // that stored its value before raising would show here.
    EXPECT_TRUE(belegung.IsEmpty());
    EXPECT_EQ(belegung.Bewertung(0).Art(), baKeine);
    EXPECT_EQ(std::pair(zeile.Bewertungsart1(), zeile.BewertungsArt2()), std::pair(0, 0));
}

TEST_F(BelegungTest, ACourseBringsItsSubjectAndAnotherSubjectRemovesIt) {
    auto kurs = Kurs(301, "D-E1", cDeutsch, 1, 2);
    TAktiveBelegung belegung;
    // The course also hands over its subject, kind and level. The caption is then the name of the
    // course.
    belegung.SetKurs(kurs.get());
    EXPECT_EQ(belegung.GetFach(), Fach(cDeutsch));
    EXPECT_EQ(belegung.FachId(), TOID(cDeutsch));
    EXPECT_EQ(belegung.Art(), baWahlpflicht);
    EXPECT_EQ(belegung.Niveau(), knEKurs);
    EXPECT_EQ(belegung.Caption(), "D-E1");

    // Setting the subject the course already has keeps the course; another subject drops it, since
    // the two would contradict each other. The caption then falls back to the subject's name.
    belegung.SetFach(Fach(cDeutsch));
    EXPECT_EQ(belegung.Kurs(), kurs.get());
    belegung.SetFach(Fach(cEnglisch));
    EXPECT_EQ(belegung.Kurs(), nullptr);
    EXPECT_EQ(belegung.GetFach(), Fach(cEnglisch));
    EXPECT_EQ(belegung.Caption(), "Englisch");
    EXPECT_EQ(belegung.GetFachKategorie(), fkFremdsprache);

    // The reference is not owned: a course that goes leaves the enrolment without course.
    belegung.SetKurs(kurs.get());
    // Destroys the course while the enrolment still refers to it. The enrolment must then answer
    // with nullptr and an empty name instead of using the old pointer.
    kurs.reset();
    EXPECT_EQ(belegung.Kurs(), nullptr);
    EXPECT_EQ(belegung.GetKursbezeichnung(), QString());
}

TEST_F(BelegungTest, AnActiveEnrolmentNeedsASubjectOrACourseOfferedInItsHalfYears) {
    // One course per half-year, each offered in just that one, so an enrolment for the whole year
    // must fail on the other half.
    auto zweites = Kurs(301, "Chor", cDeutsch, 2, 2);
    auto erstes = Kurs(302, "Theater", cDeutsch, 1, 1);
    const struct {
        const char* Name;
        TKurs* Kurs;
        qint64 Fach;
        int Von, Bis;
        TPerObjectState State;
        // With neither subject nor course the same text is reported twice, once for each property.
        // A deleted enrolment reports nothing, though the same data is missing.
        const char* Fehler; // "property: text|..."
    } cases[] = {
        {"nothing", nullptr, 0, 1, 2, posClean,
         "Fach: Belegung: Es wurde weder ein Fach, noch ein Kurs angegeben.|"
         "Kurs: Belegung: Es wurde weder ein Fach, noch ein Kurs angegeben."},
        {"nothing but deleted", nullptr, 0, 1, 2, posDelete, ""},
        {"subject only", nullptr, cDeutsch, 1, 2, posClean, ""},
        {"course from 2, enrolment from 1", zweites.get(), 0, 1, 2, posClean,
         "Kurs: Belegung: Der Kurs \"Chor\" wird nicht zum 1. Halbjahr angeboten."},
        {"course until 1, enrolment until 2", erstes.get(), 0, 1, 2, posUpdate,
         "Kurs: Belegung: Der Kurs \"Theater\" wird nicht zum 2. Halbjahr angeboten."},
        {"course covering it", zweites.get(), 0, 2, 2, posClean, ""},
    };
    for (const auto& c : cases) {
        TAktiveBelegung belegung;
        if (c.Fach)
            belegung.SetFach(Fach(c.Fach));
        belegung.SetKurs(c.Kurs);
        // Set after the course, which brings its own half-years.
        belegung.SetBis(c.Bis);
        // After the end, so that a start of 2 is not cut. For "Chor", which brings 2 to 2, a start
        // of 1 widens the enrolment to a half-year in which the course is not offered.
        belegung.SetVon(c.Von);
        // The state comes last because the setters before it change it.
        belegung.SetObjectState(c.State);
        TtiObjectErrors errors;
        const bool valid = belegung.IsValid(errors);
        QStringList fehler;
        // Property and text are joined with the order of the errors kept, so one comparison covers
        // number, order and content.
        for (const auto& error : errors)
            fehler << error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage;
        EXPECT_EQ(fehler.join('|'), QString::fromUtf8(c.Fehler)) << c.Name;
        EXPECT_EQ(valid, fehler.isEmpty()) << c.Name;
    }
}

TEST_F(BelegungTest, LevelsConvertBetweenTheSchemes) {
    // The schemes do not map one to one. knZKurs stays in the new scheme but becomes knErhoeht in
    // the old one, and converting that back gives knEKurs. knUnbestimmt is kept by the new scheme
    // and turned into knGrundlegend by the old.
    const struct {
        TKursNiveau Vorher;
        TKursNiveau Neu, Alt; // after ConvertNiveau(true), ConvertNiveau(false)
    } cases[] = {
        {knGrundlegend, knGKurs, knGrundlegend}, {knErhoeht, knEKurs, knErhoeht},  {knGKurs, knGKurs, knGrundlegend},
        {knEKurs, knEKurs, knErhoeht},           {knZKurs, knZKurs, knErhoeht},    {knUnbestimmt, knUnbestimmt, knGrundlegend},
    };
    for (const auto& c : cases) {
        TGespeicherteBelegung belegung;
        belegung.SetNiveau(c.Vorher);
        belegung.ConvertNiveau(true);
        EXPECT_EQ(belegung.Niveau(), c.Neu) << int(c.Vorher);
        // Set back to the starting level, so that the second conversion does not work on the
        // result of the first.
        belegung.SetNiveau(c.Vorher);
        belegung.ConvertNiveau(false);
        EXPECT_EQ(belegung.Niveau(), c.Alt) << int(c.Vorher);
    }
    // School type 3 uses the new scheme from 2011 on.
    TGespeicherteBelegung belegung;
    belegung.ConvertNiveau(3, 2010);
    EXPECT_EQ(belegung.NiveauBezeichnungKurz(), "gnd.");
    // Continues with the level left by the call for 2010: basic in the old scheme becomes "G-Kurs"
    // in the new one.
    belegung.ConvertNiveau(3, 2011);
    EXPECT_EQ(belegung.NiveauBezeichnungKurz(), "G-Kurs");

    TStringList bezeichner;
    // An entry put in beforehand, so that the call meets a list that is not empty. Afterwards
    // "Z-Kurs" must stand at index 4, with the level itself stored as the entry's object.
    bezeichner.Add(QStringLiteral("alt"));
    ASSERT_EQ(TBelegung::GetNiveauBezeichner(bezeichner), 6);
    EXPECT_EQ(bezeichner.Get(4), "Z-Kurs");
    EXPECT_EQ(bezeichner.Objects(4).toInt(), int(knZKurs));
}

TEST_F(BelegungTest, ACopyKeepsPeriodMarksSubjectAndCourse) {
    auto kurs = Kurs(301, "Chor", cDeutsch, 2, 2);
    // The course brings 2 to 2, the language type and an exempted second mark are added, and the
    // source ends up clean.
    auto quelle = Gelesen<TAktiveBelegung>(701, [&](TAktiveBelegung& b) {
        b.SetKurs(kurs.get());
        b.SetFremdsprachenTyp(fstZweite);
        b.SetBewertung(1, {baBefreit, 0});
    });
    // The target runs in the first half-year only, so the limiting setters alone would bend the copy.
    TAktiveBelegung ziel;
    // Cuts the target to 1 to 1. Copying with SetVon(2) and then SetBis(2) would give 1 to 2,
    // because the start is limited by the old end; the copy must give 2 to 2.
    ziel.SetBis(1);
    ziel.Assign(*quelle);
    EXPECT_EQ(ziel.Kurs(), kurs.get());
    EXPECT_EQ(std::pair(ziel.Von(), ziel.Bis()), std::pair(2, 2));
    EXPECT_EQ(ziel.Bewertung(1), (TBewertung{baBefreit, 0}));
    EXPECT_EQ(ziel.FremdsprachenTyp(), fstZweite);
    // The target takes over the state of the source, although copying changed its values.
    EXPECT_EQ(ziel.ObjectState(), posClean);

    auto gespeichert = Gelesen<TGespeicherteBelegung>(702, [](TGespeicherteBelegung& b) {
        // A stored enrolment keeps the course name as text instead of a reference. Setting a
        // subject afterwards does not remove that name, and the caption prefers it to "Englisch".
        b.SetKursBezeichnung(QStringLiteral("Chor (alt)"));
        b.SetFach(Fach(cEnglisch));
    });
    std::unique_ptr<TGespeicherteBelegung> klon = gespeichert->Clone();
    EXPECT_EQ(klon->Caption(), "Chor (alt)");
    EXPECT_EQ(klon->GetKursCaption(), "Chor (alt)");
    EXPECT_EQ(klon->GetFach(), Fach(cEnglisch));
}

TEST_F(BelegungTest, TheEnrolmentListIsCaptionedWithItsRecordsPupil) {
    TBelegungenListe liste;
    EXPECT_EQ(liste.Caption(), "Belegungen");
    // The list in a year record finds the pupil through that record, while the free-standing list
    // above has none and shows the bare word.
    TAktiveJahrgangsdaten jahrgangsdaten;
    jahrgangsdaten.GetSchueler()->SetNachname(QStringLiteral("Da"));
    jahrgangsdaten.GetSchueler()->SetRufname(QStringLiteral("Anna"));
    EXPECT_EQ(jahrgangsdaten.Belegungen()->Caption(), "Da, Anna - Belegungen");
}

TEST_F(BelegungTest, TheCourseAssignmentHoldsOneRowPerRecordAndCourse) {
    tMyBelegungList liste;
    // Record and course together form the key of a row; the other fields keep their defaults.
    auto zeile = [](int jgd, int kurs) {
        auto z = std::make_unique<tMyBelegung>();
        z->JahrgangsdatenId = jgd;
        z->KursId = kurs;
        return z;
    };
    auto erste = zeile(5001, 211);
    auto zweite = zeile(5001, 212);
    auto doppelt = zeile(5001, 211);
    // Add takes the pointer by reference and empties it only when it accepts the row. The third
    // row repeats 5001 and 211 and is refused.
    EXPECT_TRUE(liste.Add(erste));
    EXPECT_TRUE(liste.Add(zweite));
    EXPECT_FALSE(liste.Add(doppelt));
    ASSERT_NE(doppelt, nullptr); // refused: still the caller's
    EXPECT_EQ(liste.Count(), 2);
    // Find compares the key and not the address: the refused object itself is not in the list, yet
    // it finds the equal row at index 0.
    EXPECT_EQ(liste.Find(*doppelt), 0);
    liste.Delete(0);
    EXPECT_EQ(liste.Find(*doppelt), -1);
    // Deleting row 0 moves the second row up, so course 212 now stands at index 0.
    EXPECT_EQ(liste.GetBelegung(0)->KursId, 212);
    // One row is left, so index 5 is out of range and must raise instead of being ignored.
    EXPECT_THROW(liste.Delete(5), std::out_of_range);
}

} // namespace
} // namespace verko::test
