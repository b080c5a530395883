// Groups in memory: name and grade-level checks, the limits on class speakers and upper-secondary
// representatives, pupils who have all left, the class-unit kind of a new group, rule take-over, rule enforcement
// that keeps the marks, and the move into a new group.
#include "CatalogueTestSupport.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/KurseListe.h"
#include "model/LehrerListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Identifiers by which the tests refer to school forms and subjects. They are not the keys: the
// fixture gives form 101 the key 3 and form 102 the key 23.
constexpr qint64 cHauptschule = 101; // key 3
constexpr qint64 cOberstufe = 102;   // key 23: upper secondary
constexpr qint64 cDeutsch = 201;
constexpr qint64 cMathe = 202;

// Puts school forms, subjects and an empty teacher list into the application data, which the
// groups consult. A test then builds a year with Gliederung and adds groups to its branch with
// NeueGruppe.
class GruppeTest : public AppDataTest {
protected:
    GruppeTest() {
        auto formen = std::make_unique<TSchulformenListe>();
        formen->Add(Gelesen<TSchulform>(cHauptschule, [](TSchulform& f) { f.SetKennzahl(3); }));
        formen->Add(Gelesen<TSchulform>(cOberstufe, [](TSchulform& f) { f.SetKennzahl(23); }));
        // The list is marked clean before it is handed over, because the move leaves formen empty.
        formen->SetObjectState(posClean);
        AppData().Uebernehmen(std::move(formen));
        // Rules and enrolments name their subject by identifier only, so the two subjects are
        // entered here under the same identifiers.
        auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
        schule->Faecher()->Add(Gelesen<TFach>(cDeutsch, [](TFach& f) { f.SetBezeichnung(QStringLiteral("Deutsch")); }));
        schule->Faecher()->Add(Gelesen<TFach>(cMathe, [](TFach& f) { f.SetBezeichnung(QStringLiteral("Mathe")); }));
        schule->Faecher()->SetObjectState(posClean);
        AppData().Uebernehmen(std::move(schule));
        // Walks over a group ask for its class teachers; the teacher list counts as read (and holds nobody).
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // A year as a read leaves it, with one branch whose groups, courses and pupil-function list count as read.
    TSchulgliederung* Gliederung(const char* jahr, qint64 schulform) {
        // Replacing FJahr destroys the year of an earlier call with its branch and groups. Within
        // one test, pointers from the previous call must not be used after the next one. The name
        // of the year matters, since the limits on speakers and representatives depend on it.
        FJahr = Gelesen<TSchuljahr>(11, [&](TSchuljahr& s) { s.SetBezeichnung(QString::fromUtf8(jahr)); });
        FJahr->Schulgliederungen()->Add(
            Gelesen<TSchulgliederung>(12, [&](TSchulgliederung& g) { g.SetSchulformId(TOID(schulform)); }));
        FJahr->Schulgliederungen()->SetObjectState(posClean);
        TSchulgliederung* gliederung = FJahr->Schulgliederungen()->Items(0);
        // Groups are checked against the others of their branch, so the list they are added to
        // must count as read.
        gliederung->Gruppen()->SetObjectState(posClean);
        gliederung->Kurse()->SetObjectState(posClean);
        return gliederung;
    }

    // The defaults suit tests in which grade level and class-unit kind play no part. The branch
    // owns the group, and the pointer returned is valid until the year is replaced.
    static TGruppe* NeueGruppe(TSchulgliederung& gliederung, qint64 oid, const char* name, int stufe = 5,
                               TKlassenverbandArt art = kvaSEK1) {
        gliederung.Gruppen()->Add(Gelesen<TGruppe>(oid, [&](TGruppe& g) {
            g.SetBezeichnung(QString::fromUtf8(name));
            g.SetJahrgangsstufe(stufe);
            g.SetKlassenverbandart(art);
        }));
        TGruppe* gruppe = gliederung.Gruppen()->Last();
        // Rules and records count as read from here on. The list of class speakers is left
        // unmarked on purpose of the speaker checks, which treat an unread list differently.
        gruppe->FachVorgaben()->SetObjectState(posClean);
        gruppe->Jahrgangsdaten()->SetObjectState(posClean);
        return gruppe;
    }

    // Gives "property: message" for each error in the order of the list. Comparing the whole
    // result also notices an additional error. The messages themselves begin with the kind of
    // object, hence texts such as "Bezeichnung: Gruppe: ...".
    static QStringList Meldungen(const TtiObjectErrors& errors) {
        QStringList texte;
        for (const TtiObjectError& error : errors)
            texte << error.ErrorProperty + QStringLiteral(": ") + error.ErrorMessage;
        return texte;
    }

    // The identifier generator of new objects (enrolments the rules make, copies, new groups).
    OpfTestDatabase FOpf;
    // Owns the branch and its groups, to which the helpers hand out plain pointers.
    std::unique_ptr<TSchuljahr> FJahr;
};

TEST_F(GruppeTest, NamesAreUniqueInTheBranchByExactTextDeletedGroupsIncluded) {
    // Letter case and a trailing blank are enough to make two names different. A deleted group
    // still occupies its name, so the state of the other group makes no difference to the result.
    const struct {
        const char* Name;
        const char* Andere;
        TPerObjectState AndererZustand;
        bool Gueltig;
    } cases[] = {
        {"5a and 5A", "5A", posClean, true},
        {"5a twice", "5a", posClean, false},
        {"5a twice, the other deleted", "5a", posDelete, false},
        {"5a and 5a with a blank", "5a ", posClean, true},
    };
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung("2015/16", cHauptschule);
        TGruppe* gruppe = NeueGruppe(*gliederung, 401, "5a");
        // Group 401 is the one checked; it finds this one through the branch they share.
        NeueGruppe(*gliederung, 402, c.Andere)->SetObjectState(c.AndererZustand);
        TtiObjectErrors errors;
        EXPECT_EQ(gruppe->IsValid(errors), c.Gueltig) << c.Name;
        if (!c.Gueltig) {
            EXPECT_EQ(Meldungen(errors),
                      QStringList{"Bezeichnung: Gruppe: Eine Gruppe mit der Bezeichnung \"5a\" existiert bereits."})
                << c.Name;
        }
    }
}

