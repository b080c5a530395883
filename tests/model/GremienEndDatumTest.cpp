// End dates at promotion: which memberships of the old group and branch a pupil's record ends under each option
// set. The pupil, a guardian of the pupil and a teacher sit in every committee, the guardian and another guardian
// in both parent bodies; a membership that ended before the record did keeps its date.
#include "CatalogueTestSupport.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Lehrer.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The end date of the record, with one date on either side of it. A membership that runs until
// July is cut back to 31 January, while one that ended on 20 December keeps its earlier date.
const TDateTime cEnde = TDateTime::EncodeDate(2025, 1, 31);
const TDateTime cSpaeter = TDateTime::EncodeDate(2025, 7, 31);
const TDateTime cFrueher = TDateTime::EncodeDate(2024, 12, 20);

// Builds one branch with one group, one record and filled committee lists. The test method reuses
// these objects for each of its cases and therefore puts the dates back itself.
class GremienEndDatumTest : public AppDataTest {
protected:
    // Declared before the objects below, so it exists before they are built and is destroyed after
    // them.
    OpfTestDatabase FOpf;

    GremienEndDatumTest() {
        FGliederung = Gelesen<TSchulgliederung>(611, [](TSchulgliederung&) {});
        // A list in state posClean counts as read, so a walk over it meets just the objects added
        // here.
        for (TtiObject* liste : std::initializer_list<TtiObject*>{
                 FGliederung->Gruppen(), FGliederung->Elternschaften(), FGliederung->GetFachkonferenzteilnahmen(),
                 FGliederung->GetGesamtkonferenzteilnahmen(), FGliederung->GetSchulvorstandteilnahmen()})
            liste->SetObjectState(posClean);
        auto gruppe = Gelesen<TGruppe>(621, [](TGruppe&) {});
        gruppe->Elternschaften()->SetObjectState(posClean);
        gruppe->Klassenkonferenzteilnahmen()->SetObjectState(posClean);
        gruppe->Jahrgangsdaten()->SetObjectState(posClean);
        // Taken before the group moves into the list of its branch; afterwards the unique_ptr is
        // empty and the list owns the group.
        FGruppe = gruppe.get();
        // The cast selects the Add of the base class, which takes a pointer to TtiObject.
        static_cast<TtiObjectList*>(FGliederung->Gruppen())->Add(std::unique_ptr<TtiObject>(std::move(gruppe)));
        // The end date set here is the one that the memberships are expected to receive.
        auto jgd = Gelesen<TAktiveJahrgangsdaten>(801, [](TAktiveJahrgangsdaten& j) { j.SetEndDatum(cEnde); });
        FJahrgangsdaten = jgd.get();
        static_cast<TtiObjectList*>(FGruppe->Jahrgangsdaten())->Add(std::unique_ptr<TtiObject>(std::move(jgd)));

        FSchueler = Gelesen<TSchueler>(1001, [](TSchueler&) {});
        FSchueler->Verantwortliche()->SetObjectState(posClean);
        // The link holds a guardian object of its own with identifier 201, and the committees
        // below get other objects with the same identifier. Pupil and committee member can thus be
        // matched by identifier only, not by address.
        FSchueler->Verantwortliche()->Add(Gelesen<TSchuelerVerantwortlicher>(
            901, [](TSchuelerVerantwortlicher& l) { l.SetVerantwortlicher(Person<TVerantwortlicher>(201)); }));
        // A link without guardian is skipped.
        FSchueler->Verantwortliche()->Add(Gelesen<TSchuelerVerantwortlicher>(902, [](TSchuelerVerantwortlicher&) {}));

        // Guardian 201 belongs to the pupil and 202 does not. In both parent bodies the second
        // entry must therefore stay open whatever the options are.
        Elternschaft<TGruppenelternschaft>(*FGruppe->Elternschaften(), 201);
        Elternschaft<TGruppenelternschaft>(*FGruppe->Elternschaften(), 202);
        Elternschaft<TSchulelternschaft>(*FGliederung->Elternschaften(), 201);
        Elternschaft<TSchulelternschaft>(*FGliederung->Elternschaften(), 202);
        // The date passed is the one the guardian's membership already has. Only the school board
        // gets the earlier one, which must not be moved back to January.
        Mitglieder<TKlassenkonferenzTeilnahme>(*FGruppe->Klassenkonferenzteilnahmen(), cSpaeter);
        Mitglieder<TSchulvorstandTeilnahme>(*FGliederung->GetSchulvorstandteilnahmen(), cFrueher);
        Mitglieder<TGesamtkonferenzTeilnahme>(*FGliederung->GetGesamtkonferenzteilnahmen(), cSpaeter);
        Mitglieder<TFachkonferenzteilnahme>(*FGliederung->GetFachkonferenzteilnahmen(), cSpaeter);
    }

