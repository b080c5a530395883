#pragma once
// TOIDIndex: finds an item of a list by identifier without walking the list on every lookup. The lists of the
// application data are looked up from every getter of a referencing object (a pupil's health insurance, a
// person's nationality ...), while their editors add, remove and replace items at any time; so the index checks
// each hit (the item still lives, still has that identifier and still belongs to the list) and is built again
// when the list's length changed or a lookup finds nothing or a stale item. A list with two items of one
// identifier gives the first, as the list's own Find does.
#include "opf/ObjectList.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class TOIDIndex {
public:
    // nullptr for the null identifier and for one that is not in the list.
    TtiObject* Find(const TtiObjectList& list, const TOID& oid);
    void Clear();

private:
    void Build(const TtiObjectList& list);
    TtiObject* Lookup(const TtiObjectList& list, const TOID& oid) const;

    const TtiObjectList* FList = nullptr;
    int FCount = -1;
    QHash<qint64, QPointer<TtiObject>> FItems;
};
