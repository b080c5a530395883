/*
 * Builds an in-memory folder tree and binds it to the tree control through two mappings, so that a
 * test can watch what the control asks for. The control finds a node's object by its position in
 * the parent folder: the accept handlers decide which mapping fits, the init handlers hand out the
 * object, and the folder mapping reports the number of children. Handlers write to shared counters
 * and a call log, and selecting or leaving can be refused by caption. Objects belong to their
 * folder; nodes only refer to them.
 */
#pragma once
// Small model objects for the tree's own tests (their class names carry the namespace): folders (lists that own items)
// and items, one item class derived from another, and a tree fixture whose mappings show a folder's items below it and
// count every event they get.
#include "controls/VirtualObjectTree.h"
#include "opf/ObjectList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace verko::test {

// Hidden has to be set before the tree initialises the item's node, since the item mapping reads
// it there.
class TTreeItem : public TtiObject {
    Q_OBJECT

public:
    // Q_INVOKABLE makes the constructor known to the meta-object, which QMetaObject::newInstance
    // needs.
    Q_INVOKABLE TTreeItem() = default;
    explicit TTreeItem(const QString& name, qint64 id = 0) : FName(name) {
        // An id of 0 means none: the OID is then left as the base class sets it up.
        if (id)
            OID().SetAsInteger(id);
    }
    QString Caption() const override { return FName; }
    bool Hidden = false;

private:
    QString FName;
};

// The fixture adds no mapping under this class name, only one for its base class.
class TTreeSpecialItem : public TTreeItem {
    Q_OBJECT

public:
    Q_INVOKABLE TTreeSpecialItem() = default;
    using TTreeItem::TTreeItem;
};

class TTreeFolder : public TtiObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TTreeFolder() = default;
    explicit TTreeFolder(const QString& name) : FName(name) {}
    QString Caption() const override { return FName; }
    // The folder takes ownership; the returned pointer is for use only while the folder keeps the
    // item. T needs a constructor taking name and id, so a subfolder, which takes a name alone,
    // has to go in through Add.
    template <class T = TTreeItem> T* AddItem(const QString& name, qint64 id = 0) {
        return static_cast<T*>(Add(std::unique_ptr<TtiObject>(std::make_unique<T>(name, id))));
    }

private:
    QString FName;
};

// A root folder with subfolders and items; one mapping for folders and one for items, each a folder's children
// by position. Every event is counted by "<mapping>.<event>".
class TreeFixture {
public:
    // The handlers capture this, so a fixture must stay where it was built and not be copied.
    TreeFixture() {
        TTreeObjectMapping* folders = Tree.ObjectMappings().Add();
        folders->ObjectClassName = QStringLiteral("verko::test::TTreeFolder");
        folders->OnAcceptParent = [this](TObjectTreeNode* parent, TObjectTreeNode* node, TtiObject* parentObject,
                                         bool& ok) {
            // A node without a parent is accepted as the root. Below it both the parent and the
            // object at the node's position must be folders: with a folder at 0 and an item at 1,
            // index 0 is accepted and 1 refused. Past the end ItemAt gives nullptr, which the cast
            // also turns into a refusal.
            ok = !parent || (qobject_cast<TTreeFolder*>(parentObject) &&
                             qobject_cast<TTreeFolder*>(ItemAt(parentObject, node->Index())));
        };
        folders->OnInitNode = [this](TObjectTreeNode* parent, TObjectTreeNode* node, TtiObject* parentObject,
                                     TtiObject*& object, TObjectTreeInitStates& states) {
            ++Events["Folder.InitNode"];
            object = parent ? ItemAt(parentObject, node->Index()) : &Root;
            // Every folder claims children, even an empty one, whose count of 0 comes later from
            // OnInitChildren. Only the root starts expanded.
            states = ivsHasChildren | (object == &Root ? ivsExpanded : ivsNone);
        };
        folders->OnInitChildren = [this](TObjectTreeNode*, TtiObject* object, int& count) {
            ++Events["Folder.InitChildren." + object->Caption()];
            // Counts subfolders and items together, because both mappings use the node's index as
            // a position in this one list.
            count = static_cast<TTreeFolder*>(object)->Count();
        };
        folders->OnGetCaption = [](TObjectTreeNode*, TtiObject* object, int, QString& text) {
            text = object->Caption();
        };
        TTreeObjectMapping* items = Tree.ObjectMappings().Add();
        items->ObjectClassName = QStringLiteral("verko::test::TTreeItem");
        items->Caption = QStringLiteral("Eintrag");
        items->OnAcceptParent = [](TObjectTreeNode*, TObjectTreeNode*, TtiObject* parentObject, bool& ok) {
            // Checks the parent only, so a position holding a folder passes here too; the folder
            // mapping, added first, is the one that looks at the position.
            ok = qobject_cast<TTreeFolder*>(parentObject) != nullptr;
        };
        items->OnInitNode = [this](TObjectTreeNode*, TObjectTreeNode* node, TtiObject* parentObject, TtiObject*& object,
                                   TObjectTreeInitStates& states) {
            ++Events["Item.InitNode"];
            object = ItemAt(parentObject, node->Index());
            // The flag is added to the states passed in, whereas the folder handler overwrites
            // them.
            if (static_cast<TTreeItem*>(object)->Hidden)
                states |= ivsHidden;
        };
        items->OnSelectNode = [this](TObjectTreeNode*, TtiObject* object, bool& allowed) {
            // Logged before the answer is worked out, so a refused selection appears in Calls as
            // well.
            Calls << "select " + object->Caption();
            allowed = !RefuseSelect.contains(object->Caption());
            if (OnSelect)
                OnSelect(object);
        };
        items->OnLeaveNode = [this](TObjectTreeNode*, TtiObject* object, bool& allowed) {
            Calls << "leave " + object->Caption();
            allowed = !RefuseLeave.contains(object->Caption());
            if (OnLeave)
                OnLeave(object);
        };
    }

    // The folder's item at a node's position; nullptr past its end.
    TtiObject* ItemAt(TtiObject* folder, int index) const {
        auto* list = static_cast<TTreeFolder*>(folder);
        return index < list->Count() ? list->Items(index) : nullptr;
    }

    // Nodes that have no object yet are skipped. Captions should be unique within a test, as
    // nothing else tells the nodes apart.
    TObjectTreeNode* Node(const QString& caption) {
        return Tree.FindNode(
            [&](TObjectTreeNode* node) { return node->Object() && node->Object()->Caption() == caption; });
    }
    QString Current() const { return Tree.CurrentObject() ? Tree.CurrentObject()->Caption() : QStringLiteral("-"); }
    // Delivers posted events, so that work the tree has queued is done before a test checks it.
    static void RunQueued() { QCoreApplication::processEvents(); }

    // Declared before Tree and so destroyed after it: the objects still exist while the tree is
    // torn down.
    TTreeFolder Root{QStringLiteral("Root")};
    TVirtualObjectTree Tree;
    // For OnInitChildren the folder's caption is appended, as in "Folder.InitChildren.Root", which
    // counts each folder separately.
    QHash<QString, int> Events;
    QStringList Calls;
    QStringList RefuseSelect, RefuseLeave;
    std::function<void(TtiObject*)> OnSelect, OnLeave;
};

} // namespace verko::test