TEST_F(GruppeTest, GradeLevelMustLieBetweenZeroAndThirteen) {
    const struct {
        int Stufe;
        bool Gueltig;
    } cases[] = {{0, true}, {13, true}, {14, false}, {-1, false}};
    // Tries both ends of the allowed range and the first number beyond each: 0 and 13 pass, -1 and
    // 14 do not.
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung("2015/16", cHauptschule);
        TGruppe* gruppe = NeueGruppe(*gliederung, 401, "5a", c.Stufe);
        TtiObjectErrors errors;
        EXPECT_EQ(gruppe->IsValid(errors), c.Gueltig) << c.Stufe;
        if (!c.Gueltig) {
            EXPECT_EQ(Meldungen(errors),
                      QStringList{"Jahrgangsstufe: Gruppe: Die Jahrgangsstufe muss zwischen 0 und 13 liegen."})
                << c.Stufe;
        }
    }
    TSchulgliederung* gliederung = Gliederung("2015/16", cHauptschule);
    // A name of blanks only is treated like a missing one, although the text is not empty.
    TGruppe* ohneName = NeueGruppe(*gliederung, 401, "  ");
    TtiObjectErrors errors;
    EXPECT_FALSE(ohneName->IsValid(errors));
    EXPECT_EQ(Meldungen(errors), QStringList{"Bezeichnung: Gruppe: Es wurde keine Bezeichnung angegeben."});
    // A rule without subject makes the group invalid.
    ohneName->SetBezeichnung(QStringLiteral("5b"));
    ohneName->FachVorgaben()->Add(Gelesen<TFachVorgabe>(501, [](TFachVorgabe&) {}));
    // The list belongs to the caller, so it is emptied before it is used for the second check.
    errors.Clear();
    EXPECT_FALSE(ohneName->IsValid(errors));
    EXPECT_EQ(Meldungen(errors), QStringList{"Fach: Fachvorgabe: Es wurde kein Fach angegeben."});
}