    template <class T> static std::unique_ptr<T> Person(qint64 id) {
        return Gelesen<T>(id, [](T&) {});
    }
    // The membership's identifier is the guardian's plus 1000, so 201 gives 1201. This keeps
    // parent bodies apart from the committee identifiers 3001 to 3003.
    template <class T, class TListe> static void Elternschaft(TListe& liste, qint64 verantwortlicher) {
        liste.Add(Gelesen<T>(verantwortlicher + 1000,
                             [&](T& e) { e.SetVerantwortlicher(Person<TVerantwortlicher>(verantwortlicher)); }));
    }
    // The pupil (open), the guardian (until the given date) and a teacher (open).
    template <class T, class TListe> static void Mitglieder(TListe& liste, TDateTime bisVerantwortlicher) {
        liste.Add(Gelesen<T>(3001, [](T& t) { t.SetPerson(Person<TSchueler>(1001)); }));
        // The number 3002 marks the guardian's membership in each committee; the test method looks
        // for it when it puts the dates back.
        liste.Add(Gelesen<T>(3002, [&](T& t) {
            t.SetPerson(Person<TVerantwortlicher>(201));
            t.SetBis(bisVerantwortlicher);
        }));
        liste.Add(Gelesen<T>(3003, [](T& t) { t.SetPerson(Person<TLehrer>(11)); }));
    }
    // Each end as E (the record's end date), 0 (open) or the date it had (S later, F earlier).
    static QString Enden(const TtiObjectList& liste) {
        QString text;
        for (const TtiObject* item : liste) {
            // Read as a Qt property, because the lists hold different membership types and are
            // walked here as plain TtiObject. A membership without end date yields an empty date.
            const QVariant bis = item->property("Bis");
            const TDateTime wert = bis.value<TDateTime>();
            // F is what remains after the other comparisons. A school board with the pupil ended,
            // the guardian at December and the teacher open reads EF0.
            text += wert.IsEmpty() ? '0' : wert == cEnde ? 'E' : wert == cSpaeter ? 'S' : 'F';
        }
        return text;
    }
    // Joins the six lists in a fixed order on which the expected texts depend; a change here has
    // to be made in each of them.
    QString AlleEnden() const {
        return QStringList({Enden(*FGruppe->Elternschaften()), Enden(*FGruppe->Klassenkonferenzteilnahmen()),
                            Enden(*FGliederung->Elternschaften()), Enden(*FGliederung->GetSchulvorstandteilnahmen()),
                            Enden(*FGliederung->GetGesamtkonferenzteilnahmen()),
                            Enden(*FGliederung->GetFachkonferenzteilnahmen())})
            .join('|');
    }

    std::unique_ptr<TSchulgliederung> FGliederung;
    // Not owned: the group belongs to FGliederung and the record below belongs to the group, so
    // both pointers last as long as the branch.
    TGruppe* FGruppe = nullptr;
    TAktiveJahrgangsdaten* FJahrgangsdaten = nullptr;
    std::unique_ptr<TSchueler> FSchueler;
};

TEST_F(GremienEndDatumTest, EndDatesFollowTheOptionSet) {
    // Group body, class conference, branch council, school board, overall conference, subject conferences.
    const QString unveraendert = "00|0S0|00|0F0|0S0|0S0";
    // Leaving the branch ends the memberships in all six lists. Within the branch only the first
    // two end, because the other four hang on the branch, which the pupil does not leave. For the
    // next school year or the same group nothing ends although the option is set.
    const struct {
        const char* name;
        TVersetzungsOptionen optionen;
        QString enden;
    } cases[] = {
        {"without the option", {voZielGleichesSchuljahr}, unveraendert},
        {"into another branch", {voEndDatumBeiGremienSetzen, voZielGleichesSchuljahr}, "E0|EE0|E0|EF0|EE0|EE0"},
        {"within the branch", {voEndDatumBeiGremienSetzen, voZielGleicheSchulgliederung}, "E0|EE0|00|0F0|0S0|0S0"},
        {"into the next school year", {voEndDatumBeiGremienSetzen, voZielNaechstesSchuljahr}, unveraendert},
        {"staying in the group", {voEndDatumBeiGremienSetzen, voZielGleicheGruppe}, unveraendert},
    };
    for (const auto& c : cases) {
        // Every case starts from the fixture's dates.
        for (TtiObjectList* liste : std::initializer_list<TtiObjectList*>{
                 FGruppe->Elternschaften(), FGruppe->Klassenkonferenzteilnahmen(), FGliederung->Elternschaften(),
                 FGliederung->GetSchulvorstandteilnahmen(), FGliederung->GetGesamtkonferenzteilnahmen(),
                 FGliederung->GetFachkonferenzteilnahmen()})
            for (TtiObject* item : *liste) {
                // Parent bodies have no guardian membership with a prior date; their entries start
                // open.
                const bool verantwortlicherImGremium =
                    item->OID() == TOID(3002) && !qobject_cast<TElternschaftenListe*>(liste);
                // Repeats the dates of the constructor: open for pupil and teacher, December for
                // the guardian on the school board and July for the guardian in the other
                // committees.
                const TDateTime bis = !verantwortlicherImGremium                           ? TDateTime()
                                      : liste == FGliederung->GetSchulvorstandteilnahmen() ? cFrueher
                                                                                           : cSpaeter;
                item->setProperty("Bis", QVariant::fromValue(bis));
            }
        // Receives only the record and the pupil; group, branch and end date are reached through
        // the record.
        TJahrgangsdatenGremien gremien(*FJahrgangsdaten, *FSchueler);
        // Each call deals with one committee. All six run in each case with the same options, so a
        // committee that should stay untouched is shown to do so.
        gremien.GruppenelternschaftenEndDatumSetzen(c.optionen);
        gremien.KlassenkonferenzEndDatumSetzen(c.optionen);
        gremien.SchulelternschaftenEndDatumSetzen(c.optionen);
        gremien.SchulvorstandEndDatumSetzen(c.optionen);
        gremien.GesamtkonferenzEndDatumSetzen(c.optionen);
        gremien.FachkonferenzenEndDatumSetzen(c.optionen);
        EXPECT_EQ(AlleEnden(), c.enden) << c.name;
    }
}

} // namespace
} // namespace verko::test
