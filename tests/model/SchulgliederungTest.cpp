// A school branch in memory: captions, the course-level scheme, the class-unit operations on its groups, the
// pupil-function limits and the comparison of courses. The school forms and the school come from the application
// data, filled here as a read leaves them.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/FaecherListe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/KurseListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// These are record identifiers, not the keys the code decides by: the constructor below pairs 101
// with key 3. Tests pass 999 where a branch should point to a school form that the application
// data does not hold.
constexpr qint64 cHauptschule = 101; // key 3: course levels
constexpr qint64 cOberstufe = 102;   // key 23: upper secondary
constexpr qint64 cGrundschule = 103; // key 1

// The constructor fills the application data with school forms and subjects, and each test then
// builds its own branch with Gliederung and adds groups, courses or function records through the
// free helpers below. Gliederung returns a plain pointer into FJahr, so one fixture holds one
// usable branch at a time.
class SchulgliederungTest : public AppDataTest {
protected:
    SchulgliederungTest() {
        auto formen = std::make_unique<TSchulformenListe>();
        // The deduced tuples turn the string literals into const char*, so rows with names of
        // different length still share one type and fit into one initializer list.
        for (auto [oid, kennzahl, name, kuerzel] : {std::tuple{cHauptschule, 3, "Hauptschule", "HS"},
                                                    std::tuple{cOberstufe, 23, "Gymnasiale Oberstufe", "GO"},
                                                    std::tuple{cGrundschule, 1, "Grundschule", "GS"}})
            formen->Add(Gelesen<TSchulform>(oid, [&](TSchulform& form) {
                form.SetKennzahl(kennzahl);
                form.SetBezeichnung(QString::fromUtf8(name));
                form.SetKuerzel(QString::fromUtf8(kuerzel));
            }));
        formen->SetObjectState(posClean);
        AppData().Uebernehmen(std::move(formen));

        auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
        // Courses look their subject up here by identifier, so Kurs and the comparison test can
        // use 201 and 202 only.
        for (auto [oid, name] : {std::pair{201, "Deutsch"}, std::pair{202, "Mathematik"}})
            schule->Faecher()->Add(
                Gelesen<TFach>(oid, [&](TFach& fach) { fach.SetBezeichnung(QString::fromUtf8(name)); }));
        schule->Faecher()->SetObjectState(posClean);
        AppData().Uebernehmen(std::move(schule));
    }

    // A year as a read leaves it, with one branch of the school form in its list.
    TSchulgliederung* Gliederung(const char* jahr, qint64 schulform) {
        // Assigning FJahr destroys the year of an earlier call together with its branch. A test
        // that builds several branches must be done with the first pointer before it asks for the
        // next.
        FJahr = Gelesen<TSchuljahr>(11, [&](TSchuljahr& s) { s.SetBezeichnung(QString::fromUtf8(jahr)); });
        FJahr->Schulgliederungen()->Add(
            Gelesen<TSchulgliederung>(12, [&](TSchulgliederung& g) { g.SetSchulformId(TOID(schulform)); }));
        FJahr->Schulgliederungen()->SetObjectState(posClean);
        TSchulgliederung* gliederung = FJahr->Schulgliederungen()->Items(0);
        // Groups and courses start as lists that were read and found empty. The pupil-function
        // list gets no such state here: Funktionen sets it, and the test of the unread list relies
        // on its absence.
        gliederung->Gruppen()->SetObjectState(posClean);
        gliederung->Kurse()->SetObjectState(posClean);
        return gliederung;
    }

    std::unique_ptr<TSchuljahr> FJahr;
};

// Writes each entry as text=number in list order, so one comparison covers the captions, the level
// numbers stored as objects and their sequence.
QString Texte(const TStringList& liste) {
    QStringList texte;
    for (int i = 0; i < liste.Count(); ++i)
        texte << QStringLiteral("%1=%2").arg(liste[i]).arg(liste.Objects(i).toInt());
    return texte.join(' ');
}

