#pragma once
// TVisOwnedQrySelectAbs: the base of the program's read visitors. A read visitor overrides AcceptsObject (its
// class in posEmpty, a few also in posPK), PrepareStatement (the SELECT, a raw string literal with lower-case
// table names), FillParams (usually the object's identifier) and MapRowToObject, and follows the row rules:
// - a reader of one object sets the fields through the setters, the version with ReadVersion, and ends with the
//   object posClean;
// - a reader of a list makes one item per row with NewItemFromRow (identifier and version read), sets the fields
//   through the setters, gives the item ItemStateFromRow and adds it to the visited list.
// After the commit Final makes the visited object or list posClean; items keep the state they were given.
#include "model/BaseObject.h"
#include "opf/ObjectList.h"
#include "opf/Query.h"
#include "opf/VisitorSelect.h"

class TVisOwnedQrySelectAbs : public TtiVisitorSelect {
protected:
    // UpdateCount := the row's UpdateCount column, NewUpdateCount one more.
    void ReadVersion(TBaseObject& object) const;
    // A new item of the list's item class with the row's Id and UpdateCount; its state is for the caller to set.
    template <class T> std::unique_ptr<T> NewItemFromRow() const {
        auto item = std::make_unique<T>();
        item->OID().AssignFromTIQuery(Query());
        ReadVersion(*item);
        return item;
    }
    // posDeleted when the row has a Deleted column that is true; else posClean for a full read, posPK for a read
    // by key.
    TPerObjectState ItemStateFromRow(bool fullRead) const;
};
