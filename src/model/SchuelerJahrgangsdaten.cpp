#include "model/SchuelerJahrgangsdaten.h"

#include "model/ApplicationData.h"
#include "model/Foerderung.h"
#include "model/Lehrmittelausleihe.h"

TSchuelerJahrgangsdaten::TSchuelerJahrgangsdaten() = default;

TSchuelerJahrgangsdaten::~TSchuelerJahrgangsdaten() = default;

TFoerderung* TSchuelerJahrgangsdaten::Foerderung() const {
    try {
        return AppData().FindFoerderung(FFoerderungId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSchuelerJahrgangsdaten::SetFoerderung(TFoerderung* value) {
    if (value)
        FFoerderungId = value->OID();
    else
        FFoerderungId.SetNull();
    SetDirty(true);
}

TLehrmittelausleihe* TSchuelerJahrgangsdaten::Lehrmittelausleihe() const {
    try {
        return AppData().FindLehrmittelausleihe(FLehrmittelausleiheId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSchuelerJahrgangsdaten::SetLehrmittelausleihe(TLehrmittelausleihe* value) {
    if (value)
        FLehrmittelausleiheId = value->OID();
    else
        FLehrmittelausleiheId.SetNull();
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TJahrgangsdaten::AssignClassProps(source);
    if (auto* other = qobject_cast<const TSchuelerJahrgangsdaten*>(&source)) {
        FFoerderungId = other->FFoerderungId;
        FLehrmittelausleiheId = other->FLehrmittelausleiheId;
    }
}
