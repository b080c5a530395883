#include "model/Kurs.h"

#include "base/TextCase.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"

TKurs::TKurs() = default;

TKurs::~TKurs() = default;

void TKurs::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

TFach* TKurs::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    return AppData().Schule()->Faecher()->Find(FFachId);
}

void TKurs::SetFach(TFach* value) {
    if (value)
        FFachId = value->OID();
    else
        FFachId.SetNull();
    SetDirty(true);
}

QString TKurs::Fachbezeichnung() const {
    const TFach* fach = GetFach();
    return fach ? fach->Bezeichnung() : QString();
}

void TKurs::SetNiveau(TKursNiveau value) {
    FNiveau = value;
    SetDirty(true);
}

void TKurs::SetOffenerKurs(bool value) {
    FOffenerKurs = value;
    SetDirty(true);
}

void TKurs::SetArt(TBelegungsArt value) {
    FArt = value;
    SetDirty(true);
}

TSchulgliederung* TKurs::GetSchulgliederung() const {
    return qobject_cast<TSchulgliederung*>(GetParent(*this));
}

bool TKurs::IstGleich(const TKurs* kurs) const {
    return kurs && SameText(FBezeichnung, kurs->Bezeichnung()) &&
           SameText(Fachbezeichnung(), kurs->Fachbezeichnung()) && FArt == kurs->Art();
}

void TKurs::ConvertNiveau(bool cNeu) {
    if (cNeu) {
        if (FNiveau == knGrundlegend)
            SetNiveau(knGKurs);
        else if (FNiveau == knErhoeht)
            SetNiveau(knEKurs);
    } else {
        if (FNiveau == knGKurs)
            SetNiveau(knGrundlegend);
        else if (FNiveau == knEKurs || FNiveau == knZKurs)
            SetNiveau(knErhoeht);
    }
}

void TKurs::ConvertNiveau(const TSchulgliederung& schulgliederung) {
    ConvertNiveau(schulgliederung.NeueKursNiveaus());
}

void TKurs::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    FFachId = static_cast<const TKurs&>(source).FFachId;
}