TEST_F(GruppeTest, OneClassSpeakerFromSchoolYear2011) {
    // The limit holds from 2011/12 and for groups organised as class units, kvaSEK1 and
    // kvaSEK2Klassenverband. Two speakers are accepted in 2010/11, and also in 2011/12 for a group
    // of kind kvaSEK2.
    const struct {
        const char* Jahr;
        TKlassenverbandArt Art;
        int Sprecher;
        bool Fehler;
    } cases[] = {
        {"2011/12", kvaSEK1, 2, true},  {"2011/12", kvaSEK2Klassenverband, 2, true},
        {"2011/12", kvaSEK1, 1, false}, {"2010/11", kvaSEK1, 2, false},
        {"2011/12", kvaSEK2, 2, false},
    };
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung(c.Jahr, cHauptschule);
        TGruppe* gruppe = NeueGruppe(*gliederung, 401, "7a", 7, c.Art);
        TJGDSListeForKlassensprecher& liste = *gruppe->JGDSListeForKlassensprecher();
        for (int i = 0; i < c.Sprecher; ++i)
            liste.Add(Gelesen<TJGD>(600 + i, [](TJGD& j) { j.SetKlassensprecher(jgkKlassensprecher); }));
        // Deputies and speakers of another status do not count.
        liste.Add(Gelesen<TJGD>(690, [](TJGD& j) { j.SetKlassensprecher(jgkStellvertreter); }));
        // With one counted speaker the list holds three entries including this one and the deputy.
        // The result must still be valid, so a count of entries or of speakers of any status would
        // be wrong.
        liste.Add(Gelesen<TJGD>(691, [](TJGD& j) {
            j.SetKlassensprecher(jgkKlassensprecher);
            j.SetStatus(jgdsAbgang);
        }));
        // Needed for the check to take place at all; the last part of the test leaves it out.
        liste.SetObjectState(posClean);
        TtiObjectErrors errors;
        EXPECT_EQ(gruppe->IsGruppenfunktionenValid(errors), !c.Fehler) << c.Jahr << " " << c.Art;
        if (c.Fehler) {
            EXPECT_EQ(Meldungen(errors), QStringList{"Klassensprecher(in): Es kann nur einen Klassensprecher und "
                                                     "Stellvertreter geben (OVSG § 72 und 76)."})
                << c.Jahr;
        }
    }
    // A list that was never read is not checked.
    TSchulgliederung* gliederung = Gliederung("2011/12", cHauptschule);
    // The same year and kind of group as in the first case, again with two speakers. The only
    // difference is that the list is not marked clean, and this is what makes the result valid.
    TGruppe* gruppe = NeueGruppe(*gliederung, 401, "7a", 7);
    for (int i = 0; i < 2; ++i)
        gruppe->JGDSListeForKlassensprecher()->Add(
            Gelesen<TJGD>(600 + i, [](TJGD& j) { j.SetKlassensprecher(jgkKlassensprecher); }));
    // The text form of the check must stay silent as well when it has nothing to report.
    QString meldungen;
    EXPECT_TRUE(gruppe->IsGruppenfunktionenValid(meldungen));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(GruppeTest, UpperSecondaryAllowsOneRepresentativePerTwentyPupils) {
    // The limit is the number of pupils divided by 20 without remainder, plus 1. For 39 pupils
    // that is 2, so 3 representatives are too many; for 40 it is 3, so 4 are too many. In 2016/17
    // five among 39 pass, because the limit does not apply yet.
    const struct {
        const char* Jahr;
        int Schueler;
        int Vertreter;
        bool Fehler;
    } cases[] = {
        {"2017/18", 39, 2, false}, {"2017/18", 39, 3, true},  {"2017/18", 40, 3, false},
        {"2017/18", 40, 4, true},  {"2016/17", 39, 5, false}, {"2017/18", 0, 1, false},
    };
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung(c.Jahr, cOberstufe);
        TGruppe* gruppe = NeueGruppe(*gliederung, 401, "11", 11, kvaSEK2);
        // The list belongs to the branch and may hold several grade levels, so the check has to
        // pick out those of the group's own level.
        TJGDSListeForFunktionen& liste = *gliederung->GetJGDSListeForFunktionen();
        // The representatives are pupils themselves: the first ones in the list get the function,
        // and the number of records does not grow by it.
        for (int i = 0; i < c.Schueler; ++i)
            liste.Add(Gelesen<TJGD>(1000 + i, [&](TJGD& j) {
                j.SetJGDStufe(11);
                if (i < c.Vertreter)
                    j.SetKlassensprecher(jgkKlassensprecher);
            }));
        // Runs only if there are more representatives than pupils, as with 0 and 1. It then adds
        // the missing record, and the identifiers continue where the first loop ended.
        for (int i = c.Schueler; i < c.Vertreter; ++i)
            liste.Add(Gelesen<TJGD>(1000 + i, [&](TJGD& j) {
                j.SetJGDStufe(11);
                j.SetKlassensprecher(jgkKlassensprecher);
            }));
        // Pupils of another grade level do not count.
        liste.Add(Gelesen<TJGD>(1900, [](TJGD& j) { j.SetJGDStufe(12); }));
        liste.SetObjectState(posClean);
        TtiObjectErrors errors;
        EXPECT_EQ(gruppe->IsGruppenfunktionenValid(errors), !c.Fehler)
            << c.Jahr << " " << c.Schueler << "/" << c.Vertreter;
        if (c.Fehler) {
            // The number of records of grade level 11, which the message names. The one of level
            // 12 must not be included: it would turn 39 into 40 and raise the limit to 3, so that
            // 3 representatives would pass.
            const int schueler = std::max(c.Schueler, c.Vertreter);
            EXPECT_EQ(Meldungen(errors),
                      QStringList{QStringLiteral("Schülervertretung: Zu viele Schülervertreter. \rAktuelle Anzahl "
                                                 "Vertreter %1. Erlaubt sind %2  bei %3 Schüler(innen).\rIn "
                                                 "Jahrgangstufen, die nicht im Klassenverband organisiert, sind 1 "
                                                 "Vertreter je 20 Schüler(innen) erlaubt.")
                                      .arg(c.Vertreter)
                                      .arg(schueler / 20 + 1)
                                      .arg(schueler)})
                << c.Schueler;
        }
    }
}

