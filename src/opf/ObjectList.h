#pragma once
// A list of framework objects; a list is itself a framework object with an identifier and a state (posEmpty:
// not read yet). Ownership of the items: see Object.h. Typed lists of the model derive from it and add typed
// Items, Add and finders (TtiTypedIterator gives them a typed range-for).
#include "opf/Object.h"

#include <QtCore/QStringList>
#include <functional>

class TtiObjectList : public TtiObject {
    Q_OBJECT

public:
    Q_INVOKABLE TtiObjectList();
    ~TtiObjectList() override;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TtiObject* Items(int index) const;        // raises for an index out of range
    TtiObject* First() const;                 // nullptr when empty
    TtiObject* Last() const;                  // nullptr when empty
    int IndexOf(const TtiObject* item) const; // -1 when missing
    TtiObject* Find(const TOID& oid) const;   // first item with that identifier, nullptr when none

    // A list that owns its items (the default) takes them as std::unique_ptr and makes ItemOwner their Owner.
    TtiObject* Add(std::unique_ptr<TtiObject> item);
    // A list that does not own its items takes a pointer and leaves the item's Owner alone.
    TtiObject* Add(TtiObject* item);
    // Takes the item out of the list without freeing it. From a list that owns it, the caller gets the ownership
    // and the item loses its Owner; from a list that does not, the result is empty.
    std::unique_ptr<TtiObject> Extract(TtiObject* item);
    // Takes the item out of the list and frees it when the list owns it.
    void Remove(TtiObject* item);
    void Delete(int index);
    // Removes every item (freeing owned ones) and sets the state posEmpty.
    void Clear();
    // Stable sort of the items.
    void Sort(const std::function<bool(const TtiObject*, const TtiObject*)>& less);

    bool OwnsObjects() const { return FOwnsObjects; }
    // Only while the list is empty: a list does not change the terms on which it holds its items.
    void SetOwnsObjects(bool value);
    // The Owner that Add gives the items of an owning list: the list itself unless set otherwise. Setting it
    // re-parents the items already held.
    TtiObject* ItemOwner() const { return FItemOwner ? FItemOwner : const_cast<TtiObjectList*>(this); }
    void SetItemOwner(TtiObject* owner);
    // Also the items of an owning list whose Owner is another ItemOwner.
    bool Owns(const TtiObject* child) const override {
        return TtiObject::Owns(child) || (FOwnsObjects && child && child->Owner() == ItemOwner());
    }

    // Empties the list (posEmpty), copies the identifier, the state and the list's own properties, then: an owning
    // list gets a new instance of each source item's class, assigned from it, with this list's ItemOwner; a list
    // that does not own its items gets the source's item objects themselves. The source must be a list.
    void Assign(const TtiObject& source) override;
    // Replaces strings by the items' captions in list order.
    void AssignCaptions(QStringList& strings) const;

    template <class T> class TtiTypedIterator {
    public:
        TtiTypedIterator(const TtiObjectList* list, int index) : FList(list), FIndex(index) {}
        T* operator*() const { return static_cast<T*>(FList->Items(FIndex)); }
        TtiTypedIterator& operator++() {
            ++FIndex;
            return *this;
        }
        bool operator==(const TtiTypedIterator& other) const { return FIndex == other.FIndex; }

    private:
        const TtiObjectList* FList;
        int FIndex;
    };
    TtiTypedIterator<TtiObject> begin() const { return {this, 0}; }
    TtiTypedIterator<TtiObject> end() const { return {this, Count()}; }

private:
    // Frees the item only when the list owned it at the time it was added.
    struct TItemDeleter {
        bool Owning = true;
        void operator()(TtiObject* item) const {
            if (Owning)
                delete item;
        }
    };
    using TItemPtr = std::unique_ptr<TtiObject, TItemDeleter>;

    std::vector<TItemPtr> FItems;
    bool FOwnsObjects = true;
    TtiObject* FItemOwner = nullptr;
};