// The schemes differ in length, four entries against three, which is why the calls with an
// explicit year can tell them apart by the returned count alone.
const char* const kNeu = "G-Kurs=2 E-Kurs=3 Z-Kurs=4 -=5";
const char* const kAlt = "gnd.=0 erh.=1 -=5";

// The new scheme needs both key 3 and a start year from 2011 on. "11/12" must be understood as
// 2011, while "2010/11" is one year too early. Another school form, a name without a year and an
// unknown form each fall back to the old scheme.
TEST_F(SchulgliederungTest, CourseLevelSchemeFollowsSchoolFormAndStartYear) {
    const struct {
        const char* Jahr;
        qint64 Schulform;
        const char* Niveaus;
    } cases[] = {
        {"2011/12", cHauptschule, kNeu}, {"11/12", cHauptschule, kNeu},      {"2010/11", cHauptschule, kAlt},
        {"2012/13", cGrundschule, kAlt}, {"Altbestand", cHauptschule, kAlt}, {"2012/13", 999, kAlt},
    };
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung(c.Jahr, c.Schulform);
        TStringList liste;
        const int anzahl = gliederung->GetNiveauBezeichner(liste);
        EXPECT_EQ(Texte(liste), QString::fromUtf8(c.Niveaus)) << c.Jahr << " " << c.Schulform;
        EXPECT_EQ(anzahl, liste.Count());
    }
    // Given a year, the key alone decides with the year taken as it is: 11 is no year after 2010.
    TStringList liste;
    // The same list goes through all three calls without being cleared, so the 3 after the 4 also
    // shows that entries of an earlier call are not counted again.
    EXPECT_EQ(TSchulgliederung::GetNiveauBezeichner(3, 2011, liste), 4);
    EXPECT_EQ(TSchulgliederung::GetNiveauBezeichner(3, 11, liste), 3);
    EXPECT_EQ(TSchulgliederung::GetNiveauBezeichner(48, 2015, liste), 3);
}

TEST_F(SchulgliederungTest, CaptionsComeFromYearAndSchoolForm) {
    TSchulgliederung* gliederung = Gliederung("2011/12", cOberstufe);
    EXPECT_EQ(gliederung->Caption(), QStringLiteral("2011/12 - Gymnasiale Oberstufe"));
    EXPECT_EQ(gliederung->GetShortCaption(), QStringLiteral("GO"));
    EXPECT_EQ(gliederung->GetBezeichnung(), QStringLiteral("2011/12"));
    EXPECT_TRUE(gliederung->IstSEK2());

    // With a form that cannot be found, the caption shrinks to the year without the separator, and
    // the branch no longer counts as upper secondary.
    gliederung->SetSchulformId(TOID(999));
    EXPECT_EQ(gliederung->Caption(), QStringLiteral("2011/12"));
    EXPECT_EQ(gliederung->GetShortCaption(), QString());
    EXPECT_FALSE(gliederung->IstSEK2());

    // A branch that stands in no year has no year to name, so its caption is the school form
    // alone.
    TSchulgliederung ohneJahr;
    ohneJahr.SetSchulformId(TOID(cHauptschule));
    EXPECT_EQ(ohneJahr.Caption(), QStringLiteral("Hauptschule"));
    EXPECT_EQ(ohneJahr.GetSchuljahr(), nullptr);
    EXPECT_FALSE(ohneJahr.IstSEK2());
}

// Groups of the given grade levels and kinds, as a read leaves them.
void Gruppen(TSchulgliederung& gliederung, std::initializer_list<std::pair<int, TKlassenverbandArt>> gruppen) {
    // Numbering starts at 300 on every call, so a second call for the same branch would give two
    // groups the same identifier.
    qint64 oid = 300;
    for (auto [stufe, art] : gruppen)
        gliederung.Gruppen()->Add(Gelesen<TGruppe>(oid++, [&](TGruppe& g) {
            g.SetJahrgangsstufe(stufe);
            g.SetKlassenverbandart(art);
        }));
}