TEST_F(GruppeTest, AllLeftNeedsRecordsAndNoneOfNormalStatus) {
    // A group without records has not been left by anyone, so the answer is false there. Leaving
    // and transition both count as gone, and a deleted record is ignored: of the last pair only
    // the one with jgdsAbgang matters.
    const struct {
        const char* Name;
        std::vector<std::pair<TJahrgangsdatenStatus, TPerObjectState>> Records;
        bool AlleAbgegangen;
    } cases[] = {
        {"no records", {}, false},
        {"all left", {{jgdsAbgang, posClean}, {jgdsUebergang, posClean}}, true},
        {"one still there", {{jgdsAbgang, posClean}, {jgdsNormal, posClean}}, false},
        {"the one there is deleted", {{jgdsAbgang, posClean}, {jgdsNormal, posDelete}}, true},
    };
    for (const auto& c : cases) {
        // Needs no branch, since the answer comes from the group's own records.
        TGruppe gruppe;
        qint64 oid = 700;
        for (auto [status, zustand] : c.Records) {
            gruppe.Jahrgangsdaten()->Add(Gelesen<TAktiveJahrgangsdaten>(++oid, [&](auto& j) { j.SetStatus(status); }));
            // Set after adding, because Gelesen leaves the record clean and one case needs it
            // deleted.
            gruppe.Jahrgangsdaten()->Last()->SetObjectState(zustand);
        }
        EXPECT_EQ(gruppe.SindAlleAbgegangen(), c.AlleAbgegangen) << c.Name;
    }
}

TEST_F(GruppeTest, ANewGroupTakesTheClassUnitKindOfItsBranch) {
    // The kind follows from the school form of the branch, but only for a group in state
    // posCreate. A group that was already stored keeps its kind even if that is kvaEgal.
    const struct {
        qint64 Schulform;
        TPerObjectState GruppenZustand;
        TKlassenverbandArt Erwartet;
    } cases[] = {
        {cOberstufe, posCreate, kvaSEK2},
        {cHauptschule, posCreate, kvaSEK1},
        {cOberstufe, posClean, kvaEgal},
    };
    for (const auto& c : cases) {
        TSchulgliederung* gliederung = Gliederung("2015/16", c.Schulform);
        TGruppe* gruppe = NeueGruppe(*gliederung, 401, "11", 11, kvaEgal);
        // NeueGruppe makes a group that looks as if it had been read, so the state of the case is
        // set before the kind is initialised.
        gruppe->SetObjectState(c.GruppenZustand);
        gruppe->InitialisiereKlassenverbandart();
        EXPECT_EQ(gruppe->Klassenverbandart(), c.Erwartet) << c.Schulform << " " << c.GruppenZustand;
        // The list of class speakers carries the kind too and must follow the group when it
        // changes.
        EXPECT_EQ(gruppe->JGDSListeForKlassensprecher()->Klassenverbandart(), gruppe->Klassenverbandart());
    }
}

