#include "opf/TestObjects.h"
#include "opf/Visitor.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace verko::test {
namespace {

QString NameOf(const TtiObject* object) {
    if (auto* item = qobject_cast<const TTestItem*>(object))
        return item->Name();
    if (qobject_cast<const TTestParent*>(object))
        return QStringLiteral("parent");
    return QStringLiteral("list");
}

// Records what it touches and at which depth; the optional rules steer the walk.
class TRecordingVisitor : public TtiVisitor {
public:
    std::function<bool(TtiObject*, TtiObject*)> Enters;
    std::function<bool(TtiObject*)> Accepts;
    std::function<void(TtiObject*)> OnExecute;
    QStringList Log;

    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override {
        return Enters ? Enters(parent, candidate) : true;
    }
    bool AcceptsObject() override { return Accepts ? Accepts(Visited()) : true; }
    void Execute(TtiObject* visited) override {
        Log << QStringLiteral("%1@%2").arg(NameOf(visited)).arg(Depth());
        if (OnExecute)
            OnExecute(visited);
    }
};

// A derived parent: its child, a list of two items, a referenced catalogue entry, and the derived class's extra.
struct TTree {
    TTestItem catalogueEntry{QStringLiteral("ref")};
    TTestDerived parent;
    TTree() {
        parent.Child()->SetName(QStringLiteral("child"));
        parent.Liste()->Add(std::make_unique<TTestItem>(QStringLiteral("a")));
        parent.Liste()->Add(std::make_unique<TTestItem>(QStringLiteral("b")));
        parent.SetRef(&catalogueEntry);
        parent.Extra()->SetName(QStringLiteral("extra"));
    }
};

// Base-class properties first in declaration order, then the derived class's; each object before its children.
// The reference is never entered, and its getter is not called.
TEST(Walk, TopDownInPropertyOrderBaseClassFirst) {
    TTree tree;
    TRecordingVisitor visitor;
    tree.parent.Iterate(visitor);
    EXPECT_EQ(visitor.Log.join(' '), "parent@0 child@1 list@1 a@2 b@2 extra@1");
    EXPECT_EQ(visitor.TouchedCount(), 6u);
    EXPECT_EQ(TtiObject::ReferenceProperties(TTestDerived::staticMetaObject), QStringList({"Ref"}));
}

TEST(Walk, BranchAndAcceptRules) {
    struct Case {
        const char* name;
        std::function<void(TRecordingVisitor&, TTree&)> setUp;
        const char* expected;
    };
    const Case cases[] = {
        {"a refused branch skips its subtree",
         [](TRecordingVisitor& v, TTree&) {
             v.Enters = [](TtiObject*, TtiObject* c) { return !qobject_cast<TtiObjectList*>(c); };
         },
         "parent@0 child@1 extra@1"},
        {"owned branches only", [](TRecordingVisitor& v, TTree&) { v.Enters = &TtiVisitor::IsOwnedBranch; },
         "parent@0 child@1 list@1 a@2 b@2 extra@1"},
        {"a refused object is not touched but its children are walked",
         [](TRecordingVisitor& v, TTree&) {
             v.Accepts = [](TtiObject* o) { return !qobject_cast<TtiObjectList*>(o); };
         },
         "parent@0 child@1 a@2 b@2 extra@1"},
        {"FContinueVisiting false ends the walk for good",
         [](TRecordingVisitor& v, TTree&) {
             v.OnExecute = [&v](TtiObject* o) {
                 if (NameOf(o) == "a")
                     v.SetContinueVisiting(false);
             };
         },
         "parent@0 child@1 list@1 a@2"},
        {"single pass collects first and stops running once FContinueVisiting is false",
         [](TRecordingVisitor& v, TTree&) {
             v.SetIterationStyle(isTopDownSinglePass);
             v.Accepts = [](TtiObject* o) { return qobject_cast<TTestItem*>(o) != nullptr; };
             v.OnExecute = [&v](TtiObject* o) {
                 if (NameOf(o) == "b")
                     v.SetContinueVisiting(false);
             };
         },
         "child@1 a@2 b@2"},
    };
    for (const Case& c : cases) {
        TTree tree;
        TRecordingVisitor visitor;
        c.setUp(visitor, tree);
        tree.parent.Iterate(visitor);
        EXPECT_EQ(visitor.Log.join(' '), c.expected) << c.name;
    }
}

// A read that adds items while the walk is on the list: the new items are walked next.
TEST(Walk, ItemsAddedByTheVisitorAreWalked) {
    TTree tree;
    TRecordingVisitor visitor;
    visitor.OnExecute = [](TtiObject* o) {
        if (auto* list = qobject_cast<TTestItemList*>(o))
            list->Add(std::make_unique<TTestItem>(QStringLiteral("new")));
    };
    tree.parent.Iterate(visitor);
    EXPECT_EQ(visitor.Log.join(' '), "parent@0 child@1 list@1 a@2 b@2 new@2 extra@1");
}

// A list whose readers fill its items' children for all items at once: the walk enters the items, nothing below
// them, in both styles; the items themselves, started on, walk as always.
TEST(Walk, AListDeferringItsItemsChildrenStopsAtTheItems) {
    TTree tree;
    TTestItemList view;
    view.SetOwnsObjects(false);
    view.TtiObjectList::Add(static_cast<TtiObject*>(&tree.parent));
    for (const TtiIterationStyle style : {isTopDownRecurse, isTopDownSinglePass}) {
        view.SetDefersItemChildren(true);
        TRecordingVisitor deferred;
        deferred.SetIterationStyle(style);
        view.Iterate(deferred);
        EXPECT_EQ(deferred.Log.join(' '), "list@0 parent@1") << style;
        view.SetDefersItemChildren(false);
        TRecordingVisitor full;
        full.SetIterationStyle(style);
        view.Iterate(full);
        EXPECT_EQ(full.Log.join(' '), "list@0 parent@1 child@2 list@2 a@3 b@3 extra@2") << style;
    }
}

// References in both directions end, and an object reached twice is touched once.
TEST(Walk, EveryObjectIsEnteredOnce) {
    TTestParent parent;
    parent.Child()->SetName(QStringLiteral("c"));
    parent.Liste()->Add(std::make_unique<TTestItem>(QStringLiteral("x")));
    parent.Child()->SetBack(&parent);
    parent.SetRef(parent.Liste()->Items(0));
    TRecordingVisitor visitor;
    parent.Iterate(visitor);
    EXPECT_EQ(visitor.Log.join(' '), "parent@0 c@1 list@1 x@2");
}

// Several starts as one walk: each a start of its own (depth 0, FContinueVisiting true again), an object reached
// from two of them entered once. The items of a list that does not own them are entered only where it starts.
TEST(Walk, SeveralStartsAreOneWalk) {
    TTree tree;
    TTestItemList inner;
    inner.SetOwnsObjects(false);
    inner.TtiObjectList::Add(static_cast<TtiObject*>(&tree.catalogueEntry));
    TTestParent holder;
    holder.Child()->SetName(QStringLiteral("held"));
    holder.Child()->SetBack(&inner);
    TTestItemList view;
    view.SetOwnsObjects(false);
    view.TtiObjectList::Add(static_cast<TtiObject*>(&tree.catalogueEntry));
    view.TtiObjectList::Add(static_cast<TtiObject*>(tree.parent.Child()));

    TRecordingVisitor visitor;
    visitor.OnExecute = [&visitor](TtiObject* o) {
        if (NameOf(o) == "b")
            visitor.SetContinueVisiting(false);
    };
    TtiObject::Iterate(visitor, {&tree.parent, nullptr, &holder, &view});
    EXPECT_EQ(visitor.Log.join(' '), "parent@0 child@1 list@1 a@2 b@2 parent@0 held@1 list@2 list@1 list@0 ref@1")
        << "the view reached through a child shows none of its items, the view as a start shows them; the child "
           "reached from two starts is entered once";
}

// A plan records the objects once; a walk over it asks its visitor what the walk over the starts asks, in the same
// order, with the same parents and depths. Each case runs both walks with fresh visitors set up alike.
TEST(Walk, AWalkOverAPlanIsTheWalkOverItsStarts) {
    struct Case {
        const char* name;
        std::function<void(TRecordingVisitor&)> setUp;
        bool tree;
        const char* expected;
    };
    TTree eins;
    TTree zwei;
    zwei.parent.Child()->SetName(QStringLiteral("child2"));
    TTestItemList view;
    view.SetOwnsObjects(false);
    view.TtiObjectList::Add(static_cast<TtiObject*>(&eins.catalogueEntry));
    TTestItemList deferring;
    deferring.SetOwnsObjects(false);
    deferring.SetDefersItemChildren(true);
    deferring.TtiObjectList::Add(static_cast<TtiObject*>(&zwei.parent));
    const std::vector<TtiObject*> starts{&eins.parent, nullptr, &view, &deferring};
    const auto stopAt = [](const char* name) {
        return [name](TRecordingVisitor& v) {
            v.OnExecute = [&v, name](TtiObject* o) {
                if (NameOf(o) == QLatin1String(name))
                    v.SetContinueVisiting(false);
            };
        };
    };
    const Case cases[] = {
        {"everything", [](TRecordingVisitor&) {}, true,
         "parent@0 child@1 list@1 a@2 b@2 extra@1 list@0 ref@1 list@0 parent@1"},
        {"a refused branch skips its subtree, for this visitor only",
         [](TRecordingVisitor& v) {
             v.Enters = [](TtiObject* p, TtiObject* c) { return !(p && qobject_cast<TtiObjectList*>(c)); };
         },
         true, "parent@0 child@1 extra@1 list@0 ref@1 list@0 parent@1"},
        {"a refused object is not touched but its children are walked",
         [](TRecordingVisitor& v) { v.Accepts = [](TtiObject* o) { return !qobject_cast<TtiObjectList*>(o); }; }, true,
         "parent@0 child@1 a@2 b@2 extra@1 ref@1 parent@1"},
        {"FContinueVisiting false ends the walk of this start; the next start walks", stopAt("a"), true,
         "parent@0 child@1 list@1 a@2 list@0 ref@1 list@0 parent@1"},
        {"single pass per start",
         [](TRecordingVisitor& v) {
             v.SetIterationStyle(isTopDownSinglePass);
             v.Accepts = [](TtiObject* o) { return qobject_cast<TTestItem*>(o) != nullptr; };
             v.OnExecute = [&v](TtiObject* o) {
                 if (NameOf(o) == "a")
                     v.SetContinueVisiting(false);
             };
         },
         true, "child@1 a@2 ref@1"},
    };
    for (const Case& c : cases) {
        TRecordingVisitor ordinary;
        c.setUp(ordinary);
        TtiObject::Iterate(ordinary, starts);
        const TtiWalkPlan plan(starts);
        EXPECT_EQ(plan.IsTree(), c.tree) << c.name;
        TRecordingVisitor planned;
        c.setUp(planned);
        TtiObject::Iterate(planned, plan);
        EXPECT_EQ(ordinary.Log.join(' '), c.expected) << c.name;
        EXPECT_EQ(planned.Log.join(' '), c.expected) << c.name;
        EXPECT_EQ(planned.TouchedCount(), ordinary.TouchedCount()) << c.name;
    }

    // An object reached from two starts, or a start given twice, makes no tree: the plan's walks are the ordinary
    // walk over the starts, each object entered once.
    view.TtiObjectList::Add(static_cast<TtiObject*>(eins.parent.Child()));
    for (const std::vector<TtiObject*>& twice :
         {std::vector<TtiObject*>{&eins.parent, &view}, std::vector<TtiObject*>{&zwei.parent, &zwei.parent}}) {
        const TtiWalkPlan plan(twice);
        EXPECT_FALSE(plan.IsTree());
        EXPECT_EQ(plan.Count(), 0u);
        TRecordingVisitor ordinary;
        TtiObject::Iterate(ordinary, twice);
        TRecordingVisitor planned;
        TtiObject::Iterate(planned, plan);
        EXPECT_EQ(planned.Log.join(' '), ordinary.Log.join(' '));
    }
}

// A visitor whose rule is AcceptsOnly: it records whom it was asked about; `more` is asked beside the rule where a
// case gives it.
class TRuleVisitor : public TRecordingVisitor {
public:
    enum TForm { Only, OnlyAndMore, OnlyOfTwo, AtMostAndMore, AtMostOrMore };
    TForm Form = Only;
    std::function<bool(TtiObject*)> More;
    QStringList Asked;

