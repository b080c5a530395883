#pragma once
// TVirtualObjectTree: the navigation tree. Each node holds one model object, never owned by the tree; the mappings
// (ObjectMappings, in collection order) decide per kind of node what it holds, shows and does, and the lazily
// filled model (TObjectTreeModel) creates nodes only when they are first expanded or walked.
//
// What a window that embeds the tree uses:
// - SetRootNodeCount(1) opens the tree through the mappings, 0 empties it; SetRootObject starts it at one object;
// - CurrentNode / CurrentObject, SetCurrentNode / SetCurrentObject (through the veto below);
// - the veto before the current node changes: OnFocusChanging when set decides alone; otherwise the leaving node's
//   mapping (OnLeaveNode), then the new node's (OnSelectNode), then the signal CurrentChanging may refuse; the
//   focus moves only when all allowed it, and CurrentChanged follows;
// - Aktualisieren rebuilds the tree and finds the node that was current again by the classes and identifiers of
//   its path from the root;
// - GetPopupNode / GetPopupObject for the commands of a popup menu.
// Rebuilds asked for from inside a mapping event or the veto run once that has returned (queued), never
// re-entrantly.
#include "controls/ObjectTreeModel.h"
#include "controls/TreeObjectMappings.h"
#include "opf/Oid.h"

#include <QtCore/QHash>
#include <QtCore/QPoint>
#include <QtWidgets/QTreeView>
#include <functional>
#include <memory>

class QMenu;

// One step of a node's path from the root: the class name and identifier of its object, and its position.
struct TObjectTreePathStep {
    QString ClassName;
    TOID Oid;
    int Index = 0;
};
using TObjectTreePath = std::vector<TObjectTreePathStep>;

class TVirtualObjectTree : public QTreeView {
    Q_OBJECT

public:
    explicit TVirtualObjectTree(QWidget* parent = nullptr);
    ~TVirtualObjectTree() override;

    TTreeObjectMappings& ObjectMappings() { return *FMappings; }
    // Copies the given collection.
    void SetObjectMappings(const TTreeObjectMappings& mappings) { FMappings->Assign(mappings); }
    TObjectTreeModel& Model() const { return *FModel; }

    int RootNodeCount() const { return FModel->RootNodeCount(); }
    void SetRootNodeCount(int count) { FModel->SetRootNodeCount(count); }
    void SetRootObject(TtiObject* object) { FModel->SetRootObject(object); }

    TtiObject* GetDataObject(const TObjectTreeNode* node) const { return FModel->GetDataObject(node); }
    TtiObject* GetParentDataObject(const TObjectTreeNode* node) const { return FModel->GetParentDataObject(node); }
    // The node under the point at which the popup menu was last opened by this tree; nullptr when none.
    TObjectTreeNode* GetPopupNode(const QMenu* popupMenu) const;
    TtiObject* GetPopupObject(const QMenu* popupMenu) const { return GetDataObject(GetPopupNode(popupMenu)); }
    // The tree's own popup menu, for nodes whose mapping has none (not owned).
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    // The popup menu of the node: its mapping's, else the tree's own.
    QMenu* PopupMenuOf(TObjectTreeNode* node) const;

    TObjectTreeNode* CurrentNode() const { return FModel->NodeOf(currentIndex()); }
    TtiObject* CurrentObject() const { return GetDataObject(CurrentNode()); }
    // Moves the focus to the node through the veto; true when it moved (or was there already).
    bool SetCurrentNode(TObjectTreeNode* node);
    // The first node in walk order that holds the object (walking creates children); the focus through the veto.
    bool SetCurrentObject(const TtiObject* object);
    // The first node in walk order for which found says true; children are created as the walk goes. Nodes of
    // objects in posDeleted are not entered.
    TObjectTreeNode* FindNode(const std::function<bool(TObjectTreeNode*)>& found);

    TObjectTreePath PathOf(const TObjectTreeNode* node) const;
    // The node at the end of the path, matched step by step by class name and identifier (the position decides
    // between equals); the deepest node reached when the path breaks off; nullptr for an empty tree.
    TObjectTreeNode* FindPath(const TObjectTreePath& path);
    // Empties and reopens the tree (root count 1) and focuses the node that was current again, or the deepest
    // node of its path that still exists. Queued when asked for from inside a mapping event or the veto.
    void Aktualisieren();

    void SetImages(const QList<QIcon>& images) { FModel->SetImages(images); }

    // Gives the order of two sibling nodes for one sort (negative: the first goes first), so that what the order
    // depends on is read once per sort; when set, a node's children are sorted by it when the node is expanded and
    // by SortNode.
    std::function<TObjectTreeModel::TCompareNodes()> OnCompareNodes;
    // Sorts the node's children by OnCompareNodes (the root nodes for nullptr), creating them first.
    void SortNode(TObjectTreeNode* node);

    // Dragging over a node (nullptr: none under the point): true accepts a copy. `source` is the widget the drag
    // started in (nullptr from another program).
    std::function<bool(QObject* source, TObjectTreeNode* node)> OnDragOver;
    std::function<void(QObject* source, TObjectTreeNode* node)> OnDragDrop;
    // The tree wants the hint for the node under the mouse (the hint text stays the node's caption).
    std::function<void(TObjectTreeNode* node)> OnGetHint;

    // The tree's own focus-changing event: when set, its answer alone decides (the mappings are not asked).
    std::function<void(TObjectTreeNode* oldNode, TObjectTreeNode* newNode, bool& allowed)> OnFocusChanging;

    // The veto; used by the selection model. True when the focus may move from oldNode to newNode.
    bool AllowFocusChange(TObjectTreeNode* oldNode, TObjectTreeNode* newNode);

Q_SIGNALS:
    // Before the current node changes, after the mappings allowed it; a receiver refuses with *allowed = false.
    void CurrentChanging(TtiObject* oldObject, TtiObject* newObject, bool* allowed);
    void CurrentChanged(TtiObject* object);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Delete runs the removal entry of the current node's popup (EntfAusPopup), as the popup opened on that node.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RowsInserted(const QModelIndex& parent, int first, int last);
    void ApplyRowState(const QModelIndex& index, const QModelIndex& parent); // parent: the index's parent
    void ShowPopup(const QPoint& pos);

    std::unique_ptr<TTreeObjectMappings> FMappings;
    TObjectTreeModel* FModel;
    QMenu* FPopupMenu = nullptr;
    QHash<const QMenu*, QPoint> FPopupPoints;
    bool FInFocusChange = false;
};