TEST_F(GruppeTest, RulesAreTakenOverOnlyWhereNoneCoversThem) {
    TSchulgliederung* gliederung = Gliederung("2015/16", cHauptschule);
    TGruppe* quelle = NeueGruppe(*gliederung, 401, "5a");
    TGruppe* ziel = NeueGruppe(*gliederung, 402, "6a", 6);
    // Builds a rule for one subject from half-year von to half-year bis, with 1 and 2 as the two
    // halves of the year.
    auto vorgabe = [](qint64 oid, qint64 fach, int von, int bis) {
        return Gelesen<TFachVorgabe>(oid, [&](TFachVorgabe& v) {
            v.SetFachId(TOID(fach));
            v.SetBis(bis);
            v.SetVon(von);
        });
    };
    // Covered already: the target has a rule for the same subject from 1 to 2, which includes
    // half-year 1.
    quelle->FachVorgaben()->Add(vorgabe(501, cDeutsch, 1, 1));
    // The target has no rule for this subject, so this is the one that gets copied.
    quelle->FachVorgaben()->Add(vorgabe(502, cMathe, 1, 2));
    quelle->FachVorgaben()->Add(vorgabe(503, cMathe, 2, 2));
    // A deleted rule remains in the list of its group but is not to be taken over.
    quelle->FachVorgaben()->Last()->SetObjectState(posDelete);
    ziel->FachVorgaben()->Add(vorgabe(511, cDeutsch, 1, 2));

    ziel->FachvorgabenUebernehmen(*quelle);
    // One rule of the target's own and one copy. The test stops on another count because the
    // second entry is read next.
    ASSERT_EQ(ziel->FachVorgaben()->Count(), 2);
    const TFachVorgabe& kopie = *ziel->FachVorgaben()->Items(1);
    EXPECT_EQ(kopie.FachId(), TOID(cMathe));
    EXPECT_EQ(kopie.ObjectState(), posCreate);
    // The copy is an object of its own with a new identifier; the same one would make two groups
    // share a rule.
    EXPECT_NE(kopie.OID(), TOID(502));
    EXPECT_EQ(kopie.GetGruppe(), ziel);
    EXPECT_EQ(std::pair(kopie.Von(), kopie.Bis()), std::pair(1, 2));
}