// Writes the number of each group's kind, with a star when the group is dirty. This way a test
// sees both the resulting kind and whether a group that already fitted was left untouched.
QString Arten(const TSchulgliederung& gliederung) {
    QStringList arten;
    for (const TGruppe* gruppe : *gliederung.Gruppen())
        arten << QString::number(gruppe->Klassenverbandart()) + (gruppe->Dirty() ? "*" : "");
    return arten.join(' ');
}

// In an upper secondary branch only the kvaSEK1 group is changed, to kvaSEK2 (2*); the class unit,
// kvaSEK2 and kvaEgal stay as they are. In the other branch both upper secondary kinds become
// kvaSEK1 (0*), and kvaUnbekannt keeps its 3.
TEST_F(SchulgliederungTest, KlassenverbandartResetFitsTheKindToTheBranch) {
    TSchulgliederung* sek2 = Gliederung("2012/13", cOberstufe);
    Gruppen(*sek2, {{11, kvaSEK1}, {11, kvaSEK2Klassenverband}, {12, kvaSEK2}, {12, kvaEgal}});
    EXPECT_EQ(sek2->KlassenverbandartReset(), 1);
    EXPECT_EQ(Arten(*sek2), QStringLiteral("2* 1 2 4"));

    TSchulgliederung* sek1 = Gliederung("2012/13", cHauptschule);
    Gruppen(*sek1, {{5, kvaSEK2}, {6, kvaSEK2Klassenverband}, {7, kvaSEK1}, {8, kvaUnbekannt}});
    // Renaming makes the fourth group dirty although its kind is never changed. With the two
    // groups that are reset, the count becomes 3.
    sek1->Gruppen()->Items(3)->SetBezeichnung(QStringLiteral("8a"));
    // The count holds every dirty group, also the one changed before.
    EXPECT_EQ(sek1->KlassenverbandartReset(), 3);
    EXPECT_EQ(Arten(*sek1), QStringLiteral("0* 0* 0 3*"));
}

TEST_F(SchulgliederungTest, LowestGradeLevelBecomesTheUpperSecondaryClassUnit) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cOberstufe);
    // Without groups the lowest grade level is 0, and the operation built on it has nothing to
    // change.
    EXPECT_EQ(gliederung->GruppenJahrgangsstufeMin(), 0);
    EXPECT_EQ(gliederung->Sek2KlassenverbandKleinsteJGStufeFestlegen(), 0);

    // The first group is of level 12, so taking the first entry as the minimum would fail. Of the
    // two groups of level 11 one is a class unit already and stays clean; only the other is
    // changed, which gives the count 1.
    Gruppen(*gliederung, {{12, kvaSEK2}, {11, kvaSEK2Klassenverband}, {11, kvaSEK2}});
    EXPECT_EQ(gliederung->GruppenJahrgangsstufeMin(), 11);
    EXPECT_EQ(gliederung->GetGruppenCountOfJahrgangsstufe(11), 2);
    EXPECT_EQ(gliederung->Sek2KlassenverbandKleinsteJGStufeFestlegen(), 1);
    EXPECT_EQ(Arten(*gliederung), QStringLiteral("2 1 1*"));
}

// Year records of the branch's pupil-function list, as a read leaves them.
void Funktionen(TSchulgliederung& gliederung, int anzahl, const std::function<void(TJGD&)>& setze) {
    // Identifiers continue from the present length of the list, so repeated calls do not collide:
    // after three records the next one gets 403.
    for (int i = 0; i < anzahl; ++i)
        gliederung.GetJGDSListeForFunktionen()->Add(
            Gelesen<TJGD>(400 + gliederung.GetJGDSListeForFunktionen()->Count(), setze));
    // The limits are checked only on a list in this state, so without this line the tests
    // expecting messages would get none.
    gliederung.GetJGDSListeForFunktionen()->SetObjectState(posClean);
}

