/*
 * Exercises the state and copy rules of TtiObject on small parent, child, list and item objects.
 * The first test starts from clean objects, makes at most one change and asks Dirty, then walks
 * one item through the states to ask Deleted; the signal sent by the same setter is counted next.
 * The clone test builds an object with owned parts and one reference, copies it and compares both
 * sides.
 */
#include "opf/OpfException.h"
#include "opf/TestObjects.h"

#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Dirty looks at the object and what it owns; a referenced object's state does not count.
TEST(Object, DirtyAndDeletedFollowOwnership) {
    struct Case {
        const char* name;
        std::function<void(TTestParent&, TTestItem& reference)> change;
        bool dirty;
    };
    // posDelete in an owned item makes the parent dirty, posDeleted does not, though Deleted() is
    // true for both.
    const Case cases[] = {
        {"all clean", [](TTestParent&, TTestItem&) {}, false},
        {"owned child in posUpdate", [](TTestParent& p, TTestItem&) { p.Child()->SetObjectState(posUpdate); }, true},
        {"owned list item in posCreate",
         [](TTestParent& p, TTestItem&) { p.Liste()->Items(0)->SetObjectState(posCreate); }, true},
        {"owned list item in posDelete",
         [](TTestParent& p, TTestItem&) { p.Liste()->Items(0)->SetObjectState(posDelete); }, true},
        {"owned list item in posDeleted",
         [](TTestParent& p, TTestItem&) { p.Liste()->Items(0)->SetObjectState(posDeleted); }, false},
        {"referenced object in posUpdate", [](TTestParent&, TTestItem& r) { r.SetObjectState(posUpdate); }, false},
        {"the object itself in posEmpty", [](TTestParent& p, TTestItem&) { p.SetObjectState(posEmpty); }, false},
    };
    for (const Case& c : cases) {
        // Declared before parent, so it outlives the object that points to it.
        TTestItem reference(QStringLiteral("ref"));
        reference.SetObjectState(posClean);
        TTestParent parent;
        parent.Liste()->Add(std::make_unique<TTestItem>(QStringLiteral("a")));
        // Sets parent, child, list and list item to posClean, so whatever Dirty reports comes from
        // the case's own change alone.
        for (TtiObject* o :
             std::initializer_list<TtiObject*>{&parent, parent.Child(), parent.Liste(), parent.Liste()->Items(0)})
            o->SetObjectState(posClean);
        parent.SetRef(&reference);
        c.change(parent, reference);
        EXPECT_EQ(parent.Dirty(), c.dirty) << c.name;
    }

    TTestItem item;
    for (TPerObjectState s : {posEmpty, posPK, posCreate, posUpdate, posDelete, posDeleted, posClean, posLoading}) {
        item.SetObjectState(s);
        EXPECT_EQ(item.Deleted(), s == posDelete || s == posDeleted) << ObjectStateAsString(s).toStdString();
    }
}

TEST(Object, SettingTheStateNotifiesEvenWhenUnchanged) {
    TTestItem item;
    int notified = 0;
    QObject::connect(&item, &TtiObject::ObjectStateChanged, [&notified] { ++notified; });
    item.SetObjectState(posClean);
    // The state is already posClean here; a setter that skipped equal values would leave the count
    // at 1.
    item.SetObjectState(posClean);
    EXPECT_EQ(notified, 2);
}

// Clone: same class, identifier, simple properties and class properties; a referenced
// object stays the same object, the owned ones are copies.
TEST(Object, CloneIsAnExactTwin) {
    TTestItem reference(QStringLiteral("ref"));
    TtiObjectList owner;
    // The list takes ownership of the source, which the owner check further down relies on; the
    // pointer it returns stays usable as long as the list lives.
    auto* source = static_cast<TTestDerived*>(owner.Add(std::make_unique<TTestDerived>()));
    source->OID().SetAsInteger(42);
    source->SetObjectState(posClean);
    source->Child()->SetName(QStringLiteral("child"));
    source->Liste()->Add(std::make_unique<TTestItem>(QStringLiteral("a")));
    source->SetRef(&reference);
    source->SetName(QStringLiteral("Ada"));

    std::unique_ptr<TTestDerived> clone = source->CloneAs<TTestDerived>();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->OID(), TOID(42));
    EXPECT_EQ(clone->Name(), "Ada");
    EXPECT_EQ(clone->Owner(), &owner) << "the owner is copied when the source's owner is a list";
    EXPECT_EQ(clone->Child()->Name(), "child");
    EXPECT_NE(clone->Child(), source->Child());
    // Owned parts are rehung: the copied child's owner is the clone, not the source.
    EXPECT_EQ(clone->Child()->Owner(), clone.get());
    EXPECT_EQ(clone->Liste()->Count(), 1);
    EXPECT_EQ(clone->Ref(), &reference);

    TTestItem item;
    EXPECT_THROW(item.Assign(*source), EtiOPFProgrammerException) << "unrelated classes";
}

} // namespace
} // namespace verko::test
