/*
 * Ties a pupil's text value to an attribute type by identifier. Typ() resolves the identifier
 * through the application data's school, and SetTyp stores only the identifier, never the pointer.
 * SetWert can also turn a placeholder into a new record.
 */
#include "model/AttributWert.h"

#include "model/ApplicationData.h"
#include "model/AttributTypenListe.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "opf/OPFManager.h"

TAttributWert::TAttributWert() = default;

TAttributWert::~TAttributWert() = default;

TAttributTyp* TAttributWert::Typ() const {
    return AppData().Schule()->Attribute()->Find(FTypId);
}

void TAttributWert::SetTyp(TAttributTyp* value) {
    if (value)
        FTypId = value->OID();
    else
        FTypId.SetNull();
    SetDirty(true);
}

void TAttributWert::SetWert(const QString& value) {
    FWert = value;
    // Tested before SetDirty, while the state still reads posClean. Once the identifier is set the
    // condition fails, so later changes keep it.
    if (OID().IsNull() && ObjectState() == posClean && !InAssignment()) {
        OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
        SetObjectState(posCreate);
    }
    SetDirty(true);
}

TSchueler* TAttributWert::Schueler() const {
    const TtiObject* owner = Owner();
    // The value's parent is the pupil, reached through the pupil's list.
    if (owner && !qobject_cast<const TSchueler*>(owner))
        owner = owner->Owner();
    return qobject_cast<TSchueler*>(const_cast<TtiObject*>(owner));
}

void TAttributWert::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // Copies the identifier directly, without a lookup, so a type missing from the school's list
    // is carried over too.
    if (const auto* quelle = qobject_cast<const TAttributWert*>(&source))
        FTypId = quelle->FTypId;
}
