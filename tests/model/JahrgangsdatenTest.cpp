// Year records in memory: the status range, the function predicates, the last (external) record of a pupil's
// list, the captions of both kinds, the flat copy, the counts of the function lists, and which pupil functions a
// promotion takes along.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDListe.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Exercises year records purely in memory: lists, groups, branches and pupils are built by hand,
// changed through setters and checked by value or by pointer identity. Tests that depend on
// catalogue data first hand a school, school forms or loan kinds to AppData(), since the records
// carry only identifiers for them. Objects made with Gelesen play the part of stored ones, plainly
// constructed ones are new. The promotion tests keep one source record and call
// JahrgangsdatenVersetzen with a fresh target per case, so copies left by one case cannot
// influence the next.
class JahrgangsdatenTest : public AppDataTest {
protected:
    // The identifier generator of new objects (the promoted records, records marked dirty while new).
    OpfTestDatabase FOpf;
};

TEST_F(JahrgangsdatenTest, StatusTwelveIsTheLastValidOne) {
    TSchuelerJahrgangsdaten jgd;
    jgd.SetStatus(jgdsUeberweisungInnerhalbSchule);
    EXPECT_EQ(jgd.Status(), jgdsUeberweisungInnerhalbSchule);
    // The refusal is an exception, so ADD_FAILURE is reached only when the setter returns
    // normally. It does not end the test, and the check of the kept status still runs.
    try {
        jgd.SetStatus(static_cast<TJahrgangsdatenStatus>(13));
        ADD_FAILURE() << "13 is no status";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "Der Wert 13 liegt außerhalb des gültigen Bereichs für einen Jahrgangsdatenstatus.");
    }
    // Holds only if the setter checks the range before it writes the field.
    EXPECT_EQ(jgd.Status(), jgdsUeberweisungInnerhalbSchule) << "the old status stays";
}

TEST_F(JahrgangsdatenTest, FunctionsOfTheGroupAndOfTheBranch) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets the table
        // hold the setter call itself.
        void (*setze)(TJahrgangsdaten&);
        bool gruppe, gliederung;
    } cases[] = {
        {"none", [](TJahrgangsdaten&) {}, false, false},
        {"class speaker", [](TJahrgangsdaten& j) { j.SetKlassensprecher(jgkStellvertreter); }, true, false},
        {"branch speaker", [](TJahrgangsdaten& j) { j.SetSchuelersprecher(jssSchuelersprecher); }, false, true},
        {"town council", [](TJahrgangsdaten& j) { j.SetStadtschuelerrat(jssrStellvertreter); }, false, true},
        {"county council", [](TJahrgangsdaten& j) { j.SetKreisschuelerrat(jskrKreisschuelerrat); }, false, true},
        {"state council only", [](TJahrgangsdaten& j) { j.SetLandesschuelerrat(true); }, false, true},
    };
    for (const auto& c : cases) {
        // A fresh record per row: functions would otherwise pile up, and a predicate that
        // overlooks one of them would still answer true because of an earlier row.
        TAktiveJahrgangsdaten jgd;
        c.setze(jgd);
        EXPECT_EQ(jgd.HatGruppenfunktion(), c.gruppe) << c.name;
        EXPECT_EQ(jgd.HatSchulgliederungsfunktion(), c.gliederung) << c.name;
    }
}

