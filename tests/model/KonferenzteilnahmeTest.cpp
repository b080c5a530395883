// Committee memberships in memory: the one-membership rule of each kind, the function's range, the active
// period, removing and finding members, and what a copy of a membership takes along.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/Fach.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/FaecherListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/Schule.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Checks the membership lists of four kinds of committee against teachers created on the spot. The
// fixture first gives AppData a school with two subjects, because a subject conference membership
// carries just the identifier of its subject. Teacher objects are made anew for the calls, so the
// lists have to match persons by identifier and not by address. A refused Add throws
// EPersonBereitsInKonferenz and leaves the list unchanged, while a deleted membership stays in its
// list but no longer counts for the rule or for searches by person.
constexpr qint64 cDeutsch = 201;
constexpr qint64 cMathe = 202;
constexpr qint64 cFachNichtMehrDa = 299; // no longer among the school's subjects

class KonferenzteilnahmeTest : public AppDataTest {
protected:
    // The identifier generator: setters on a new object give it an identifier.
    OpfTestDatabase FOpf;

    // Only German is marked as having a subject conference. Mathematics is left without one on
    // purpose: a later test needs a subject for which nobody can be reported as missing.
    KonferenzteilnahmeTest() {
        auto schule = Gelesen<TSchule>(1, [](TSchule&) {});
        schule->Faecher()->Add(Gelesen<TFach>(cDeutsch, [](TFach& f) {
            f.SetBezeichnung(QStringLiteral("Deutsch"));
            f.SetFachkonferenz(true);
        }));
        schule->Faecher()->Add(
            Gelesen<TFach>(cMathe, [](TFach& f) { f.SetBezeichnung(QStringLiteral("Mathematik")); }));
        schule->Faecher()->SetObjectState(posClean);
        AppData().Uebernehmen(std::move(schule));
    }

    // Two persons are enough: 11 is "Lehr, Lena", any other number gives Bo Brandt. Two calls with
    // the same number yield separate objects with equal identifiers.
    static std::unique_ptr<TLehrer> Lehrer(qint64 id) {
        return Gelesen<TLehrer>(id, [id](TLehrer& l) {
            l.SetNachname(id == 11 ? QStringLiteral("Lehr") : QStringLiteral("Brandt"));
            l.SetRufname(id == 11 ? QStringLiteral("Lena") : QStringLiteral("Bo"));
        });
    }
    // A stored membership of the teacher (and, for a subject conference, of the subject).
    template <class T> static std::unique_ptr<T> Teilnahme(qint64 oid, qint64 lehrer, qint64 fach = 0) {
        return Gelesen<T>(oid, [&](T& t) {
            t.SetPerson(Lehrer(lehrer));
            // Decided at compile time: for the other kinds the call to SetFachId is not compiled
            // at all, and the argument fach has no effect.
            if constexpr (std::is_same_v<T, TFachkonferenzteilnahme>)
                t.SetFachId(TOID(fach));
        });
    }
};

