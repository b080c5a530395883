#include "model/Jahrgangsdaten.h"

TJahrgangsdaten::TJahrgangsdaten() = default;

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
