/*
 * Holds the two texts of a right and validates them; both setters mark the object dirty even when
 * the text is unchanged.
 */
#include "model/Recht.h"

#include "model/TextLaengen.h"

tRecht::tRecht() = default;

tRecht::~tRecht() = default;

void tRecht::SetBezeichnung(const QString& value) {
    fBezeichnung = value;
    SetDirty(true);
}

void tRecht::SetBeschreibung(const QString& value) {
    fBeschreibung = value;
    SetDirty(true);
}

bool tRecht::IsEmpty() const {
    return fBezeichnung.trimmed().isEmpty();
}

bool tRecht::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    // The base's result is not used: what it adds to errors counts through the final IsEmpty. The
    // text lengths are checked for deleted rights too.
    TBaseBenutzer::IsValid(errors);
    if (!Deleted() && IsEmpty())
        errors.AddError(QStringLiteral("Bezeichnung"), QStringLiteral("Recht: Es wurde keine Bezeichnung definiert."));
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Recht"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}