// Returns the messages as "property: message" and checks on the way that the result of IsValid
// agrees with whether errors were collected.
QStringList Meldungen(const TSchulgliederung& gliederung) {
    TtiObjectErrors errors;
    const bool valid = gliederung.IsValid(errors);
    QStringList meldungen;
    for (const TtiObjectError& error : errors)
        meldungen << error.ErrorProperty + ": " + error.ErrorMessage;
    EXPECT_EQ(valid, meldungen.isEmpty());
    return meldungen;
}

TEST_F(SchulgliederungTest, PupilFunctionLimitsHoldFromSchoolYear2011On) {
    const auto sprecher = [](TJGD& j) { j.SetSchuelersprecher(jssSchuelersprecher); };
    const QString zuViele = QStringLiteral(
        "Schülerfunktion: Ab Schuljahr 2011/2012: Anzahl Schüler mit Funktion \"Schülersprecher(in)\" : 3. Erlaubt "
        "ist/sind 2 Schüler.");

    // Three pupils hold an office that allows two, so one message is expected, carrying the actual
    // count and the limit.
    TSchulgliederung* neu = Gliederung("2012/13", cHauptschule);
    Funktionen(*neu, 3, sprecher);
    EXPECT_EQ(Meldungen(*neu), QStringList{zuViele});

    // The same three records pass in a year starting in 2010, as the limit begins with 2011.
    TSchulgliederung* alt = Gliederung("2010/11", cHauptschule);
    Funktionen(*alt, 3, sprecher);
    EXPECT_EQ(Meldungen(*alt), QStringList());

    // A list never read is not checked.
    TSchulgliederung* ungelesen = Gliederung("2012/13", cHauptschule);
    // The records are added directly instead of through Funktionen, which would mark the list as
    // read.
    for (int i = 0; i < 3; ++i)
        ungelesen->GetJGDSListeForFunktionen()->Add(Gelesen<TJGD>(500 + i, sprecher));
    EXPECT_EQ(Meldungen(*ungelesen), QStringList());

    // Leavers and records marked for deletion do not count.
    TSchulgliederung* abgang = Gliederung("2012/13", cHauptschule);
    Funktionen(*abgang, 3, sprecher);
    // One leaver brings the counted pupils from three down to two, which is just within the limit.
    abgang->GetJGDSListeForFunktionen()->Items(0)->SetStatus(jgdsAbgang);
    EXPECT_EQ(Meldungen(*abgang), QStringList());
    Funktionen(*abgang, 1, sprecher);
    // Index 3 is the record added last. It would raise the count to three again, but the deletion
    // mark takes it out.
    abgang->GetJGDSListeForFunktionen()->Items(3)->SetDeleted(true);
    EXPECT_EQ(Meldungen(*abgang), QStringList());
}

TEST_F(SchulgliederungTest, EachCouncilFunctionHasItsOwnLimitInTableOrder) {
    TSchulgliederung* gliederung = Gliederung("2013/14", cHauptschule);
    // One record can hold an office in both councils and counts for each. These two records fill
    // two limits, and the next two calls fill one each, so all four offices end at 2 where 1 is
    // allowed.
    Funktionen(*gliederung, 2, [](TJGD& j) {
        j.SetKreisschuelerrat(jskrStellvertreter);
        j.SetStadtschuelerrat(jssrStadtschuelerrat);
    });
    Funktionen(*gliederung, 2, [](TJGD& j) { j.SetKreisschuelerrat(jskrKreisschuelerrat); });
    Funktionen(*gliederung, 2, [](TJGD& j) { j.SetStadtschuelerrat(jssrStellvertreter); });
    const QString text = QStringLiteral(
        "Schülerfunktion: Ab Schuljahr 2011/2012: Anzahl Schüler mit Funktion \"%1\" : 2. Erlaubt ist/sind 1 Schüler.");
    // The deputies of the district council were added first, yet their message comes second: the
    // order follows the table of functions, not the records.
    EXPECT_EQ(Meldungen(*gliederung),
              (QStringList{text.arg("Kreisschülerrat/rätin"), text.arg("Stellv. Kreisschülerrat/rätin"),
                           text.arg("Stadtschülerrat/rätin"), text.arg("Stellv. Stadtschülerrat/rätin")}));
}

