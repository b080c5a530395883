/*
 * Keeps the text of a catalogue entry, checks it, and hands reading and saving to the catalogue's
 * own visitor groups. Setting the text marks the entry dirty even when the value is unchanged.
 */
#include "model/Bezeichnung.h"

#include "model/TextLaengen.h"
#include "opf/OPFManager.h"

TBezeichnung::TBezeichnung() = default;

TBezeichnung::~TBezeichnung() = default;

void TBezeichnung::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

bool TBezeichnung::IsEmpty() const {
    return FBezeichnung.trimmed().isEmpty();
}

bool TBezeichnung::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    TBaseObject::IsValid(errors);
    // An entry marked for deletion may have a blank text; the length check below still applies to
    // it.
    if (!Deleted() && FBezeichnung.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Bezeichnung"),
                        QStringLiteral("Bezeichnung: Es wurde keine Bezeichnung angegeben."));
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Bezeichnung"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}

void TBezeichnung::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBezeichnungTaskRead, *this);
}

void TBezeichnung::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBezeichnungTaskSave, *this);
}
