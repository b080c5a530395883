#include "model/SchuelerJahrgangsdatenListe.h"

TSchuelerJahrgangsdatenListe::TSchuelerJahrgangsdatenListe() = default;

TSchuelerJahrgangsdatenListe::~TSchuelerJahrgangsdatenListe() = default;

TSchuelerJahrgangsdaten* TSchuelerJahrgangsdatenListe::GetLast() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (!Items(i)->Deleted())
            return Items(i);
    return nullptr;
}
