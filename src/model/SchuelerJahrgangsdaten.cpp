#include "model/SchuelerJahrgangsdaten.h"

#include "model/ApplicationData.h"
#include "model/Foerderung.h"
#include "model/Lehrmittelausleihe.h"
#include "model/Schulform.h"

TSchuelerJahrgangsdaten::TSchuelerJahrgangsdaten() = default;

TSchuelerJahrgangsdaten::~TSchuelerJahrgangsdaten() = default;

void TSchuelerJahrgangsdaten::SetSchulname(const QString& value) {
    FSchulname = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetGruppenbezeichnung(const QString& value) {
    FGruppenbezeichnung = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetSchulgliederungbezeichnung(const QString& value) {
    FSchulgliederungbezeichnung = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetJahrgangsstufe(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

TSchulform* TSchuelerJahrgangsdaten::Schulform() const {
    try {
        return AppData().FindSchulform(FSchulformId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSchuelerJahrgangsdaten::SetSchulform(TSchulform* value) {
    SetSchulformId(value ? value->OID() : TOID());
}

void TSchuelerJahrgangsdaten::SetSchulformId(const TOID& value) {
    FSchulformId = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TJahrgangsdaten::AssignClassProps(source);
    if (auto* other = qobject_cast<const TSchuelerJahrgangsdaten*>(&source)) {
        FSchulformId = other->FSchulformId;
        FExternal = other->FExternal;
        fJGStufeNull = other->fJGStufeNull;
    }
}
