#pragma once
// TTreeObjectMappings: the mappings of one object tree in collection order, which decides which mapping wins when
// several would serve or create a node. The collection owns its mappings; the tree owns the collection.
#include "controls/TreeObjectMapping.h"

#include <memory>
#include <vector>

class QObject;

class TTreeObjectMappings {
public:
    explicit TTreeObjectMappings(QObject* objectTree = nullptr) : FObjectTree(objectTree) {}
    TTreeObjectMappings(const TTreeObjectMappings&) = delete;
    TTreeObjectMappings& operator=(const TTreeObjectMappings&) = delete;

    // The tree the collection belongs to.
    QObject* Owner() const { return FObjectTree; }

    // A new empty mapping at the end.
    TTreeObjectMapping* Add();
    int Count() const { return int(FItems.size()); }
    TTreeObjectMapping* Items(int index) const { return FItems.at(size_t(index)).get(); }
    // Replaces the mapping at index by a copy of value.
    void SetItem(int index, const TTreeObjectMapping& value) { *FItems.at(size_t(index)) = value; }
    void Clear() { FItems.clear(); }
    // Replaces every mapping by a copy of source's, in source's order.
    void Assign(const TTreeObjectMappings& source);

    class TEnumerator {
    public:
        TEnumerator(const TTreeObjectMappings* owner, int index) : FOwner(owner), FIndex(index) {}
        TTreeObjectMapping* operator*() const { return FOwner->Items(FIndex); }
        TEnumerator& operator++() {
            ++FIndex;
            return *this;
        }
        bool operator==(const TEnumerator& other) const { return FIndex == other.FIndex; }

    private:
        const TTreeObjectMappings* FOwner;
        int FIndex;
    };
    TEnumerator begin() const { return {this, 0}; }
    TEnumerator end() const { return {this, Count()}; }

private:
    QObject* FObjectTree;
    std::vector<std::unique_ptr<TTreeObjectMapping>> FItems;
};