TEST_F(JahrgangsdatenTest, TheLastRecordsSkipDeletedOnesAndTheLastExternalSkipsInternalOnes) {
    TSchuelerJahrgangsdatenListe liste;
    // Starts at a value that is neither a valid position nor the "not found" answer, so the check
    // for -1 proves that GetLast writes the index for an empty list too.
    int index = 7;
    EXPECT_EQ(liste.GetLast(index), nullptr);
    EXPECT_EQ(index, -1) << "an empty list";

    // Positions 0 and 2 are external, 1 and 3 internal; the newest record is therefore internal
    // and the newest external one is the one deleted below.
    const bool extern_[] = {true, false, true, false};
    for (bool e : extern_) {
        auto jgd = std::make_unique<TSchuelerJahrgangsdaten>();
        jgd->SetExternal(e);
        jgd->SetObjectState(posClean);
        liste.Add(std::move(jgd));
    }
    // Deleting only marks the record. It keeps its place in the list, so the last record is still
    // found at index 3 and not at 2.
    liste.Items(2)->SetDeleted(true);
    EXPECT_EQ(liste.GetLast(index), liste.Items(3));
    EXPECT_EQ(index, 3);
    // Seen from the end: 3 is internal, 2 is deleted, 1 is internal, which leaves 0.
    EXPECT_EQ(liste.GetLastExternal(index), liste.Items(0)) << "the newer internal one and the deleted external one";
    EXPECT_EQ(index, 0);

    // A list whose records are all deleted has to answer like an empty one: nullptr and -1,
    // although four entries are still in it.
    for (TSchuelerJahrgangsdaten* jgd : liste)
        jgd->SetDeleted(true);
    EXPECT_EQ(liste.GetLast(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(liste.GetLastExternal(index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(JahrgangsdatenTest, CaptionsNameThePupilOfEitherKind) {
    TAktiveJahrgangsdaten aktiv;
    // A record without a pupil is a valid state: both captions must give an empty text and not
    // follow the null pointer.
    aktiv.SetSchueler(nullptr);
    EXPECT_EQ(aktiv.Caption(), "") << "no pupil";
    EXPECT_EQ(aktiv.ShortCaption(), "");
    // The record's own pupil is still there after the pointer was set to nullptr, so it can be put
    // back as the current one.
    aktiv.SetSchueler(aktiv.EigenerSchueler());
    aktiv.GetSchueler()->SetNachname(QStringLiteral("Meier"));
    aktiv.GetSchueler()->SetRufname(QStringLiteral("Tom"));
    // The long caption is the pupil's caption plus a fixed suffix, the short one is the pupil's
    // caption alone. Comparing with Caption() keeps this test independent of how the name is put
    // together.
    EXPECT_EQ(aktiv.Caption(), aktiv.GetSchueler()->Caption() + " - weitere Daten");
    EXPECT_EQ(aktiv.ShortCaption(), aktiv.GetSchueler()->Caption());

    TSchueler schueler;
    schueler.SetNachname(QStringLiteral("Meier"));
    schueler.SetRufname(QStringLiteral("Tom"));
    schueler.SetNamenszusatz(QStringLiteral("jun."));
    // No SetSchueler here: the record gets to know its pupil only by being added to that pupil's
    // list.
    schueler.Jahrgangsdaten()->Add(std::make_unique<TSchuelerJahrgangsdaten>());
    const TSchuelerJahrgangsdaten& eigene = *schueler.Jahrgangsdaten()->Items(0);
    EXPECT_EQ(eigene.GetSchueler(), &schueler) << "the pupil that holds the list";
    // The name suffix "jun." set above does not appear in the short caption.
    EXPECT_EQ(eigene.ShortCaption(), "Meier, Tom");
    // A record in a pupil's list has no group to offer. Asking for one throws instead of returning
    // nullptr, so callers need no null check but must know which kind they hold.
    EXPECT_THROW(eigene.GetGruppe(), Exception);
}

TEST_F(JahrgangsdatenTest, AFlatCopyLeavesTheEnrolmentsAlone) {
    TAktiveJahrgangsdaten quelle;
    // The four identifiers go in by position: the first comes back as FoerderungId, the last as
    // Profil2ID. Different numbers make a swap visible.
    quelle.SetKatalogIds(TOID(300), TOID(500), TOID(7), TOID(8));
    quelle.Belegungen()->Add(std::make_unique<TAktiveBelegung>());
    TAktiveJahrgangsdaten flach;
    // AssignFlat takes over the record's own values, such as the catalogue identifiers, but no
    // child objects; Assign below copies the enrolments as well.
    flach.AssignFlat(quelle);
    EXPECT_EQ(flach.FoerderungId(), TOID(300));
    EXPECT_EQ(flach.Profil2ID(), TOID(8));
    EXPECT_EQ(flach.Belegungen()->Count(), 0);
    TAktiveJahrgangsdaten voll;
    voll.Assign(quelle);
    EXPECT_EQ(voll.Belegungen()->Count(), 1);
}

TEST_F(JahrgangsdatenTest, TheFunctionListCountsOneRepresentativePerTwentyPupils) {
    // The permitted number is the count divided by 20 without remainder, plus 1: 19 gives 0 + 1 =
    // 1, 20 gives 1 + 1 = 2, 39 still gives 2 and 40 gives 3. The rows sit on both sides of these
    // steps.
    const struct {
        int aktuelle;
        int erlaubt;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}};
    for (const auto& c : cases) {
        TJGDListe liste;
        // "All have left" must not be true merely because there is nobody to look at.
        EXPECT_FALSE(liste.SindAlleAbgegangen()) << "an empty list";
        // Two records more than the expected count: index 0 is in level 12 and index 1 gets the
        // status jgdsAbgang below. Neither may count for level 11, so exactly c.aktuelle remain,
        // even for 0.
        for (int i = 0; i < c.aktuelle + 2; ++i) {
            auto jgd = std::make_unique<TJGD>();
            jgd->SetJGDStufe(i == 0 ? 12 : 11);
            jgd->SetObjectState(posClean);
            liste.Add(std::move(jgd));
        }
        liste.Items(1)->SetStatus(jgdsAbgang);
        EXPECT_EQ(liste.GetCountOfJahrgangsstufe(11), c.aktuelle) << c.aktuelle;
        EXPECT_EQ(liste.GetAnzahlVertreterSek2Max(11), c.erlaubt) << c.aktuelle;
    }
}

TEST_F(JahrgangsdatenTest, APromotionTakesThePupilFunctionsTheOptionsName) {
    // voSchuelerfunktionenUebernehmen is the main switch and the other options pick the kinds; the
    // first two rows show that either half alone takes nothing along. The digits in erwartet are
    // the numeric values of the functions in the order given.
    const struct {
        const char* name;
        TVersetzungsOptionen optionen;
        const char* erwartet; // Klassensprecher Schuelersprecher Kreisschuelerrat Stadtschuelerrat Landesschuelerrat
    } cases[] = {
        {"functions without a kind", {voSchuelerfunktionenUebernehmen}, "0 0 0 0 0"},
        {"the kinds without the functions", {voSchuelervertreterGruppe, voSchuelerfunktionAusserhalb}, "0 0 0 0 0"},
        {"group", {voSchuelerfunktionenUebernehmen, voSchuelervertreterGruppe}, "1 0 0 0 0"},
        {"branch", {voSchuelerfunktionenUebernehmen, voSchuelervertreterSchulgliederung}, "0 2 0 0 0"},
        {"outside: county and town, never the state council",
         {voSchuelerfunktionenUebernehmen, voSchuelerfunktionAusserhalb},
         "0 0 1 2 0"},
    };
    TGruppe quellGruppe;
    auto quelle = std::make_unique<TAktiveJahrgangsdaten>();
    // Offices and deputies are mixed so that the digits differ: a 2 in the result proves that the
    // value itself was copied and not just that some function was set.
    quelle->SetKlassensprecher(jgkKlassensprecher);
    quelle->SetSchuelersprecher(jssStellvertreter);
    quelle->SetKreisschuelerrat(jskrKreisschuelerrat);
    quelle->SetStadtschuelerrat(jssrStellvertreter);
    quelle->SetLandesschuelerrat(true);
    quelle->SetLehrmittelBezahlt(true);
    quelle->SetLehrmittelGezahlterBetrag(Currency::FromRaw(125000));
    quelle->GetSchueler()->OID() = TOID(1001);
    // The list takes ownership and leaves quelle empty, so the record is fetched again from the
    // list as q for the calls below.
    quellGruppe.Jahrgangsdaten()->Add(std::move(quelle), false);
    TAktiveJahrgangsdaten& q = *quellGruppe.Jahrgangsdaten()->Items(0);
    for (const auto& c : cases) {
        TGruppe ziel;
        // The new record is handed to the caller and is not yet in the target's list, though it
        // already refers to ziel. Declared after ziel, it is destroyed first and does not outlive
        // the group it points to.
        std::unique_ptr<TAktiveJahrgangsdaten> neu =
            TAktiveJahrgangsdaten::JahrgangsdatenVersetzen(q, ziel, jgdsVersetzung, c.optionen);
        // One string for all five functions shows the whole set at once when a case fails.
        const QString funktionen = QStringLiteral("%1 %2 %3 %4 %5")
                                       .arg(neu->Klassensprecher())
                                       .arg(neu->Schuelersprecher())
                                       .arg(neu->Kreisschuelerrat())
                                       .arg(neu->Stadtschuelerrat())
                                       .arg(int(neu->Landesschuelerrat()));
        EXPECT_EQ(funktionen, c.erwartet) << c.name;
        EXPECT_EQ(neu->ObjectState(), posCreate) << c.name;
        EXPECT_EQ(neu->Status(), jgdsNormal) << c.name;
        EXPECT_EQ(neu->GetGruppe(), &ziel) << c.name << ": owned by the target before it is added";
        EXPECT_EQ(neu->GetSchueler()->OID(), TOID(1001)) << c.name << ": a copy of the pupil";
        EXPECT_NE(neu->GetSchueler(), q.GetSchueler()) << c.name;
        EXPECT_TRUE(neu->LehrmittelBezahlt()) << c.name << ": the loan always comes along";
        EXPECT_EQ(neu->LehrmittelGezahlterBetrag(), Currency::FromRaw(125000)) << c.name;
    }
}

// Source branch 21 with the courses E1 (English, moves with a group change) and M1 (maths, stays); group 211 with a
// rule for art and a record enrolled in E1, M1 and art without course; a fresh target branch with group 311.
TEST_F(JahrgangsdatenTest, EnrolmentsComeAlongAsTheOptionsSay) {
    auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
    for (qint64 fach : {201, 202, 203})
        schule->Faecher()->Add(Gelesen<TFach>(fach, [](TFach&) {}));
    schule->Faecher()->SetObjectState(posClean);
    // AppData takes over the school, so subjects have to be added before this point; schule is
    // empty afterwards.
    AppData().Uebernehmen(std::move(schule));
    // Builds a stored course; wechsel decides whether the course follows a pupil into a new group.
    const auto kurs = [](qint64 oid, const char* name, qint64 fach, bool wechsel) {
        return Gelesen<TKurs>(oid, [&](TKurs& k) {
            k.SetBezeichnung(QString::fromLatin1(name));
            k.SetFachId(TOID(fach));
            k.SetGrWechsel(wechsel);
        });
    };
    auto quelle = Gelesen<TSchulgliederung>(21, [](TSchulgliederung&) {});
    quelle->Kurse()->Add(kurs(301, "E1", 201, true));
    quelle->Kurse()->Add(kurs(302, "M1", 202, false));
    quelle->Kurse()->SetObjectState(posClean);
    // Outside the branch, so that the promotion has no memberships to take along (and no conference to save).
    std::unique_ptr<TGruppe> quellGruppePtr = Gelesen<TGruppe>(211, [](TGruppe&) {});
    TGruppe& quellGruppe = *quellGruppePtr;
    // The rule names the same subject, 203, as the enrolment without course below, but it belongs
    // to the group and is counted separately in regeln.
    quellGruppe.FachVorgaben()->Add(Gelesen<TFachVorgabe>(401, [](TFachVorgabe& v) { v.SetFachId(TOID(203)); }));
    quellGruppe.FachVorgaben()->SetObjectState(posClean);
    quellGruppe.Jahrgangsdaten()->Add(Gelesen<TAktiveJahrgangsdaten>(501, [](TAktiveJahrgangsdaten&) {}), false);
    TAktiveJahrgangsdaten& jgd = *quellGruppe.Jahrgangsdaten()->Items(0);
    // Only the course is set. The expected "201:E1" shows that the subject of such an enrolment
    // comes from its course.
    jgd.Belegungen()->Add(
        Gelesen<TAktiveBelegung>(601, [&](TAktiveBelegung& b) { b.SetKurs(quelle->Kurse()->Items(0)); }));
    jgd.Belegungen()->Add(
        Gelesen<TAktiveBelegung>(602, [&](TAktiveBelegung& b) { b.SetKurs(quelle->Kurse()->Items(1)); }));
    jgd.Belegungen()->Add(Gelesen<TAktiveBelegung>(603, [](TAktiveBelegung& b) { b.SetFachId(TOID(203)); }));
    jgd.Belegungen()->SetObjectState(posClean);

    // Rules of the source group come along only with voBelegungenOhneKursUebernehmen, and adding
    // voFaechervorgabenInNeueGruppeUebernehmen suppresses them: 1 in the first row, 0 in the
    // third. Read that option by its effect here and not by its name.
    const struct {
        const char* name;
        TVersetzungsOptionen optionen;
        const char* belegungen; // subject:course per new enrolment
        int regeln;             // rules of the target group afterwards
    } cases[] = {
        {"without course: only the enrolment without course, and the source group's rules",
         {voBelegungenOhneKursUebernehmen},
         "203:",
         1},
        {"with course: only the course that moves, copied into the target branch",
         {voBelegungenKursUebernehmen},
         "201:E1",
         0},
        {"without course, the rules kept back",
         {voBelegungenOhneKursUebernehmen, voFaechervorgabenInNeueGruppeUebernehmen},
         "203:",
         0},
    };
    for (const auto& c : cases) {
        auto ziel = Gelesen<TSchulgliederung>(31, [](TSchulgliederung&) {});
        ziel->Kurse()->SetObjectState(posClean);
        ziel->Gruppen()->Add(Gelesen<TGruppe>(311, [](TGruppe&) {}));
        TGruppe& zielGruppe = *ziel->Gruppen()->Items(0);
        zielGruppe.FachVorgaben()->SetObjectState(posClean);
        // Two promotions into the same target: the second must find the course and the rule
        // brought by the first, otherwise the counts checked after this loop would be 2.
        for (int pupil = 0; pupil < 2; ++pupil) {
            std::unique_ptr<TAktiveJahrgangsdaten> neu =
                TAktiveJahrgangsdaten::JahrgangsdatenVersetzen(jgd, zielGruppe, jgdsVersetzung, c.optionen);
            QStringList belegungen;
            for (const TBelegung* belegung : *neu->Belegungen()) {
                // The list hands out the base type, while the course is known only to
                // TAktiveBelegung, hence the cast.
                const auto* aktiv = qobject_cast<const TAktiveBelegung*>(belegung);
                // An enrolment without course leaves the part after the colon empty, as in "203:".
                belegungen << belegung->FachId().AsString() + ':' +
                                  (aktiv && aktiv->Kurs() ? aktiv->Kurs()->Bezeichnung() : QString());
                EXPECT_EQ(belegung->ObjectState(), posCreate) << c.name;
                if (aktiv && aktiv->Kurs()) {
                    // The name alone could not tell a copy from the source's E1; the owner proves
                    // that the enrolment points into the target branch.
                    EXPECT_EQ(aktiv->Kurs()->Owner(), ziel->Kurse()) << c.name << ": the target branch's course";
                }
            }
            EXPECT_EQ(belegungen.join(' '), c.belegungen) << c.name;
        }
        EXPECT_EQ(zielGruppe.FachVorgaben()->Count(), c.regeln) << c.name;
        EXPECT_EQ(ziel->Kurse()->Count(), QString(c.belegungen).contains("E1") ? 1 : 0)
            << c.name << ": the second pupil finds the copied course";
    }
    EXPECT_EQ(jgd.Belegungen()->Count(), 3) << "the source keeps its enrolments";
}

// School form 101 with the school's loan rates 33.3333 (level 7) and 20 (level 5); loan kinds 500 (50 %, lends)
// and 501 (does not lend); a group of level 7 in a branch of that form.
TEST_F(JahrgangsdatenTest, TheLoanFeeIsThePercentageOfTheRateOfTheRecordsLevel) {
    auto formen = std::make_unique<TSchulformenListe>();
    formen->Add(Gelesen<TSchulform>(101, [](TSchulform& f) { f.SetKennzahl(3); }));
    formen->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(formen));
    auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
    schule->SchulformVorgaben()->Add(Gelesen<TSchulformVorgaben>(701, [](TSchulformVorgaben& v) {
        v.SetSchulformId(TOID(101));
        // Two different rates let the result reveal which level was used for the fee.
        v.SetLAS7(33.3333);
        v.SetLAS5(20);
    }));
    schule->SchulformVorgaben()->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(schule));
    auto ausleihen = std::make_unique<TLehrmittelausleihenListe>();
    // Only the percentage is set; this kind lends without a call to SetLeihtAus, whereas 501
    // switches lending off.
    ausleihen->Add(Gelesen<TLehrmittelausleihe>(500, [](TLehrmittelausleihe& l) { l.SetProzent(50); }));
    ausleihen->Add(Gelesen<TLehrmittelausleihe>(501, [](TLehrmittelausleihe& l) { l.SetLeihtAus(false); }));
    ausleihen->SetObjectState(posClean);
    AppData().Uebernehmen(std::move(ausleihen));

    auto gliederung = Gelesen<TSchulgliederung>(12, [](TSchulgliederung& g) { g.SetSchulformId(TOID(101)); });
    // The group has to sit in the branch: the record reaches its school form, and with it the
    // rates, by way of the group and the branch.
    gliederung->Gruppen()->Add(Gelesen<TGruppe>(13, [](TGruppe& g) { g.SetJahrgangsstufe(7); }));
    TGruppe& gruppe = *gliederung->Gruppen()->Items(0);
    gruppe.Jahrgangsdaten()->Add(Gelesen<TAktiveJahrgangsdaten>(14, [](TAktiveJahrgangsdaten&) {}), false);
    TAktiveJahrgangsdaten& jgd = *gruppe.Jahrgangsdaten()->Items(0);
    // The own level 5 differs from the group's 7 and takes effect only while the group is marked
    // as a combined class.
    jgd.SetJahrgangsstufeKombi(5);

    // First row: 33.3333 * 50 % = 16.66665, which ends at 16.6666 and not 16.6667, raw 166666.
    // Second row: 20 * 50 % = 10, raw 100000. The other rows show that a missing loan kind or
    // preset gives a fee of 0 and no exception.
    const struct {
        const char* name;
        qint64 ausleihe;
        bool kombi;
        qint64 schulform;
        qint64 erwartet; // ten-thousandths
    } cases[] = {
        {"the group's level: 50 % of 33.3333, rounded to four decimals", 500, false, 101, 166666},
        {"a combined class: the record's own level", 500, true, 101, 100000},
        {"a kind that does not lend", 501, false, 101, 0},
        {"no kind", 0, false, 101, 0},
        {"no preset for the branch's school form", 500, false, 102, 0},
    };
    for (const auto& c : cases) {
        // The loan kind is the second identifier; 0 in the table stands for a null identifier.
        // Record, group and branch are shared by the cases, so all three inputs are set again in
        // every round.
        jgd.SetKatalogIds(TOID(), c.ausleihe ? TOID(c.ausleihe) : TOID(), TOID(), TOID());
        gruppe.SetKombiklasse(c.kombi);
        gliederung->SetSchulformId(TOID(c.schulform));
        EXPECT_EQ(jgd.GetLehrmittelausleiheZuZahlen(), Currency::FromRaw(c.erwartet)) << c.name;
    }
    // The last case left form 102 in the branch, so 101 has to be restored before the lookup.
    gliederung->SetSchulformId(TOID(101));
    EXPECT_EQ(jgd.GetSchulform(), AppData().FindSchulform(TOID(101)));
    EXPECT_EQ(jgd.GetJahrgangsstufe(), 7);
    // Without a group the two questions differ: the level throws, whereas the fee quietly comes
    // out as zero.
    TAktiveJahrgangsdaten ohneGruppe;
    EXPECT_THROW(ohneGruppe.GetJahrgangsstufe(), Exception) << "Die Gruppe der Jahrgangsdaten ist nil.";
    EXPECT_EQ(ohneGruppe.GetLehrmittelausleiheZuZahlen(), Currency());
}

} // namespace
} // namespace verko::test