    bool AcceptsObject() override {
        Asked << NameOf(Visited());
        switch (Form) {
        case Only:
            return AcceptsOnly<TTestItem>({posCreate});
        case OnlyAndMore:
            return AcceptsOnly<TTestItem>({posCreate}) && More(Visited());
        case OnlyOfTwo:
            return AcceptsOnly<TTestParent, TTestItem>({posCreate});
        case AtMostAndMore:
            return AcceptsAtMost<TTestItem>({posCreate}) && More(Visited());
        case AtMostOrMore:
            return AcceptsAtMost<TTestItem>({posCreate}) || More(Visited());
        }
        return false;
    }
};

// Over a plan, a visitor whose rule is AcceptsOnly is asked only about objects of its class in its states, after the
// first it was asked about, and subtrees without one are passed over; what it touches is what the ordinary walk
// touches. A rule that turns out to be more than its AcceptsOnly is asked about everything from there on. The same
// holds for a rule of several classes and for one that refuses some of what its AcceptsAtMost lets through.
TEST(Walk, AWalkOverAPlanAsksAnAcceptsOnlyRuleOnlyAboutWhatItMayAccept) {
    struct Case {
        const char* name;
        std::function<void(TRuleVisitor&)> setUp;
        const char* touched;
        const char* asked; // over the plan
    };
    TTree eins;
    TTree zwei;
    for (TTree* tree : {&eins, &zwei}) {
        tree->parent.SetObjectState(posClean);
        tree->parent.Child()->SetObjectState(posClean);
        tree->parent.Liste()->SetObjectState(posCreate);
        tree->parent.Extra()->SetObjectState(posCreate);
        for (int i = 0; i < tree->parent.Liste()->Count(); ++i)
            tree->parent.Liste()->Items(i)->SetObjectState(i == 0 ? posCreate : posUpdate);
    }
    zwei.parent.Liste()->Items(0)->SetObjectState(posClean);
    zwei.parent.SetObjectState(posCreate);
    const std::vector<TtiObject*> starts{&eins.parent, &zwei.parent};
    const Case cases[] = {
        {"only its own objects are asked about", [](TRuleVisitor&) {}, "a@2 extra@1 extra@1", "parent a extra extra"},
        {"a refused branch is refused as before",
         [](TRuleVisitor& v) {
             v.Enters = [](TtiObject* p, TtiObject* c) { return !(p && qobject_cast<TtiObjectList*>(c)); };
         },
         "extra@1 extra@1", "parent extra extra"},
        {"the walk of a start ends where the visitor says so",
         [](TRuleVisitor& v) {
             v.OnExecute = [&v](TtiObject* o) {
                 if (NameOf(o) == "a")
                     v.SetContinueVisiting(false);
             };
         },
         "a@2 extra@1", "parent a extra"},
        {"a rule asking more is asked about everything from where it answers otherwise",
         [](TRuleVisitor& v) {
             v.Form = TRuleVisitor::OnlyAndMore;
             v.More = [](TtiObject* o) { return NameOf(o) != "a"; };
         },
         "extra@1 extra@1", "parent a b extra parent child list a b extra"},
        {"a rule of two classes is asked about objects of either",
         [](TRuleVisitor& v) { v.Form = TRuleVisitor::OnlyOfTwo; },
         "a@2 extra@1 parent@0 extra@1", "parent a extra parent extra"},
        {"a rule that refuses some of what it may accept is still asked only about that",
         [](TRuleVisitor& v) {
             v.Form = TRuleVisitor::AtMostAndMore;
             v.More = [](TtiObject* o) { return NameOf(o) != "a"; };
         },
         "extra@1 extra@1", "parent a extra extra"},
        {"a rule that accepts more than it may is asked about everything from there on",
         [](TRuleVisitor& v) {
             v.Form = TRuleVisitor::AtMostOrMore;
             v.More = [](TtiObject* o) { return NameOf(o) == "parent"; };
         },
         "parent@0 a@2 extra@1 parent@0 extra@1", "parent child list a b extra parent child list a b extra"},
    };
    for (const Case& c : cases) {
        TRuleVisitor ordinary;
        c.setUp(ordinary);
        TtiObject::Iterate(ordinary, starts);
        const TtiWalkPlan plan(starts);
        ASSERT_TRUE(plan.IsTree()) << c.name;
        TRuleVisitor planned;
        c.setUp(planned);
        TtiObject::Iterate(planned, plan);
        EXPECT_EQ(ordinary.Log.join(' ').toStdString(), c.touched) << c.name;
        EXPECT_EQ(planned.Log.join(' ').toStdString(), c.touched) << c.name;
        EXPECT_EQ(planned.Asked.join(' ').toStdString(), c.asked) << c.name;
    }
}

} // namespace
} // namespace verko::test
