#include "model/Jahrgangsdaten.h"

#include "model/BelegungenListe.h"

TJahrgangsdaten::TJahrgangsdaten() : FBelegungen(MakeOwned<TBelegungenListe>()) {}

TJahrgangsdaten::~TJahrgangsdaten() = default;

void TJahrgangsdaten::SetKreisschuelerrat(TJGDKreisschuelerrat value) {
    FKreisschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetSchuelersprecher(TJGDSchuelersprecher value) {
    FSchuelersprecher = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetStadtschuelerrat(TJGDStadtschuelerrat value) {
    FStadtschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetLandesschuelerrat(bool value) {
    FLandesschuelerrat = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetStatus(TJahrgangsdatenStatus value) {
    FStatus = value;
    SetDirty(true);
}

void TJahrgangsdaten::SetKlassensprecher(TJGDKlassensprecher value) {
    FKlassensprecher = value;
    SetDirty(true);
}

void TJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    const auto& quelle = static_cast<const TJahrgangsdaten&>(source);
    FJahrgangsstufe = quelle.FJahrgangsstufe;
    FBelegungen->Assign(*quelle.FBelegungen);
}
