/*
 * Answers lookups from a hash of identifiers that Find builds on first use and builds again after
 * a miss, so each search for an absent identifier walks the whole list.
 */
#include "model/OIDIndex.h"

TtiObject* TOIDIndex::Find(const TtiObjectList& list, const TOID& oid) {
    if (oid.IsNull())
        return nullptr;
    if (&list != FList || list.Count() != FCount)
        Build(list);
    else if (TtiObject* item = Lookup(list, oid))
        return item;
    else
        Build(list);
    return Lookup(list, oid);
}

void TOIDIndex::Clear() {
    FList = nullptr;
    FCount = -1;
    FItems.clear();
}

void TOIDIndex::Build(const TtiObjectList& list) {
    FItems.clear();
    FItems.reserve(list.Count());
    // The first item with an identifier keeps its place; items without an identifier stay out.
    for (TtiObject* item : list)
        if (!item->OID().IsNull() && !FItems.contains(item->OID().AsInteger()))
            FItems.insert(item->OID().AsInteger(), item);
    FList = &list;
    FCount = list.Count();
}

TtiObject* TOIDIndex::Lookup(const TtiObjectList& list, const TOID& oid) const {
    const QPointer<TtiObject> item = FItems.value(oid.AsInteger());
    if (!item || item->OID() != oid || item->Owner() != list.ItemOwner())
        return nullptr;
    return item.data();
}
