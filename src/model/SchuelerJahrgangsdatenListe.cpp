/*
 * Both searches walk the list backwards by position and return the first record that passes their
 * test; the overloads without a parameter run the same search and drop the position.
 */
#include "model/SchuelerJahrgangsdatenListe.h"

TSchuelerJahrgangsdatenListe::TSchuelerJahrgangsdatenListe() = default;

TSchuelerJahrgangsdatenListe::~TSchuelerJahrgangsdatenListe() = default;

TSchuelerJahrgangsdaten* TSchuelerJahrgangsdatenListe::GetLast(int& index) const {
    // The caller's variable is the loop counter itself, so it stops on the hit's position and runs
    // down to -1 on an empty or wholly deleted list.
    for (index = Count() - 1; index >= 0; --index)
        if (!Items(index)->Deleted())
            return Items(index);
    return nullptr;
}

TSchuelerJahrgangsdaten* TSchuelerJahrgangsdatenListe::GetLast() const {
    int index = -1;
    return GetLast(index);
}

TSchuelerJahrgangsdaten* TSchuelerJahrgangsdatenListe::GetLastExternal(int& index) const {
    for (index = Count() - 1; index >= 0; --index)
        if (!Items(index)->Deleted() && Items(index)->External())
            return Items(index);
    return nullptr;
}

TSchuelerJahrgangsdaten* TSchuelerJahrgangsdatenListe::GetLastExternal() const {
    int index = -1;
    return GetLastExternal(index);
}
