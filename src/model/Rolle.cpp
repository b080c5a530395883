/*
 * Holds a role's designation and validates it; the setter marks the object dirty even when the
 * text is unchanged.
 */
#include "model/Rolle.h"

#include "model/TextLaengen.h"

tRolle::tRolle() = default;

tRolle::~tRolle() = default;

void tRolle::SetBezeichnung(const QString& value) {
    fBezeichnung = value;
    SetDirty(true);
}

bool tRolle::IsEmpty() const {
    return fBezeichnung.trimmed().isEmpty();
}

bool tRolle::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    // The base's findings count through the final errors.IsEmpty(); text lengths are checked for
    // deleted roles too.
    TBaseBenutzer::IsValid(errors);
    if (!Deleted() && IsEmpty())
        errors.AddError(QStringLiteral("Bezeichnung"), QStringLiteral("Rolle: Es wurde keine Bezeichnung definiert."));
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Rolle"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}
