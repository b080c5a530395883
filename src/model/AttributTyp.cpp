/*
 * Holds and checks one attribute definition. Each setter stores its value first and marks the
 * object dirty afterwards. IsValid gathers its findings in the caller's error list instead of
 * stopping at the first one, so a single call can report several.
 */
#include "model/AttributTyp.h"

#include "base/Exception.h"
#include "model/ModelHelpers.h"
#include "model/TextLaengen.h"

TAttributTyp::TAttributTyp() = default;

TAttributTyp::~TAttributTyp() = default;

void TAttributTyp::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TAttributTyp::SetTyp(int value) {
    // Checked before the assignment, so a rejected value changes neither the kind nor the dirty
    // state; values below attString are refused as well.
    if (value < int(attString) || value > int(attFloat))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für einen Attributtypen.").arg(value));
    FTyp = TAttributTypTyp(value);
    SetDirty(true);
}

void TAttributTyp::SetVorgabewert(const QString& value) {
    FVorgabeWert = value;
    SetDirty(true);
}

bool TAttributTyp::IsEmpty() const {
    return FBezeichnung.trimmed().isEmpty() && FVorgabeWert.trimmed().isEmpty() && FTyp == attString;
}

bool TAttributTyp::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    if (!Deleted()) {
        if (FBezeichnung.trimmed().isEmpty())
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Attribut: Es wurde keine Bezeichnung angegeben."));
        const QString ident = ToValidIdentifier(FBezeichnung);
        // Measures the identifier form, not the typed text: with the limit of 53, an identifier of
        // 53 characters passes and one of 55 is reported as 2 too long.
        if (ident.length() > cAttributBezeichnungMaxIdentLaenge)
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Attribut: Die Bezeichnung\r\n\"%1\"\r\nwird in Berichten zu\r\n"
                                           "\"Eigenschaft%2\"\r\n und somit um %3 Zeichen zu lang.")
                                .arg(FBezeichnung, ident)
                                .arg(ident.length() - cAttributBezeichnungMaxIdentLaenge));
    }
    // Outside the block above, so the text lengths are checked for deleted types too.
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Attribut"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}