// The subject-only enrolments go, the rules make them again, and the marks they carried stay with the subject
// and half-year they were given for.
TEST_F(GruppeTest, EnforcingRulesKeepsTheMarksOfTheEnrolmentsItMakesAgain) {
    TSchulgliederung* gliederung = Gliederung("2015/16", cHauptschule);
    // The course lies in the branch, where the enrolment below looks it up by identifier.
    gliederung->Kurse()->Add(Gelesen<TKurs>(301, [](TKurs& k) {
        k.SetBezeichnung(QStringLiteral("M-Kurs"));
        k.SetFachId(TOID(cMathe));
    }));
    TGruppe* gruppe = NeueGruppe(*gliederung, 401, "5a");
    // Sets no half-years, so the rule's defaults apply; the enrolment made from it runs from 1 to
    // 2.
    gruppe->FachVorgaben()->Add(Gelesen<TFachVorgabe>(501, [](TFachVorgabe& v) { v.SetFachId(TOID(cDeutsch)); }));
    gruppe->FachVorgaben()->Add(Gelesen<TFachVorgabe>(502, [](TFachVorgabe& v) {
        v.SetFachId(TOID(cMathe));
        v.SetFremdsprachenTyp(fstNichtZutreffend);
    }));
    gruppe->Jahrgangsdaten()->Add(Gelesen<TAktiveJahrgangsdaten>(601, [](auto&) {}));
    TBelegungenListe& belegungen = *gruppe->Jahrgangsdaten()->Items(0)->Belegungen();
    // A 0 means "none" for the course as well as for the marks. Index 0 of a mark is the first
    // half-year and index 1 the second.
    auto belegung = [&](qint64 oid, qint64 fach, qint64 kurs, int note1, int note2) {
        belegungen.Add(Gelesen<TAktiveBelegung>(oid, [&](TAktiveBelegung& b) {
            b.SetFachId(TOID(fach));
            if (kurs)
                b.SetKurs(gliederung->Kurse()->Find(TOID(kurs)));
            if (note1)
                b.SetBewertung(0, {baWert, note1});
            if (note2)
                b.SetBewertung(1, {baWert, note2});
        }));
    };
    belegung(701, cDeutsch, 0, 2, 3); // subject only: goes and comes again
    belegung(702, cMathe, 301, 4, 0); // with course: stays
    // Marked after the enrolments are in, so that the list counts as read with both of them.
    belegungen.SetObjectState(posClean);

    gruppe->FachvorgabenDurchsetzen();

    // The removed enrolment stays in the list in state posDelete, so there are three entries and
    // not two. The rule for mathematics adds none, because the enrolment with the course already
    // covers it.
    ASSERT_EQ(belegungen.Count(), 3);
    EXPECT_EQ(belegungen.Items(0)->ObjectState(), posDelete);
    EXPECT_EQ(belegungen.Items(1)->ObjectState(), posClean);
    const TBelegung& neu = *belegungen.Items(2);
    EXPECT_EQ(neu.ObjectState(), posCreate);
    EXPECT_EQ(neu.FachId(), TOID(cDeutsch));
    EXPECT_EQ(std::pair(neu.Von(), neu.Bis()), std::pair(1, 2));
    // The marks 2 and 3 come from the deleted enrolment and were not part of the rule. They must
    // be collected before it goes and be given to the new one for the same subject and half-year.
    EXPECT_EQ(neu.Bewertung(0), (TBewertung{baWert, 2}));
    EXPECT_EQ(neu.Bewertung(1), (TBewertung{baWert, 3}));
}

// Per record: a rule adds only the half-years its subject lacks.
TEST_F(GruppeTest, ARuleAddsTheHalfYearsTheSubjectLacks) {
    // The new enrolment is what the rule asks for minus what is there. A rule from 1 to 2 on an
    // enrolment from 1 to 1 adds 2 to 2, and a rule that is fully covered adds nothing.
    const struct {
        const char* Name;
        int RegelVon, RegelBis;
        int BelegtVon, BelegtBis; // 0: no enrolment of the subject
        int NeuVon, NeuBis;       // 0: nothing added
    } cases[] = {
        {"2 to 2 on nothing", 2, 2, 0, 0, 2, 2},        {"1 to 1 on 1 to 2", 1, 1, 1, 2, 0, 0},
        {"whole year on first half", 1, 2, 1, 1, 2, 2}, {"whole year on both", 1, 2, 1, 2, 0, 0},
        {"whole year on nothing", 1, 2, 0, 0, 1, 2},
    };
    for (const auto& c : cases) {
        // A record on its own, without group or branch, is enough to enforce a single rule.
        TAktiveJahrgangsdaten jahrgangsdaten;
        TBelegungenListe& belegungen = *jahrgangsdaten.Belegungen();
        belegungen.SetObjectState(posClean);
        if (c.BelegtVon)
            belegungen.Add(Gelesen<TAktiveBelegung>(701, [&](TAktiveBelegung& b) {
                b.SetFachId(TOID(cDeutsch));
                b.SetBis(c.BelegtBis);
                b.SetVon(c.BelegtVon);
            }));
        TFachVorgabe vorgabe;
        vorgabe.SetFachId(TOID(cDeutsch));
        vorgabe.SetBis(c.RegelBis);
        vorgabe.SetVon(c.RegelVon);
        // A value other than the default, so that the check below shows it was passed from the
        // rule to the enrolment.
        vorgabe.SetFremdsprachenTyp(fstZweite);
        const int vorher = belegungen.Count();
        jahrgangsdaten.FachvorgabeDurchsetzen(vorgabe);
        // Nothing lacking means that the list keeps its length; there is no last entry to look at,
        // so the case ends here.
        if (!c.NeuVon) {
            EXPECT_EQ(belegungen.Count(), vorher) << c.Name;
            continue;
        }
        ASSERT_EQ(belegungen.Count(), vorher + 1) << c.Name;
        const TBelegung& neu = *belegungen.Last();
        EXPECT_EQ(std::pair(neu.Von(), neu.Bis()), std::pair(c.NeuVon, c.NeuBis)) << c.Name;
        EXPECT_EQ(neu.FremdsprachenTyp(), fstZweite) << c.Name;
        EXPECT_EQ(neu.ObjectState(), posCreate) << c.Name;
    }
}

