#include "model/Schulelternschaft.h"

#include "base/Exception.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"

TSchulelternschaft::TSchulelternschaft() : fGruppeID(std::make_unique<TGruppe>()) {}

TSchulelternschaft::~TSchulelternschaft() = default;

void TSchulelternschaft::SetGruppeID(TGruppe* value) {
    if (!value)
        return;
    std::unique_ptr<TGruppe> kopie = value->Clone();
    // The copy's Owner would be the list the original sits in, which does not hold the copy.
    kopie->SetOwner(nullptr);
    fGruppeID = std::move(kopie);
    fGruppenBezeichnung = value->Bezeichnung();
    SetDirty(true);
}

void TSchulelternschaft::SetGruppeIdFromRow(const TOID& gruppeId) {
    fGruppeID->OID() = gruppeId;
}

TSchulgliederung* TSchulelternschaft::Schulgliederung() const {
    TtiObject* parent = GetParent(*this);
    if (!parent)
        return nullptr;
    auto* schulgliederung = qobject_cast<TSchulgliederung*>(parent);
    if (!schulgliederung)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    return schulgliederung;
}
