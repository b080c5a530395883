// The object tree control: which mapping serves a node, lazy children, hidden nodes that keep their positions,
// the veto before the current node changes (through the view's own key handling too), and rebuilds asked for
// from inside tree events, which run only after the event has returned.
#include "TreeTestObjects.h"

#include "support/QStringPrinter.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Builds small object trees, drives the tree control and its model through them, and checks
// captions, row counts, logged mapping events and the current node. The first test needs no view:
// it asks a mapping list directly and takes the first mapping that serves. The others share one
// pattern: a TreeFixture is filled through its Root, SetRootNodeCount(1) makes the nodes, and
// Events, Calls and the hooks of the fixture show what the control asked. Objects must be added
// before the root count is set, because the nodes are made from what the folders hold at that
// time. Work the control puts off runs in RunQueued.
TEST(TreeObjectMappingTest, NodesAreServedByClassParentClassAndAcceptNodeInCollectionOrder) {
    TTreeFolder folder(QStringLiteral("F"));
    TTreeFolder otherFolder(QStringLiteral("G"));
    TTreeItem item(QStringLiteral("i"));
    TTreeSpecialItem special(QStringLiteral("s"));
    TTreeItem acceptedByCode(QStringLiteral("code"));

    TTreeObjectMappings mappings;
    TTreeObjectMapping* byCode = mappings.Add();
    byCode->Caption = QStringLiteral("byCode");
    byCode->ObjectClassName = QStringLiteral("verko::test::TTreeFolder"); // not looked at: OnAcceptNode decides alone
    byCode->OnAcceptNode = [&](TObjectTreeNode*, TtiObject* object, TtiObject*, bool& ok) {
        ok = object == &acceptedByCode;
    };
    TTreeObjectMapping* itemUnderG = mappings.Add();
    itemUnderG->Caption = QStringLiteral("itemUnderG");
    itemUnderG->ObjectClassName = QStringLiteral("verko::test::TTreeItem");
    itemUnderG->ParentClassName = QStringLiteral("verko::test::TTreeFolder");
    // With no accept event, the class names decide for this mapping, in contrast to byCode above.
    itemUnderG->OnAcceptNode = nullptr;
    TTreeObjectMapping* itemAnywhere = mappings.Add();
    itemAnywhere->Caption = QStringLiteral("itemAnywhere");
    itemAnywhere->ObjectClassName = QStringLiteral("verko::test::TTreeItem");
    TTreeObjectMapping* ancestorName = mappings.Add();
    ancestorName->Caption = QStringLiteral("tiObject");
    ancestorName->ObjectClassName = QStringLiteral("TtiObject");
    TTreeObjectMapping* empty = mappings.Add();
    empty->Caption = QStringLiteral("empty");

    // Walks the mappings in the order they were added and stops at the first that serves, so a
    // specific mapping has to stand before a general one. The item under G would be served by
    // itemAnywhere as well, but itemUnderG comes first.
    const auto served = [&](TtiObject* object, TtiObject* parent) {
        for (TTreeObjectMapping* mapping : mappings)
            if (mapping->Serves(nullptr, object, parent))
                return mapping->Caption;
        return QStringLiteral("none");
    };
    // Each row gives the object, its parent and the caption of the first mapping expected to
    // serve. The folder row shows both halves of the rule: byCode names the folder's class but its
    // event says no, and the two item mappings do not fit, so the entry for the ancestor class is
    // reached.
    struct Case {
        const char* name;
        TtiObject* object;
        TtiObject* parent;
        const char* expected;
    } cases[] = {
        {"accept-node mapping first, class names ignored", &acceptedByCode, &folder, "byCode"},
        {"parent class decides between two item mappings", &item, &otherFolder, "itemUnderG"},
        {"item without parent: the mapping without parent class", &item, nullptr, "itemAnywhere"},
        {"derived class by its ancestor's name", &special, &folder, "itemUnderG"},
        {"folder only by the framework ancestor's name", &folder, nullptr, "tiObject"},
        {"node without object: only the empty class name", nullptr, &folder, "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(served(c.object, c.parent), c.expected) << c.name;
    // The display name is the class name with "Mapping" put after it, so an empty class name
    // leaves the bare word.
    EXPECT_EQ(itemAnywhere->DisplayName(), "verko::test::TTreeItemMapping");
    EXPECT_EQ(empty->DisplayName(), "Mapping");
}

// A mapping that said no to a class before serves it as soon as its class name or an accept event says so: its
// earlier answers hold only for the name it had.
TEST(VirtualObjectTreeTest, MappingChangedAfterItsAnswerServesByTheNewRule) {
    TreeFixture f;
    f.Root.AddItem(QStringLiteral("r1"));
    f.Tree.SetRootNodeCount(1);
    TObjectTreeModel& model = f.Tree.Model();
    // The inner index is the root node, so this is its first child, the item r1.
    const QModelIndex item = model.index(0, 0, model.index(0, 0));
    // The folder mapping stands at position 0, ahead of the item mapping. Once it accepts the
    // item, its caption (the object's own, "r1") wins over the fixed one.
    TTreeObjectMapping* folders = f.Tree.ObjectMappings().Items(0);
    const QString folderClass = folders->ObjectClassName;
    // Reads through the model each time, so every check below asks again after the mapping has
    // been changed.
    const auto caption = [&] { return model.data(item).toString(); };

    EXPECT_EQ(caption(), "Eintrag");
    // The same question without a change in between must give the same answer, whether it is
    // worked out again or remembered.
    EXPECT_EQ(caption(), "Eintrag") << "asked again";
    folders->ObjectClassName = QStringLiteral("verko::test::TTreeItem");
    EXPECT_EQ(caption(), "r1") << "the folder mapping now names the item's class";
    folders->ObjectClassName = folderClass;
    EXPECT_EQ(caption(), "Eintrag");
    // The class name is back on the folder class here, so the item can only be accepted through
    // the event.
    folders->OnAcceptNode = [](TObjectTreeNode*, TtiObject*, TtiObject*, bool& ok) { ok = true; };
    EXPECT_EQ(caption(), "r1") << "an accept event decides alone";
}

TEST(VirtualObjectTreeTest, ChildrenAreCountedOnlyWhenExpandedOrWalked) {
    TreeFixture f;
    // The folder takes over the new object, and the returned pointer is kept only to add children
    // to it. The cast is needed because Add does not return the derived type.
    TTreeFolder* a = static_cast<TTreeFolder*>(f.Root.Add(std::make_unique<TTreeFolder>(QStringLiteral("A"))));
    a->AddItem(QStringLiteral("a1"));
    f.Root.AddItem(QStringLiteral("r1"));
    f.Tree.SetRootNodeCount(1);

    // The root starts open: its two children exist, the folder below it has not been asked for its children.
    EXPECT_EQ(f.Events["Folder.InitChildren.Root"], 1);
    EXPECT_EQ(f.Events["Folder.InitChildren.A"], 0);
    TObjectTreeModel& model = f.Tree.Model();
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(model.rowCount(root), 2);
    const QModelIndex folderA = model.index(0, 0, root);
    EXPECT_EQ(model.data(folderA).toString(), "A");
    EXPECT_EQ(model.data(model.index(1, 0, root)).toString(), "Eintrag"); // the fixed caption of the item mapping
    // A node can say it has children while its row count is still 0. The view can then offer to
    // expand it without the children being counted.
    EXPECT_TRUE(model.hasChildren(folderA));
    EXPECT_EQ(model.rowCount(folderA), 0);

    f.Tree.expand(folderA);
    EXPECT_EQ(f.Events["Folder.InitChildren.A"], 1);
    EXPECT_EQ(model.rowCount(folderA), 1);
    f.Tree.collapse(folderA);
    f.Tree.expand(folderA);
    EXPECT_EQ(f.Events["Folder.InitChildren.A"], 1) << "children are counted once";

    // Going to 0 and back to 1 throws the nodes away and makes new ones, so folder A is uncounted
    // again. This is why the second count below is right although children are counted once per
    // node.
    f.Tree.SetRootNodeCount(0);
    EXPECT_EQ(model.rowCount(), 0);
    f.Tree.SetRootNodeCount(1);
    // The search has to go into A to find a1, and nobody has expanded A since the rebuild. The
    // count must therefore be read after this line: one from the expansion, one from this walk.
    ASSERT_NE(f.Node(QStringLiteral("a1")), nullptr) << "a walk creates the children it passes";
    EXPECT_EQ(f.Events["Folder.InitChildren.A"], 2);
}

TEST(VirtualObjectTreeTest, HiddenNodesKeepTheirPositions) {
    TreeFixture f;
    f.Root.AddItem(QStringLiteral("r0"));
    f.Root.AddItem(QStringLiteral("r1"))->Hidden = true;
    f.Root.AddItem(QStringLiteral("r2"));
    f.Tree.SetRootNodeCount(1);
    const QModelIndex root = f.Tree.Model().index(0, 0);
    // Three rows, not two: a hidden node still counts, so row numbers, Index() and object
    // positions stay the same numbers. The assertion also keeps the loop from asking for rows that
    // do not exist.
    ASSERT_EQ(f.Tree.Model().rowCount(root), 3);
    const char* expected[] = {"r0", "r1", "r2"};
    for (int row = 0; row < 3; ++row) {
        TObjectTreeNode* node = f.Tree.Model().NodeOf(f.Tree.Model().index(row, 0, root));
        EXPECT_EQ(node->Index(), row);
        EXPECT_EQ(node->Object()->Caption(), expected[row]);
        // Only r1 was marked hidden before the nodes were made, so only row 1 may be hidden in the
        // view.
        EXPECT_EQ(f.Tree.isRowHidden(row, root), row == 1) << expected[row];
    }
    // Hiding later keeps the node where it is, too.
    f.Tree.Model().SetVisible(f.Node(QStringLiteral("r2")), false);
    EXPECT_TRUE(f.Tree.isRowHidden(2, root));
    EXPECT_EQ(f.Tree.Model().rowCount(root), 3);
}

// The questions are put in a fixed order: leave for the old node, select for the new one, then the
// signal. A refusal ends the chain, which is why "leave refuses" expects a single call. The calls
// column records the order, the current column the outcome.
TEST(VirtualObjectTreeTest, LeaveThenSelectDecideWhetherTheFocusMoves) {
    struct Case {
        const char* name;
        QStringList refuseLeave, refuseSelect;
        bool signalRefuses;
        const char* current;
        QStringList calls;
    } cases[] = {
        {"both allow", {}, {}, false, "b", {"leave a", "select b"}},
        {"leave refuses: select is not asked", {"a"}, {}, false, "a", {"leave a"}},
        {"select refuses", {}, {"b"}, false, "a", {"leave a", "select b"}},
        {"the window's signal refuses last", {}, {}, true, "a", {"leave a", "select b"}},
    };
    for (const Case& c : cases) {
        TreeFixture f;
        f.Root.AddItem(QStringLiteral("a"));
        f.Root.AddItem(QStringLiteral("b"));
        f.Tree.SetRootNodeCount(1);
        // The starting node is set while nothing refuses yet. With the refusals of the case
        // already in force, this step could fail before the key press is tested.
        ASSERT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("a")))) << c.name;
        // Forgets the calls made by the starting selection, so that only those of the key press
        // are compared.
        f.Calls.clear();
        f.RefuseLeave = c.refuseLeave;
        f.RefuseSelect = c.refuseSelect;
        QStringList changed;
        // The receiver answers through the pointer, so the signal has to be delivered directly,
        // before the control reads the answer.
        QObject::connect(&f.Tree, &TVirtualObjectTree::CurrentChanging, &f.Tree,
                         [&](TtiObject*, TtiObject*, bool* allowed) { *allowed = !c.signalRefuses; });
        QObject::connect(&f.Tree, &TVirtualObjectTree::CurrentChanged, &f.Tree,
                         [&](TtiObject* object) { changed << object->Caption(); });

        // The view's own key handling moves the focus through the same veto.
        f.Tree.setFocus();
        // a and b are neighbouring rows, so one step down from a asks for b. sendEvent returns
        // after the event was handled, and the results can be read at once.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&f.Tree, &down);

        EXPECT_EQ(f.Current(), c.current) << c.name;
        EXPECT_EQ(f.Calls, c.calls) << c.name;
        // The changed signal belongs to a finished move: once with b when it went through, not at
        // all after a refusal.
        EXPECT_EQ(changed, QString(c.current) == "b" ? QStringList{"b"} : QStringList{}) << c.name;
        // Current node and selection are kept apart in Qt. After a refused move the selection must
        // still be on the old row, or the highlight would show b while a is current.
        const QModelIndexList selected = f.Tree.selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1) << c.name;
        EXPECT_EQ(f.Tree.Model().NodeOf(selected.first())->Object()->Caption(), c.current) << c.name;
    }
}

