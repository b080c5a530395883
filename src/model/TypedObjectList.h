#pragma once
// TTypedObjectList: the typed face of a domain list. A concrete list derives from it (naming itself, its item
// class and its base list) and so hands out and accepts only its own item class; everything else is the base
// list's. The base's untyped Add stays reachable through a TtiObjectList pointer for the framework's readers,
// which create items of the list's item class.
#include "opf/ObjectList.h"

#include <memory>

template <class TSelf, class TItem, class TBase> class TTypedObjectList : public TBase {
public:
    TItem* Items(int index) const { return static_cast<TItem*>(TtiObjectList::Items(index)); }
    TItem* First() const { return static_cast<TItem*>(TtiObjectList::First()); }
    TItem* Last() const { return static_cast<TItem*>(TtiObjectList::Last()); }
    // The first item with that identifier, deleted ones included; nullptr when none.
    TItem* Find(const TOID& oid) const { return static_cast<TItem*>(TtiObjectList::Find(oid)); }
    // The list becomes the item's owner; the result is the item's index.
    int Add(std::unique_ptr<TItem> item) {
        TtiObjectList::Add(std::unique_ptr<TtiObject>(std::move(item)));
        return this->Count() - 1;
    }
    // Frees the item (the list owns it); the result is the index it had, -1 when it was not in the list.
    int Remove(TItem* item) {
        const int index = this->IndexOf(item);
        if (index >= 0)
            TtiObjectList::Remove(item);
        return index;
    }
    // An independent deep copy: a new list of this class with new items assigned from these.
    std::unique_ptr<TSelf> Clone() const { return this->template CloneAs<TSelf>(); }

    typename TtiObjectList::template TtiTypedIterator<TItem> begin() const { return {this, 0}; }
    typename TtiObjectList::template TtiTypedIterator<TItem> end() const { return {this, this->Count()}; }
};