// A course as a read leaves it, in the branch's list.
TKurs* Kurs(TSchulgliederung& gliederung, qint64 oid, const char* name, qint64 fach, TBelegungsArt art,
            TKursNiveau niveau = knUnbestimmt) {
    gliederung.Kurse()->Add(Gelesen<TKurs>(oid, [&](TKurs& k) {
        k.SetBezeichnung(QString::fromUtf8(name));
        k.SetFach(AppData().Schule()->Faecher()->Find(TOID(fach)));
        k.SetArt(art);
        k.SetNiveau(niveau);
    }));
    return gliederung.Kurse()->Last();
}

// The name is compared without regard to case, so "DEUTSCH 8A" finds 601, while another subject,
// kind or name finds nothing. Course 602 agrees in all three but is marked as deleted and is
// therefore not found.
TEST_F(SchulgliederungTest, AnEqualCourseHasTheSameNameSubjectAndKind) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cHauptschule);
    Kurs(*gliederung, 601, "Deutsch 8a", 201, baPflicht);
    Kurs(*gliederung, 602, "Förder Mathe", 202, baFoerder)->SetDeleted(true);

    TKurs anderer;
    anderer.SetObjectState(posClean);
    const struct {
        const char* Name;
        qint64 Fach;
        TBelegungsArt Art;
        qint64 Gefunden;
    } cases[] = {
        {"DEUTSCH 8A", 201, baPflicht, 601}, {"Deutsch 8a", 202, baPflicht, 0},   {"Deutsch 8a", 201, baWahlfrei, 0},
        {"Deutsch 8b", 201, baPflicht, 0},   {"Förder Mathe", 202, baFoerder, 0},
    };
    for (const auto& c : cases) {
        anderer.SetBezeichnung(QString::fromUtf8(c.Name));
        anderer.SetFach(AppData().Schule()->Faecher()->Find(TOID(c.Fach)));
        anderer.SetArt(c.Art);
        const TKurs* gefunden = gliederung->GetKursVorhanden(&anderer);
        // An expected identifier of 0 stands for no course found.
        EXPECT_EQ(gefunden ? gefunden->OID().AsInteger() : 0, c.Gefunden) << c.Name;
        EXPECT_EQ(gliederung->KursVorhanden(&anderer), c.Gefunden != 0) << c.Name;
    }
    EXPECT_EQ(gliederung->GetKursVorhanden(nullptr), nullptr);
}

TEST_F(SchulgliederungTest, ConvertKursNiveausLeavesOpenCoursesOfOtherBranchesAlone) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cHauptschule);
    Kurs(*gliederung, 601, "Mathe G", 202, baWahlpflicht, knGrundlegend);
    Kurs(*gliederung, 602, "Mathe E", 202, baWahlpflicht, knErhoeht);
    TKurs* offen = Kurs(*gliederung, 603, "Mathe offen", 202, baWahlpflicht, knGrundlegend);
    offen->SetOffenerKurs(true);
    offen->SetOwner(nullptr); // an open course of another branch: the list holds it without owner
    gliederung->ConvertKursNiveaus(true);
    EXPECT_EQ(gliederung->Kurse()->Items(0)->Niveau(), knGKurs);
    EXPECT_EQ(gliederung->Kurse()->Items(1)->Niveau(), knEKurs);
    EXPECT_EQ(offen->Niveau(), knGrundlegend);

    // The old scheme has no third level, so converting back turns knZKurs into knErhoeht, the same
    // value that knEKurs came from. The round trip therefore does not restore every level.
    gliederung->Kurse()->Items(1)->SetNiveau(knZKurs);
    gliederung->ConvertKursNiveaus(false);
    EXPECT_EQ(gliederung->Kurse()->Items(0)->Niveau(), knGrundlegend);
    EXPECT_EQ(gliederung->Kurse()->Items(1)->Niveau(), knErhoeht);
}

