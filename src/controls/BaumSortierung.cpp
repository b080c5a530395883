#include "controls/BaumSortierung.h"

#include "base/NamensOrdnung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Person.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Schueler.h"
#include "model/Schuljahr.h"

#include <deque>
#include <memory>
#include <utility>

namespace {

enum TArt : int { artKeine = 0, artPerson, artGruppe, artGliederung, artSchuljahr };

TBaumSchluessel PersonenSchluessel(const TPerson& person, int sortOrder) {
    TBaumSchluessel key;
    key.Art = artPerson;
    if (sortOrder == psMaedchenZuerst)
        key.Zahl = -int(person.Geschlecht());
    else if (sortOrder == psJungenZuerst)
        key.Zahl = int(person.Geschlecht());
    key.Erster = NamensSchluessel(person.Nachname());
    key.Weitere = {person.Rufname(), person.Vornamen()};
    return key;
}

QString SchulformBezeichnung(const TSchulgliederung& gliederung) {
    const TSchulform* schulform = gliederung.GetSchulform();
    return schulform ? schulform->Bezeichnung() : QString();
}


} // namespace

TBaumSchluessel BaumSchluessel(const TtiObject* object, int sortOrder) {
    TBaumSchluessel key;
    if (!object)
        return key;
    // The kinds of large sibling sets first: year records, then persons.
    if (qobject_cast<const TJahrgangsdaten*>(object)) {
        // A year record orders as its pupil among other year records only; one without a pupil (the pupil's own
        // records publish none) keeps its place.
        const auto* aktive = qobject_cast<const TAktiveJahrgangsdaten*>(object);
        if (const TPerson* schueler = aktive ? aktive->GetSchueler() : nullptr) {
            key = PersonenSchluessel(*schueler, sortOrder);
            key.Art = -artPerson;
        }
        return key;
    }
    if (const auto* person = qobject_cast<const TPerson*>(object))
        return PersonenSchluessel(*person, sortOrder);
    if (const auto* gruppe = qobject_cast<const TGruppe*>(object)) {
        key.Art = artGruppe;
        key.Zahl = gruppe->Jahrgangsstufe();
        key.Erster = NamensSchluessel(gruppe->Caption());
    } else if (const auto* gliederung = qobject_cast<const TSchulgliederung*>(object)) {
        key.Art = artGliederung;
        key.Erster = NamensSchluessel(gliederung->Caption());
        key.Weitere[0] = SchulformBezeichnung(*gliederung);
    } else if (const auto* jahr = qobject_cast<const TSchuljahr*>(object)) {
        key.Art = artSchuljahr;
        key.Zahl = jahr->GetSchuljahr();
    }
    return key;
}

int BaumSchluesselVergleich(const TBaumSchluessel& a, const TBaumSchluessel& b) {
    if (a.Art == artKeine || a.Art != b.Art)
        return 0;
    if (a.Zahl != b.Zahl)
        return a.Zahl < b.Zahl ? -1 : 1;
    if (a.Erster && b.Erster)
        if (const int result = NamensVergleich(*a.Erster, *b.Erster); result != 0)
            return result;
    for (std::size_t i = 0; i < a.Weitere.size(); ++i)
        if (const int result = NamensVergleich(a.Weitere[i], b.Weitere[i]); result != 0)
            return result;
    return 0;
}

int BaumVergleich(const TtiObject* a, const TtiObject* b, int sortOrder) {
    return BaumSchluesselVergleich(BaumSchluessel(a, sortOrder), BaumSchluessel(b, sortOrder));
}

TObjectTreeModel::TCompareNodes BaumSortierung(int sortOrder) {
    // Keyed by the node's creation index among its siblings, with the node kept to tell another parent's node
    // that shares the index; a deque keeps the keys in place while it grows.
    auto keys = std::make_shared<std::deque<std::pair<TObjectTreeNode*, TBaumSchluessel>>>();
    const auto keyOf = [keys, sortOrder](TObjectTreeNode* node) -> const TBaumSchluessel& {
        const auto index = std::size_t(node->Index());
        if (index >= keys->size())
            keys->resize(index + 1);
        auto& [owner, key] = (*keys)[index];
        if (owner != node) {
            owner = node;
            key = BaumSchluessel(node->Object(), sortOrder);
        }
        return key;
    };
    return [keyOf, sortOrder](TObjectTreeNode* a, TObjectTreeNode* b) {
        if (a != b && a->Index() == b->Index()) // nodes of two parents: one slot cannot hold both
            return BaumVergleich(a->Object(), b->Object(), sortOrder);
        const TBaumSchluessel& keyA = keyOf(a);
        return BaumSchluesselVergleich(keyA, keyOf(b));
    };
}
