#include "model/Fach.h"

TFach::TFach() = default;

TFach::~TFach() = default;

void TFach::SetKategorie(TFachKategorie value) {
    FKategorie = value;
    SetDirty(true);
}

void TFach::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TFach::SetAusgewaehlt(bool value) {
    FAusgewaehlt = value;
    SetDirty(true);
}