TEST_F(GruppeTest, MovingIntoANewGroupWithoutOptionsTakesNoTeachersAndNoRules) {
    TSchulgliederung* quellGliederung = Gliederung("2015/16", cHauptschule);
    TGruppe* quelle = NeueGruppe(*quellGliederung, 401, "10a", 10);
    // Only the identifier is set; the teacher list of the fixture is empty, so no such teacher
    // object exists.
    quelle->SetLehrer1Id(TOID(901));
    quelle->FachVorgaben()->Add(Gelesen<TFachVorgabe>(501, [](TFachVorgabe& v) { v.SetFachId(TOID(cDeutsch)); }));
    // Stays empty: no pupils move, and the test looks at the new group alone. The list is set not
    // to own what it holds.
    TAktiveJahrgangsdatenListe versetzte;
    versetzte.SetOwnsObjects(false);
    // Another branch of another school form, so that values derived from the target can be told
    // from those of the old group.
    auto ziel = Gelesen<TSchulgliederung>(13, [](TSchulgliederung& g) { g.SetSchulformId(TOID(cOberstufe)); });

    // Teachers and rules follow the options alone. The two cases differ in nothing else, so a
    // teacher or rule in the first one would have come unasked.
    const struct {
        const char* Name;
        TVersetzungsOptionen Optionen;
        bool MitLehrer;
        int Regeln;
    } cases[] = {
        {"no options", {}, false, 0},
        {"teachers and rules", {voLehrkraftUebernehmen, voFaechervorgabenInNeueGruppeUebernehmen}, true, 1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TGruppe> neu = quelle->Versetzung(versetzte, *ziel, QStringLiteral("11a"), jgdsVersetzung, 11,
                                                          true, false, false, false, false, c.Optionen, 0);
        EXPECT_EQ(neu->ObjectState(), posCreate) << c.Name;
        EXPECT_EQ(neu->GetSchulgliederung(), ziel.get()) << c.Name;
        // The group names its branch, but the branch does not list it. The returned pointer is the
        // owner, and the group would vanish with it unless the caller adds it to the list.
        EXPECT_EQ(ziel->Gruppen()->IndexOf(neu.get()), -1) << c.Name;
        EXPECT_EQ(neu->Bezeichnung(), "11a");
        EXPECT_EQ(neu->Jahrgangsstufe(), 11);
        EXPECT_TRUE(neu->Ganztagsunterricht());
        // Comes from the target, whose school form has the key 23; the old group is of kind
        // kvaSEK1.
        EXPECT_EQ(neu->Klassenverbandart(), kvaSEK2) << c.Name;
        // IsNull is expected exactly when no teacher is taken over, hence the negation.
        EXPECT_EQ(neu->Lehrer1Id().IsNull(), !c.MitLehrer) << c.Name;
        EXPECT_EQ(neu->FachVorgaben()->Count(), c.Regeln) << c.Name;
    }
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

TEST_F(GruppeTest, ThePlaceholderGroupIsCleanWithoutBranchAndStaysTheSame) {
    // Belongs to the application data and is not freed here.
    TGruppe* platzhalter = AppData().NullGruppe();
    EXPECT_EQ(platzhalter->OID().AsInteger(), -1);
    EXPECT_EQ(platzhalter->ObjectState(), posClean);
    // The placeholder must not look changed, or it would be taken for something to be saved.
    EXPECT_FALSE(platzhalter->Dirty());
    EXPECT_EQ(platzhalter->GetSchulgliederung(), nullptr);
    // The same object is returned again, so a change made to it would be seen by each later user.
    EXPECT_EQ(AppData().NullGruppe(), platzhalter);
}

} // namespace
} // namespace verko::test
