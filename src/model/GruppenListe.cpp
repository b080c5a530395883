#include "model/GruppenListe.h"

TGruppenListe::TGruppenListe() = default;

TGruppenListe::~TGruppenListe() = default;

TGruppe* TGruppenListe::Find(const std::function<void(const TtiObject*, bool&)>& findMethod) const {
    for (TGruppe* gruppe : *this) {
        bool found = false;
        findMethod(gruppe, found);
        if (found)
            return gruppe;
    }
    return nullptr;
}