TEST_F(SchulgliederungTest, DeputiesInCouncilsFollowTheSchoolFormPreset) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cHauptschule);
    // Without any preset for the school form the answer is no.
    EXPECT_FALSE(gliederung->StellvertreterInSchuelerRat());
    TSchulformVorgabensListe* vorgaben = AppData().Schule()->SchulformVorgaben();
    // The first preset allows deputies in the pupils' council, but for another school form, so it
    // must not affect this branch. The second fits the form and allows them in the other council
    // only. Both are added after the branch was built, so the answer has to be looked up at the
    // time of the call.
    vorgaben->Add(Gelesen<TSchulformVorgaben>(701, [](TSchulformVorgaben& v) {
        v.SetSchulformId(TOID(cOberstufe));
        v.SetStellVInSchuelerRat(true);
    }));
    vorgaben->Add(Gelesen<TSchulformVorgaben>(702, [](TSchulformVorgaben& v) {
        v.SetSchulformId(TOID(cHauptschule));
        v.SetStellVInSchulElternRat(true);
    }));
    EXPECT_FALSE(gliederung->StellvertreterInSchuelerRat());
    EXPECT_TRUE(gliederung->StellvertreterInSchulElternRat());
}

TEST_F(SchulgliederungTest, CopyKeepsTheFunctionListAndLeavesGroupsOutWhenFlat) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cHauptschule);
    Gruppen(*gliederung, {{5, kvaSEK1}});
    Funktionen(*gliederung, 1, [](TJGD& j) {
        j.SetSchuelersprecher(jssStellvertreter);
        j.SetLandesschuelerrat(true);
    });
    std::unique_ptr<TSchulgliederung> kopie = gliederung->Clone();
    EXPECT_EQ(kopie->SchulformId(), TOID(cHauptschule));
    EXPECT_EQ(kopie->Gruppen()->Count(), 1);
    // Stops the test on a wrong count, because the next lines access the first entry.
    ASSERT_EQ(kopie->GetJGDSListeForFunktionen()->Count(), 1);
    EXPECT_EQ(kopie->GetJGDSListeForFunktionen()->Items(0)->Schuelersprecher(), jssStellvertreter);
    EXPECT_TRUE(kopie->GetJGDSListeForFunktionen()->Items(0)->Landesschuelerrat());

    // The flat copy drops the groups but still takes the function list along.
    TSchulgliederung flach;
    flach.AssignFlat(*gliederung);
    EXPECT_EQ(flach.Gruppen()->Count(), 0);
    EXPECT_EQ(flach.GetJGDSListeForFunktionen()->Count(), 1);
}

TEST_F(SchulgliederungTest, ABranchIsNeverAppendedToItself) {
    TSchulgliederung* gliederung = Gliederung("2012/13", cHauptschule);
    Kurs(*gliederung, 601, "Deutsch 8a", 201, baPflicht);
    EXPECT_THROW(gliederung->AnhaengenAn(*gliederung, {skoKurse}), Exception);
    // The twin is a different object filled from the branch, so comparing addresses would not be
    // enough to refuse it.
    TSchulgliederung zwilling;
    zwilling.Assign(*gliederung);
    EXPECT_THROW(zwilling.AnhaengenAn(*gliederung, {skoKurse}), Exception);
    // The refusal must come before any course is copied, otherwise the list would have grown.
    EXPECT_EQ(gliederung->Kurse()->Count(), 1);
}

} // namespace
} // namespace verko::test
