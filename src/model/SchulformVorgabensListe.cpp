/*
 * Finds a preset by the identifier of its school form and saves the list in two passes, the base
 * list first and then whatever is still dirty.
 */
#include "model/SchulformVorgabensListe.h"

#include "model/Schulform.h"

TSchulformVorgabensListe::TSchulformVorgabensListe() = default;

TSchulformVorgabensListe::~TSchulformVorgabensListe() = default;

TSchulformVorgaben* TSchulformVorgabensListe::FindFromSchulform(const TSchulform* schulform) const {
    // A form without an identifier counts as no form, so it cannot match a preset that has none
    // either.
    if (!schulform || schulform->OID().IsNull())
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->SchulformId() == schulform->OID())
            return Items(i);
    return nullptr;
}

void TSchulformVorgabensListe::Save() {
    TTypedObjectList::Save();
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Dirty())
            Items(i)->Save();
}
