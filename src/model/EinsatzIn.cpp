/*
 * Ties a teacher to a school form without holding a pointer to either. The form is kept as an
 * identifier and looked up in the application data on each call; the teacher is found through the
 * owner chain.
 */
#include "model/EinsatzIn.h"

#include "model/ApplicationData.h"
#include "model/Lehrer.h"
#include "model/Schulform.h"

TEinsatzIn::TEinsatzIn() = default;

TEinsatzIn::~TEinsatzIn() = default;

void TEinsatzIn::SetSchulformID(const TOID& value) {
    FSchulformID = value;
    SetDirty(true);
}

TSchulform* TEinsatzIn::Schulform() const {
    try {
        return AppData().FindSchulform(FSchulformID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TEinsatzIn::SetSchulform(TSchulform* value) {
    if (value)
        FSchulformID = value->OID();
    else
        FSchulformID.SetNull();
    SetDirty(true);
}

TLehrer* TEinsatzIn::Lehrer() const {
    // Two steps up: the entry's owner is the list, the list's owner the teacher.
    const TtiObject* list = Owner();
    return list ? qobject_cast<TLehrer*>(list->Owner()) : nullptr;
}

void TEinsatzIn::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    if (auto* other = qobject_cast<const TEinsatzIn*>(&source))
        FSchulformID = other->FSchulformID;
}