// The rule of every kind: a second membership of the same person is refused with the kind's message and the
// person's caption, unless the first is deleted; a subject conference counts per subject, and a subject that no
// longer resolves never blocks.
TEST_F(KonferenzteilnahmeTest, APersonSitsInACommitteeOnce) {
    // The order must match the array listen below, which is indexed with these values.
    enum Art { Gesamt, Vorstand, Klasse, Fach };
    struct Vorhanden {
        qint64 lehrer;
        qint64 fach;
        bool geloescht;
    };
    // In the board case the person sought is the second entry, so the check must look beyond the
    // first. The last case uses one subject for both memberships and is still accepted, because
    // that subject cannot be resolved.
    const struct Case {
        const char* name;
        Art art;
        std::vector<Vorhanden> vorhanden;
        qint64 lehrer;
        qint64 fach;
        const char* meldung; // empty: added
    } cases[] = {
        {"overall, second time",
         Gesamt,
         {{11, 0, false}},
         11,
         0,
         "Die Person \"Lehr, Lena\" kann der Gesamtkonferenz nicht hinzugefügt werden, weil sie bereits daran "
         "teilnimmt."},
        {"overall, first deleted", Gesamt, {{11, 0, true}}, 11, 0, ""},
        {"overall, another person", Gesamt, {{12, 0, false}}, 11, 0, ""},
        {"board, second time",
         Vorstand,
         {{12, 0, false}, {11, 0, false}},
         11,
         0,
         "Die Person \"Lehr, Lena\" kann dem Schulvorstand nicht hinzugefügt werden, weil sie bereits daran "
         "teilnimmt."},
        {"class conference, second time",
         Klasse,
         {{11, 0, false}},
         11,
         0,
         "Die Person \"Lehr, Lena\" kann der Klassenkonferenz nicht hinzugefügt werden, weil sie bereits daran "
         "teilnimmt."},
        {"class conference, first deleted", Klasse, {{11, 0, true}}, 11, 0, ""},
        {"subject, same subject",
         Fach,
         {{11, cDeutsch, false}},
         11,
         cDeutsch,
         "Die Person \"Lehr, Lena\" kann der Konferenz für das Fach \"Deutsch\" nicht hinzugefügt werden, weil sie "
         "bereits daran teilnimmt."},
        {"subject, other subject", Fach, {{11, cDeutsch, false}}, 11, cMathe, ""},
        {"subject, same subject deleted", Fach, {{11, cDeutsch, true}}, 11, cDeutsch, ""},
        {"subject no longer there", Fach, {{11, cFachNichtMehrDa, false}}, 11, cFachNichtMehrDa, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGesamtkonferenzTeilnahmenListe gesamt;
        TSchulvorstandTeilnahmenListe vorstand;
        TKlassenkonferenzTeilnahmenListe klasse;
        TFachkonferenzteilnahmenListe fach;
        // The common base type serves for Count and Last; Add needs the concrete list with its own
        // membership type, hence the two switches.
        TKonferenzteilnahmenListe* const listen[] = {&gesamt, &vorstand, &klasse, &fach};
        TKonferenzteilnahmenListe* liste = listen[c.art];
        // Existing memberships get 101, 102 and so on, the new one gets 200. A refusal can
        // therefore come only from the person, not from an equal membership identifier.
        qint64 oid = 100;
        for (const Vorhanden& v : c.vorhanden) {
            switch (c.art) {
            case Gesamt:
                gesamt.Add(Teilnahme<TGesamtkonferenzTeilnahme>(++oid, v.lehrer));
                break;
            case Vorstand:
                vorstand.Add(Teilnahme<TSchulvorstandTeilnahme>(++oid, v.lehrer));
                break;
            case Klasse:
                klasse.Add(Teilnahme<TKlassenkonferenzTeilnahme>(++oid, v.lehrer));
                break;
            case Fach:
                fach.Add(Teilnahme<TFachkonferenzteilnahme>(++oid, v.lehrer, v.fach));
                break;
            }
            if (v.geloescht)
                liste->Last()->SetDeleted(true);
        }
        // Counts deleted entries too: in "overall, first deleted" it is 1 before and 2 after the
        // successful Add.
        const int vorher = liste->Count();
        QString meldung;
        QString name;
        try {
            switch (c.art) {
            case Gesamt:
                gesamt.Add(Teilnahme<TGesamtkonferenzTeilnahme>(200, c.lehrer));
                break;
            case Vorstand:
                vorstand.Add(Teilnahme<TSchulvorstandTeilnahme>(200, c.lehrer));
                break;
            case Klasse:
                klasse.Add(Teilnahme<TKlassenkonferenzTeilnahme>(200, c.lehrer));
                break;
            case Fach:
                fach.Add(Teilnahme<TFachkonferenzteilnahme>(200, c.lehrer, c.fach));
                break;
            }
        } catch (const EPersonBereitsInKonferenz& e) {
            meldung = e.Message();
            name = e.PersonName();
        }
        // An Add that returns normally leaves meldung empty, so one comparison covers both the
        // accepted and the refused cases.
        EXPECT_EQ(meldung, QString::fromUtf8(c.meldung));
        EXPECT_EQ(liste->Count(), vorher + (meldung.isEmpty() ? 1 : 0));
        if (!meldung.isEmpty()) {
            EXPECT_EQ(name, "Lehr, Lena");
        }
    }
}

TEST_F(KonferenzteilnahmeTest, FindeAndNimmtTeilIgnoreDeletedMembershipsAndRemovePersonMarksThem) {
    TFachkonferenzteilnahmenListe liste;
    liste.SetObjectState(posClean);
    liste.Add(Teilnahme<TFachkonferenzteilnahme>(101, 11, cDeutsch));
    liste.Add(Teilnahme<TFachkonferenzteilnahme>(102, 11, cMathe));
    // Built without Gelesen and set to posCreate, as this membership is to count as not yet
    // stored; removing it ends differently from the stored ones.
    auto neu = std::make_unique<TFachkonferenzteilnahme>();
    neu->SetPerson(Lehrer(12));
    neu->SetFachId(TOID(cDeutsch));
    neu->SetObjectState(posCreate);
    // The list takes the object over; this pointer remains usable because the list keeps the
    // membership even after it is removed.
    TFachkonferenzteilnahme* neuGehalten = neu.get();
    liste.Add(std::move(neu));
    const auto lena = Lehrer(11);
    const auto bo = Lehrer(12);
    TFach* deutsch = AppData().Schule()->Faecher()->Find(TOID(cDeutsch));
    TFach* mathe = AppData().Schule()->Faecher()->Find(TOID(cMathe));

    EXPECT_EQ(liste.Finde(nullptr), nullptr);
    // Without a subject the first membership that is not deleted wins, here 101; once that is
    // removed, the same call gives 102.
    EXPECT_EQ(liste.Finde(lena.get())->OID(), TOID(101));
    // True needs both: the subject has a conference and the person is not in it. Lena is false
    // here as a member, and becomes true for German after her removal below.
    EXPECT_FALSE(liste.ExistiertUndNimmtNichtTeil(lena.get(), deutsch));
    EXPECT_FALSE(liste.ExistiertUndNimmtNichtTeil(bo.get(), mathe)) << "mathematics has no subject conference";

    // With a subject, only the membership in that subject's conference is removed.
    liste.RemovePerson(*lena, TOID(cDeutsch));
    // Find goes by the membership's identifier and still returns the deleted one, unlike Finde,
    // which goes by person and passes over it.
    EXPECT_EQ(liste.Find(TOID(101))->ObjectState(), posDelete);
    EXPECT_EQ(liste.Find(TOID(102))->ObjectState(), posClean) << "only the subject named";
    EXPECT_EQ(liste.Finde(lena.get())->OID(), TOID(102));
    EXPECT_FALSE(liste.NimmtTeil(lena.get(), deutsch));
    EXPECT_TRUE(liste.ExistiertUndNimmtNichtTeil(lena.get(), deutsch));
    EXPECT_TRUE(liste.NimmtTeil(lena.get(), mathe));

    // Without a subject, the person's membership goes whatever its subject. For a new one the
    // state is posDeleted, not posDelete: no stored row is waiting to be removed.
    liste.RemovePerson(*bo);
    EXPECT_EQ(neuGehalten->ObjectState(), posDeleted) << "a membership never stored is dropped at once";
    EXPECT_FALSE(liste.NimmtTeil(bo.get()));
    EXPECT_EQ(bo->ObjectState(), posClean) << "the members held are copies";
}

TEST_F(KonferenzteilnahmeTest, TheFunctionTakesFourValuesAndTheActivePeriodIncludesItsEnds) {
    TKlassenkonferenzTeilnahme teilnahme;
    teilnahme.SetFunktion(efKeine);
    EXPECT_EQ(teilnahme.Funktion(), efKeine);
    try {
        teilnahme.SetFunktion(5);
        ADD_FAILURE() << "5 accepted";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(),
                  "Der Wert 5 liegt außerhalb des gültigen Bereichs für die Funktion in einer Teilnehmerliste.");
    }
    // The refused value must not have replaced the old one.
    EXPECT_EQ(teilnahme.Funktion(), efKeine);

    const TDateTime heute = TDateTime::EncodeDate(2025, 3, 10);
    // The fraction is the time of day, so half a day after midnight is noon.
    const TDateTime mittag = heute + 0.5;
    // An empty date leaves that side open. The comparison uses the exact moment, not the day: an
    // end at midnight today is already over at noon, while an end at noon still includes noon.
    const struct {
        const char* name;
        TDateTime von;
        TDateTime bis;
        bool aktiv;
    } cases[] = {
        {"open both ways", TDateTime(), TDateTime(), true},
        {"from tomorrow", heute + 1.0, TDateTime(), false},
        {"until yesterday", TDateTime(), heute - 1.0, false},
        {"from today midnight", heute, TDateTime(), true},
        {"until today midnight, at noon", TDateTime(), heute, false},
        {"until noon, at noon", TDateTime(), mittag, true},
    };
    for (const auto& c : cases) {
        // The same membership serves all cases, so both ends are set each time; an empty date
        // clears the one left by the case before.
        teilnahme.SetVon(c.von);
        teilnahme.SetBis(c.bis);
        EXPECT_EQ(teilnahme.Aktiv(mittag), c.aktiv) << c.name;
    }
}

