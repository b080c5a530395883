#include "model/Schule.h"

TSchule::TSchule() : FSchulformVorgaben(MakeOwned<TSchulformVorgabensListe>()) {}

TSchule::~TSchule() = default;

void TSchule::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    if (auto* other = qobject_cast<const TSchule*>(&source))
        FSchulformVorgaben->Assign(*other->FSchulformVorgaben);
}