// The event and the mapping's refusals are set against each other: the event allows only b, while
// the mapping would refuse b. That a is refused and b accepted shows that the event's answer
// counts, and the empty call log shows that the mappings were not asked at all.
TEST(VirtualObjectTreeTest, TheTreesOwnFocusEventDecidesAlone) {
    TreeFixture f;
    f.Root.AddItem(QStringLiteral("a"));
    f.Root.AddItem(QStringLiteral("b"));
    f.Tree.SetRootNodeCount(1);
    int asked = 0;
    f.Tree.OnFocusChanging = [&](TObjectTreeNode*, TObjectTreeNode* newNode, bool& allowed) {
        ++asked;
        allowed = newNode->Object()->Caption() == "b";
    };
    f.RefuseSelect = QStringList{"b"};
    EXPECT_FALSE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("a"))));
    EXPECT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("b"))));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(f.Calls.isEmpty()) << f.Calls.join(", ").toStdString();
}

TEST(VirtualObjectTreeTest, RebuildsAskedForInsideEventsRunAfterTheEvent) {
    TreeFixture f;
    f.Root.AddItem(QStringLiteral("a"), 11);
    TTreeFolder* folder = static_cast<TTreeFolder*>(f.Root.Add(std::make_unique<TTreeFolder>(QStringLiteral("F"))));
    folder->AddItem(QStringLiteral("f1"), 21);
    folder->AddItem(QStringLiteral("f2"), 22);
    f.Tree.SetRootNodeCount(1);
    // Finding f2 walks into the folder and creates its children, so the later counts start from a
    // tree that is already built.
    ASSERT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("f2"))));

    // Leaving f2, the window refreshes the tree, as a save of its frame may: the node being left stays as it is
    // until the veto is over.
    bool untouched = false;
    // Asks for the refresh in the middle of the veto, then looks at once whether the current node
    // is the same one and no node was initialised anew.
    f.OnLeave = [&](TtiObject*) {
        TObjectTreeNode* leaving = f.Tree.CurrentNode();
        const int before = f.Events["Folder.InitNode"];
        f.Tree.Aktualisieren();
        untouched = f.Tree.CurrentNode() == leaving && f.Events["Folder.InitNode"] == before;
    };
    const int initsBefore = f.Events["Folder.InitNode"];
    EXPECT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("a"))));
    // The next move leaves a node too, and the hook would then ask for another refresh.
    f.OnLeave = nullptr;
    EXPECT_TRUE(untouched);
    // Still unchanged after SetCurrentNode has returned: the refresh waits for the event queue,
    // not just for the end of the veto.
    EXPECT_EQ(f.Events["Folder.InitNode"], initsBefore);
    f.RunQueued();
    EXPECT_GT(f.Events["Folder.InitNode"], initsBefore) << "the queued refresh ran";
    EXPECT_EQ(f.Current(), "a");

    // Emptying the tree from a select event, likewise.
    int rowsInside = -1;
    // The starting value -1 cannot be a row count, so the 1 expected below also proves that the
    // hook ran.
    f.OnSelect = [&](TtiObject*) {
        f.Tree.SetRootNodeCount(0);
        rowsInside = f.Tree.Model().rowCount();
    };
    EXPECT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("f1"))));
    f.OnSelect = nullptr;
    // Inside the event the root row was still there although a count of 0 had been set. It goes
    // only when the queue runs.
    EXPECT_EQ(rowsInside, 1);
    f.RunQueued();
    EXPECT_EQ(f.Tree.Model().rowCount(), 0);
}

