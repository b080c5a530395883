#include "model/Gruppe.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"

TGruppe::TGruppe() : FJahrgangsdaten(MakeOwned<TAktiveJahrgangsdatenListe>()) {}

TGruppe::~TGruppe() = default;

void TGruppe::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TGruppe::SetJahrgangsstufe(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

void TGruppe::SetKlassenverbandart(TKlassenverbandArt value) {
    FKlassenverbandart = value;
    SetDirty(true);
}

TSchulgliederung* TGruppe::GetSchulgliederung() const {
    return qobject_cast<TSchulgliederung*>(GetParent(*this));
}
