#include "model/AktiveBelegung.h"

#include "model/Gruppe.h"
#include "model/KurseListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"

TAktiveBelegung::TAktiveBelegung() = default;

TAktiveBelegung::~TAktiveBelegung() = default;

void TAktiveBelegung::SetKursId(const TOID& value) {
    FKursId = value;
    SetDirty(true);
}

TKurs* TAktiveBelegung::GetKurs() const {
    if (FKursId.IsNull())
        return nullptr;
    // enrolment -> year record -> group -> branch
    for (const TtiObject* object = GetParent(*this); object; object = GetParent(*object))
        if (const auto* gruppe = qobject_cast<const TGruppe*>(object)) {
            const TSchulgliederung* schulgliederung = gruppe->GetSchulgliederung();
            return schulgliederung ? schulgliederung->Kurse()->Find(FKursId) : nullptr;
        }
    return nullptr;
}

QString TAktiveBelegung::GetKursBezeichnung() const {
    const TKurs* kurs = GetKurs();
    return kurs ? kurs->Caption() : QString();
}

void TAktiveBelegung::AssignClassProps(const TtiObject& source) {
    TBelegung::AssignClassProps(source);
    FKursId = static_cast<const TAktiveBelegung&>(source).FKursId;
}
