/*
 * Implements a loan kind whose setters mark the object dirty on every call, even when the value
 * stays the same.
 */
#include "model/Lehrmittelausleihe.h"

#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"

TLehrmittelausleihe::TLehrmittelausleihe() = default;

TLehrmittelausleihe::~TLehrmittelausleihe() = default;

void TLehrmittelausleihe::SetProzent(double value) {
    FProzent = value;
    SetDirty(true);
}

void TLehrmittelausleihe::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TLehrmittelausleihe::SetLeihtAus(bool value) {
    FLeihtAus = value;
    SetDirty(true);
}

bool TLehrmittelausleihe::IsEmpty() const {
    // All three conditions must hold: a blank designation with 50 per cent already counts as an
    // entry with content.
    return FBezeichnung.trimmed().isEmpty() && FProzent == 100 && FLeihtAus;
}

bool TLehrmittelausleihe::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Lehrmittelausleihe"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}