TEST(VirtualObjectTreeTest, AktualisierenFindsTheCurrentNodeByIdentifierAtItsNewPosition) {
    TreeFixture f;
    TTreeFolder* folder = static_cast<TTreeFolder*>(f.Root.Add(std::make_unique<TTreeFolder>(QStringLiteral("F"))));
    folder->AddItem(QStringLiteral("f1"), 21);
    folder->AddItem(QStringLiteral("f2"), 22);
    f.Tree.SetRootNodeCount(1);
    ASSERT_TRUE(f.Tree.SetCurrentNode(f.Node(QStringLiteral("f2"))));
    // Fixes the starting position, so that the 0 found after the refresh shows a real move.
    ASSERT_EQ(f.Tree.CurrentNode()->Index(), 1);

    // The objects outlive the nodes that show them: taken out of the folder, kept alive by the test.
    const std::unique_ptr<TtiObject> f1 = folder->Extract(folder->Items(0));
    // f2 has moved from position 1 to 0. Searching by position would miss it; its identifier 22
    // still finds it.
    f.Tree.Aktualisieren();
    EXPECT_EQ(f.Current(), "f2");
    EXPECT_EQ(f.Tree.CurrentNode()->Index(), 0);

    // Gone altogether: the deepest node of the path that is left, the folder.
    const std::unique_ptr<TtiObject> f2 = folder->Extract(folder->Items(0));
    // With f1 out, Items(0) was f2, so the folder is now empty. The path Root, F, f2 can be
    // followed only as far as F.
    f.Tree.Aktualisieren();
    EXPECT_EQ(f.Current(), "F");
}

} // namespace
} // namespace verko::test
