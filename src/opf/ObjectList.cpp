/*
 * Keeps framework objects in one ordered vector whose smart pointers each carry their own deleter,
 * so owned and borrowed items run through the same code. The two Add overloads set that deleter to
 * match FOwnsObjects, and the flag cannot change while items are held, so the two agree. Lookups
 * walk the list from the front and return the first match. Extract, Delete and Clear take items
 * out of the vector before a destructor can run.
 */
#include "opf/ObjectList.h"

#include "opf/OpfException.h"

#include <algorithm>

TtiObjectList::TtiObjectList() = default;

TtiObjectList::~TtiObjectList() = default;

TtiObject* TtiObjectList::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EtiOPFProgrammerException(
            QStringLiteral("%1: list index %2 out of range (count %3)").arg(ClassName()).arg(index).arg(Count()));
    return FItems[size_t(index)].get();
}

TtiObject* TtiObjectList::First() const {
    return FItems.empty() ? nullptr : FItems.front().get();
}

TtiObject* TtiObjectList::Last() const {
    return FItems.empty() ? nullptr : FItems.back().get();
}

int TtiObjectList::IndexOf(const TtiObject* item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return int(i);
    return -1;
}

// A null oid matches as well: the result is then the first item whose identifier is null.
TtiObject* TtiObjectList::Find(const TOID& oid) const {
    for (const TItemPtr& item : FItems)
        if (item->OID() == oid)
            return item.get();
    return nullptr;
}

TtiObject* TtiObjectList::Add(std::unique_ptr<TtiObject> item) {
    if (!FOwnsObjects)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 does not own its items: add them by pointer").arg(ClassName()));
    if (!item)
        throw EtiOPFProgrammerException(QStringLiteral("%1: an empty item cannot be added").arg(ClassName()));
    item->SetOwner(ItemOwner());
    FItems.emplace_back(item.release(), TItemDeleter{true});
    return FItems.back().get();
}

TtiObject* TtiObjectList::Add(TtiObject* item) {
    if (FOwnsObjects)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 owns its items: hand them over as std::unique_ptr").arg(ClassName()));
    if (!item)
        throw EtiOPFProgrammerException(QStringLiteral("%1: an empty item cannot be added").arg(ClassName()));
    // Duplicates are not checked: a pointer added twice has two entries, and Remove takes out the
    // first one only.
    FItems.emplace_back(item, TItemDeleter{false});
    return item;
}

std::unique_ptr<TtiObject> TtiObjectList::Extract(TtiObject* item) {
    const int index = IndexOf(item);
    // An empty result has two meanings: the item was not in the list, or it was in there but
    // borrowed and has now been taken out.
    if (index < 0)
        return nullptr;
    TItemPtr held = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    const bool owned = held.get_deleter().Owning;
    TtiObject* raw = held.release();
    if (!owned)
        return nullptr;
    // An item that was given another Owner after Add keeps it.
    if (raw->Owner() == ItemOwner())
        raw->SetOwner(nullptr);
    return std::unique_ptr<TtiObject>(raw);
}

void TtiObjectList::Remove(TtiObject* item) {
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
}

void TtiObjectList::Delete(int index) {
    Items(index); // range check
    // Take the item out first: its destructor must not find itself still in the list.
    TItemPtr held = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
}

void TtiObjectList::Clear() {
    std::vector<TItemPtr> items;
    // After the swap the list is already empty while the item destructors run, and posEmpty is set
    // once they are done.
    items.swap(FItems);
    items.clear();
    SetObjectState(posEmpty);
}

void TtiObjectList::Sort(const std::function<bool(const TtiObject*, const TtiObject*)>& less) {
    // Only the smart pointers move, so pointers to items stay valid but indexes do not; less must
    // be a strict ordering, false for equal items.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const TItemPtr& a, const TItemPtr& b) { return less(a.get(), b.get()); });
}

void TtiObjectList::SetOwnsObjects(bool value) {
    if (value == FOwnsObjects)
        return;
    if (!FItems.empty())
        throw EtiOPFProgrammerException(
            QStringLiteral("%1: OwnsObjects can only be changed while the list is empty").arg(ClassName()));
    FOwnsObjects = value;
}

void TtiObjectList::SetItemOwner(TtiObject* owner) {
    // The list itself is stored as nullptr, which ItemOwner() turns back into this.
    FItemOwner = owner == this ? nullptr : owner;
    for (TItemPtr& item : FItems)
        if (item.get_deleter().Owning)
            item->SetOwner(ItemOwner());
}

void TtiObjectList::Assign(const TtiObject& source) {
    // Without this check Clear would empty the source before it is copied.
    if (&source == this)
        return;
    auto* sourceList = qobject_cast<const TtiObjectList*>(&source);
    if (!sourceList)
        throw EtiOPFProgrammerException(
            QStringLiteral("Assign: %1 cannot be assigned from %2").arg(ClassName(), source.ClassName()));
    // Clear has to come before the inherited Assign because it sets posEmpty and would overwrite
    // the state copied from the source.
    Clear();
    TtiObject::Assign(source);
    for (TtiObject* item : *sourceList) {
        // This list's own flag decides between cloning and sharing, whatever the source's flag is.
        if (FOwnsObjects)
            Add(item->Clone());
        else
            Add(item);
    }
}

void TtiObjectList::AssignCaptions(QStringList& strings) const {
    strings.clear();
    for (TtiObject* item : *this)
        strings << item->Caption();
}
