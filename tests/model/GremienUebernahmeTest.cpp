// Take-over of school-board memberships at promotion: into another branch the pupil's and the guardian's
// memberships come as new ones naming the new group; within the branch the pupil's membership just names the new
// group and the guardian's is not doubled; without the committee options nothing comes; a membership without
// member stops the take-over.
#include "CatalogueTestSupport.h"
#include "base/Exception.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/Lehrer.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Offers builders instead of shared members. A take-over changes the lists it works on, so each
// case makes its own branches, record and pupil.
class GremienUebernahmeTest : public AppDataTest {
protected:
    OpfTestDatabase FOpf;

    // The caller owns the branch and must keep it alive as long as it uses pointers to groups or
    // records inside it. Both lists are marked clean so that they count as read.
    static std::unique_ptr<TSchulgliederung> Gliederung(qint64 id) {
        auto gliederung = Gelesen<TSchulgliederung>(id, [](TSchulgliederung&) {});
        gliederung->Gruppen()->SetObjectState(posClean);
        gliederung->GetSchulvorstandteilnahmen()->SetObjectState(posClean);
        return gliederung;
    }
    // Hands back a pointer the caller does not own, since the group passes into the list of its
    // branch.
    static TGruppe* NeueGruppe(TSchulgliederung& gliederung, qint64 id) {
        auto gruppe = Gelesen<TGruppe>(id, [](TGruppe&) {});
        TGruppe* result = gruppe.get();
        static_cast<TtiObjectList*>(gliederung.Gruppen())->Add(std::unique_ptr<TtiObject>(std::move(gruppe)));
        return result;
    }
    // The record is the way to the target: the take-over is given no target branch, so it has to
    // get from this record to its group and from there to the branch.
    static TAktiveJahrgangsdaten* NeuerDatensatz(TGruppe& gruppe) {
        auto jgd = Gelesen<TAktiveJahrgangsdaten>(802, [](TAktiveJahrgangsdaten&) {});
        TAktiveJahrgangsdaten* result = jgd.get();
        static_cast<TtiObjectList*>(gruppe.Jahrgangsdaten())->Add(std::unique_ptr<TtiObject>(std::move(jgd)));
        return result;
    }
    template <class T> static std::unique_ptr<T> Person(qint64 id) {
        return Gelesen<T>(id, [](T&) {});
    }
    // The pupil and the guardian came through group 621, the teacher through none.
    static void Vorstand(TSchulvorstandTeilnahmenListe& liste) {
        // A group with nothing but an identifier is enough, as the identifier is what Mitglieder
        // prints.
        TGruppe herkunft;
        herkunft.OID().SetAsInteger(621);
        herkunft.SetObjectState(posClean);
        liste.Add(Gelesen<TSchulvorstandTeilnahme>(3001, [&](TSchulvorstandTeilnahme& t) {
            t.SetPerson(Person<TSchueler>(1001));
            t.SetGruppeID(&herkunft);
        }));
        liste.Add(Gelesen<TSchulvorstandTeilnahme>(3002, [&](TSchulvorstandTeilnahme& t) {
            t.SetPerson(Person<TVerantwortlicher>(201));
            t.SetGruppeID(&herkunft);
        }));
        // No group is set, so the middle part of its text stays empty: 11::posClean.
        liste.Add(Gelesen<TSchulvorstandTeilnahme>(
            3003, [](TSchulvorstandTeilnahme& t) { t.SetPerson(Person<TLehrer>(11)); }));
    }
    // The link to guardian 201 is what makes that guardian's membership part of this pupil's
    // take-over. The teacher has no such link and is expected to stay behind.
    static std::unique_ptr<TSchueler> Schueler() {
        auto schueler = Person<TSchueler>(1001);
        schueler->Verantwortliche()->SetObjectState(posClean);
        schueler->Verantwortliche()->Add(Gelesen<TSchuelerVerantwortlicher>(
            901, [](TSchuelerVerantwortlicher& l) { l.SetVerantwortlicher(Person<TVerantwortlicher>(201)); }));
        return schueler;
    }
    // "person:group:state" of each membership, in list order.
    static QString Mitglieder(const TSchulvorstandTeilnahmenListe& liste) {
        QStringList text;
        // GruppeID() is dereferenced for each membership, so it has to return an object even where
        // no group was set; the identifier then prints as empty text.
        for (const TSchulvorstandTeilnahme* t : liste)
            text << QStringLiteral("%1:%2:%3")
                        .arg(t->Person()->OID().AsString(), t->GruppeID()->OID().AsString(),
                             ObjectStateAsString(t->ObjectState()));
        return text.join(' ');
    }
};

