/*
 * Guards the inherited search, so a null identifier never matches an item.
 */
#include "model/RollenListe.h"

tRollenListe::tRollenListe() = default;

tRollenListe::~tRollenListe() = default;

tRolle* tRollenListe::Find(const TOID& oid) const {
    return oid.IsNull() ? nullptr : TTypedObjectList::Find(oid);
}
