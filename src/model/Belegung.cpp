#include "model/Belegung.h"

#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/Schule.h"

TBelegung::TBelegung() = default;

TBelegung::~TBelegung() = default;

void TBelegung::SetFachId(const TOID& value) {
    FFachId = value;
    SetDirty(true);
}

TFach* TBelegung::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    return AppData().Schule()->Faecher()->Find(FFachId);
}

void TBelegung::SetFach(TFach* value) {
    SetFachId(value ? value->OID() : TOID());
}

void TBelegung::SetVon(int value) {
    FVon = value;
    SetDirty(true);
}

void TBelegung::SetBis(int value) {
    FBis = value;
    SetDirty(true);
}

void TBelegung::SetFremdsprachenTyp(TFremdsprachenTyp value) {
    FFremdsprachenTyp = value;
    SetDirty(true);
}

void TBelegung::SetBewertung(int index, const TBewertung& value) {
    FBewertung[index == 0 ? 0 : 1] = value;
    SetDirty(true);
}

void TBelegung::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    const auto& quelle = static_cast<const TBelegung&>(source);
    FFachId = quelle.FFachId;
    FBewertung[0] = quelle.FBewertung[0];
    FBewertung[1] = quelle.FBewertung[1];
}