TEST_F(KonferenzteilnahmeTest, ACopyHasItsOwnMemberAndNoGroupUntilOneIsSet) {
    TSchulvorstandTeilnahme original;
    original.SetPerson(Lehrer(11));
    original.SetFunktion(efBeisitzer);
    auto gruppe = Gelesen<TGruppe>(621, [](TGruppe& g) { g.SetBezeichnung(QStringLiteral("5a")); });
    // Takes the group itself, despite the name, and stores a copy of it with the same identifier.
    original.SetGruppeID(gruppe.get());
    EXPECT_NE(original.GruppeID(), gruppe.get()) << "a copy of the group is held";
    EXPECT_EQ(original.GruppeID()->OID(), TOID(621));
    EXPECT_EQ(original.GruppeID()->ObjectState(), posClean);

    std::unique_ptr<TSchulvorstandTeilnahme> kopie = original.Clone();
    ASSERT_NE(kopie->Person(), nullptr);
    EXPECT_NE(kopie->Person(), original.Person());
    EXPECT_EQ(kopie->Person()->OID(), TOID(11));
    // Person() is typed more generally; the copy must still be a teacher and not just the common
    // part of one.
    EXPECT_TRUE(qobject_cast<TLehrer*>(kopie->Person()));
    // The copied person belongs to no list or other owner object.
    EXPECT_EQ(kopie->Person()->Owner(), nullptr);
    EXPECT_EQ(kopie->Funktion(), efBeisitzer);
    // The clone takes over person and function but not the group. GruppeID() still returns an
    // object, only with a null identifier, so test the identifier and not the pointer.
    EXPECT_TRUE(kopie->GruppeID()->OID().IsNull());
    kopie->SetGruppeID(nullptr);
    EXPECT_TRUE(kopie->GruppeID()->OID().IsNull()) << "nothing changes nothing";
}

} // namespace
} // namespace verko::test
