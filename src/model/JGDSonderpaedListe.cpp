/*
 * Keeps one entry per kind by moving existing entries between object states instead of adding or
 * removing them. Both AddSonderpaed and DeleteSonderpaed search with deleted entries included,
 * since those are the ones to revive or leave alone.
 */
#include "model/JGDSonderpaedListe.h"

#include "model/Sonderpaed.h"

TJGDSonderpaedListe::TJGDSonderpaedListe() = default;

TJGDSonderpaedListe::~TJGDSonderpaedListe() = default;

TJGDSonderpaed* TJGDSonderpaedListe::FindSonderpaed(const TSonderpaed* sonderpaed, bool beachteDeleted) const {
    if (!sonderpaed)
        return nullptr;
    for (TJGDSonderpaed* eintrag : *this) {
        const TSonderpaed* art = eintrag->Sonderpaed();
        // Kinds are compared by identifier, so a different object for the same kind still matches.
        if (!art || art->OID() != sonderpaed->OID())
            continue;
        if (!beachteDeleted && eintrag->ObjectState() == posDeleted)
            return nullptr;
        return eintrag;
    }
    return nullptr;
}

void TJGDSonderpaedListe::AddSonderpaed(TSonderpaed* sonderpaed) {
    TJGDSonderpaed* eintrag = FindSonderpaed(sonderpaed, true);
    if (!eintrag) {
        auto neu = TtiObject::CreateNew<TJGDSonderpaed>(Owner());
        neu->SetSonderpaed(sonderpaed);
        Add(std::move(neu));
        return;
    }
    // posDelete means the stored row still exists, so nothing needs saving; after posDeleted there
    // is no row, and it has to be inserted.
    if (eintrag->ObjectState() == posDelete)
        eintrag->SetObjectState(posClean);
    else if (eintrag->ObjectState() == posDeleted)
        eintrag->SetObjectState(posCreate);
}

void TJGDSonderpaedListe::DeleteSonderpaed(const TSonderpaed* sonderpaed) {
    TJGDSonderpaed* eintrag = FindSonderpaed(sonderpaed, true);
    if (!eintrag)
        return;
    // An entry in posCreate has no row to remove, so it skips posDelete. Entries already in
    // posDelete or posDeleted stay unchanged.
    if (eintrag->ObjectState() == posUpdate || eintrag->ObjectState() == posClean)
        eintrag->SetObjectState(posDelete);
    else if (eintrag->ObjectState() == posCreate)
        eintrag->SetObjectState(posDeleted);
}
