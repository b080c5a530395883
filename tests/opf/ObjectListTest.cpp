/*
 * Checks who owns, re-parents and frees the items of an object list. An owning list takes an item
 * as a unique_ptr, sets its Owner, and either hands it back through Extract or frees it through
 * Remove. A list switched to not owning takes plain pointers and leaves the items and their Owner
 * as they are. Assign follows the same split: copies for the one, shared pointers for the other.
 */
#include "opf/OpfException.h"
#include "opf/TestObjects.h"

#include <QtCore/QPointer>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

std::unique_ptr<TTestItem> Item(const char* name) {
    return std::make_unique<TTestItem>(QString::fromUtf8(name));
}

QStringList Names(const TTestItemList& list) {
    QStringList names;
    for (TTestItem* item : list)
        names << item->Name();
    return names;
}

TEST(ObjectList, OwningListSetsOwnersExtractsAndFrees) {
    TTestParent parent;
    TTestItemList& list = *parent.Liste();
    TTestItem* a = list.Add(Item("a"));
    // The QPointer turns null when the item is deleted, which lets the test see that Remove freed
    // it without touching a dangling pointer.
    QPointer<TTestItem> b = list.Add(Item("b"));
    list.Add(Item("c"));
    EXPECT_EQ(a->Owner(), &list);
    EXPECT_EQ(list.First(), a);
    EXPECT_EQ(list.IndexOf(b), 1);

    std::unique_ptr<TtiObject> extracted = list.Extract(a);
    ASSERT_EQ(extracted.get(), a);
    EXPECT_EQ(a->Owner(), nullptr) << "an extracted item no longer points at the list";
    list.Remove(b);
    EXPECT_TRUE(b.isNull()) << "Remove frees an owned item";
    EXPECT_EQ(Names(list), QStringList{"c"});

    list.SetItemOwner(&parent);
    EXPECT_EQ(list.Items(0)->Owner(), &parent) << "setting ItemOwner re-parents the items held";
    // Set first so that the change to posEmpty can only come from Clear.
    list.SetObjectState(posClean);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ObjectState(), posEmpty);
}

// A list that does not own its items never changes their Owner and never frees them.
TEST(ObjectList, NonOwningListLeavesItemsAlone) {
    TTestItemList owner;
    TTestItem* a = owner.Add(Item("a"));
    TtiObjectList view;
    view.SetOwnsObjects(false);
    view.Add(a);
    EXPECT_EQ(a->Owner(), &owner);
    // There is no ownership to hand over, so Extract takes the item out and returns nullptr.
    EXPECT_EQ(view.Extract(a), nullptr);
    view.Add(a);
    view.Clear();
    EXPECT_EQ(owner.Items(0), a);
    // A unique_ptr would give the item to a list that never frees it, so this overload throws.
    EXPECT_THROW(view.Add(Item("x")), EtiOPFProgrammerException);
    EXPECT_THROW(owner.SetOwnsObjects(false), EtiOPFProgrammerException) << "only an empty list changes terms";
}

TEST(ObjectList, AssignCopiesOrSharesItems) {
    TTestItemList source;
    source.Add(Item("a"))->OID().SetAsInteger(5);
    source.Add(Item("b"));
    source.SetObjectState(posClean);
    source.OID().SetAsInteger(77);

    TTestParent parent;
    TTestItemList& copy = *parent.Liste();
    // Set before Assign, so the copies take the parent as Owner. "old" is there to show that
    // Assign replaces the content and does not append.
    copy.SetItemOwner(&parent);
    copy.Add(Item("old"));
    copy.Assign(source);
    EXPECT_EQ(Names(copy), (QStringList{"a", "b"}));
    EXPECT_NE(copy.Items(0), source.Items(0)) << "an owning list gets copies";
    EXPECT_EQ(copy.Items(0)->OID(), TOID(5));
    EXPECT_EQ(copy.Items(0)->Owner(), &parent) << "copies get this list's item owner";
    EXPECT_EQ(copy.ObjectState(), posClean);
    EXPECT_EQ(copy.OID(), TOID(77));

    TtiObjectList view;
    view.SetOwnsObjects(false);
    view.Assign(source);
    EXPECT_EQ(view.Items(1), source.Items(1)) << "a list that does not own gets the source's items";
    EXPECT_EQ(source.Items(1)->Owner(), &source);

    QStringList captions{"stale"};
    source.AssignCaptions(captions);
    EXPECT_EQ(captions, (QStringList{"a", "b"}));
}

} // namespace
} // namespace verko::test