TEST_F(GremienUebernahmeTest, SchoolBoardMembershipsFollowTheOptions) {
    // Pupils and guardians each have a pair of options, one for functions in general and one for
    // committees. The case without committee options shows that the general one alone brings
    // nothing.
    const TVersetzungsOptionen beide{voSchuelerfunktionenUebernehmen, voSchuelerGremien,
                                     voVerantwortlichenfunktionenUebernehmen, voVerantwortlichenGremien};
    // The target option has to go together with gleicherZweig in the table below, which decides
    // whether the new group really lies in the old branch.
    const TVersetzungsOptionen beideImZweig{voSchuelerfunktionenUebernehmen, voSchuelerGremien,
                                            voVerantwortlichenfunktionenUebernehmen, voVerantwortlichenGremien,
                                            voZielGleicheSchulgliederung};
    // The texts describe both lists after the take-over. Into another branch the old list stays as
    // it was and the new one receives copies with group 631 in state posCreate. Within the branch
    // both texts are equal because source and target are the same list: the pupil's entry changes
    // from 621 to 631 and becomes posUpdate, the guardian's stays clean at 621.
    const struct {
        const char* name;
        bool gleicherZweig;
        TVersetzungsOptionen optionen;
        const char* quelle;
        const char* ziel;
    } cases[] = {
        {"into another branch", false, beide, "1001:621:posClean 201:621:posClean 11::posClean",
         "1001:631:posCreate 201:631:posCreate"},
        {"pupil only",
         false,
         {voSchuelerfunktionenUebernehmen, voSchuelerGremien},
         "1001:621:posClean 201:621:posClean 11::posClean",
         "1001:631:posCreate"},
        {"within the branch", true, beideImZweig, "1001:631:posUpdate 201:621:posClean 11::posClean",
         "1001:631:posUpdate 201:621:posClean 11::posClean"},
        {"without committee options",
         false,
         {voSchuelerfunktionenUebernehmen},
         "1001:621:posClean 201:621:posClean 11::posClean",
         ""},
    };
    for (const auto& c : cases) {
        auto quelle = Gliederung(611);
        // Has to come before the take-over and goes only into the old branch, so a membership
        // found in the other branch was brought there by the take-over.
        Vorstand(*quelle->GetSchulvorstandteilnahmen());
        auto anderer = Gliederung(612);
        // The second branch is built in any case and simply stays unused when the pupil remains in
        // the branch.
        TSchulgliederung& zielZweig = c.gleicherZweig ? *quelle : *anderer;
        TAktiveJahrgangsdaten* neu = NeuerDatensatz(*NeueGruppe(zielZweig, 631));
        auto schueler = Schueler();
        // A temporary is enough, because the results lie in the lists of the branches and not in
        // the object that does the work.
        TJahrgangsdatenGremien(*neu, *schueler)
            .SchulvorstandteilnahmenUebernehmen(*quelle->GetSchulvorstandteilnahmen(), c.optionen);
        // The old list is checked as well, since a take-over into another branch must neither move
        // nor change what it copies.
        EXPECT_EQ(Mitglieder(*quelle->GetSchulvorstandteilnahmen()), c.quelle) << c.name;
        EXPECT_EQ(Mitglieder(*zielZweig.GetSchulvorstandteilnahmen()), c.ziel) << c.name;
    }
}

TEST_F(GremienUebernahmeTest, AMembershipWithoutMemberStopsTheTakeOver) {
    auto quelle = Gliederung(611);
    // The membership is there but names no person, so it cannot be matched to the pupil or the
    // guardian.
    quelle->GetSchulvorstandteilnahmen()->Add(Gelesen<TSchulvorstandTeilnahme>(3004, [](TSchulvorstandTeilnahme&) {}));
    auto ziel = Gliederung(612);
    TAktiveJahrgangsdaten* neu = NeuerDatensatz(*NeueGruppe(*ziel, 631));
    auto schueler = Schueler();
    try {
        // The pupil's committee option alone is enough to reach the membership without a person.
        TJahrgangsdatenGremien(*neu, *schueler)
            .SchulvorstandteilnahmenUebernehmen(*quelle->GetSchulvorstandteilnahmen(), {voSchuelerGremien});
        // Does not leave the test, so the count at the end is still checked.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Ein Teilnehmer wurde aus dem Schulvorstand der Schulgliederung gelöscht.");
    }
    // The exception must not leave a half-made membership behind in the target list.
    EXPECT_EQ(ziel->GetSchulvorstandteilnahmen()->Count(), 0);
}

} // namespace
} // namespace verko::test
