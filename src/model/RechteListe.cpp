/*
 * Guards the inherited search, so a null identifier never matches an item.
 */
#include "model/RechteListe.h"

tRechteListe::tRechteListe() = default;

tRechteListe::~tRechteListe() = default;

tRecht* tRechteListe::Find(const TOID& oid) const {
    return oid.IsNull() ? nullptr : TTypedObjectList::Find(oid);
}
