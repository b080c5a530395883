#pragma once
// TObjectTreeModel: the lazily filled item model behind TVirtualObjectTree. Every node holds one model object
// (never owned, freed or copied here); the mappings decide per node what it holds and shows:
// - a node's children are counted (OnInitChildren of its mapping) only when it is expanded or walked the first time;
// - each new child is given to the first mapping whose OnAcceptParent accepts it, whose OnInitNode sets its object
//   and initial states;
// - hidden nodes stay in the model and keep their positions, so the mappings' rules by position ("child 0 of the
//   school") hold whatever is shown; the view hides their rows.
// Structural changes asked for from inside a mapping event (new root count, a re-initialisation, a new child count)
// are queued and run after the event has returned, so that no event ever sees its own node freed under it.
#include "controls/TreeObjectMapping.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <functional>
#include <memory>
#include <vector>

class TTreeObjectMappings;

class TObjectTreeNode {
public:
    // nullptr for a root node.
    TObjectTreeNode* Parent() const { return FParent && FParent->FParent ? FParent : nullptr; }
    // The position among its siblings in the order of creation, hidden ones counted: the position in the list its
    // mapping took the object from. Sorting moves rows, never this.
    int Index() const { return FIndex; }
    // The row among its siblings as shown (after sorting).
    int Row() const { return FRow; }
    TtiObject* Object() const { return FObject; }
    bool IsVisible() const { return FVisible; }
    bool IsDisabled() const { return FDisabled; }
    bool IsExpandedAtStart() const { return FExpanded; }
    // The has-children state: children will be created on demand.
    bool HasChildrenState() const { return FHasChildren; }
    bool ChildrenInitialized() const { return FChildrenInitialized; }
    // The children created so far (all of them once ChildrenInitialized), by row.
    int ChildCount() const { return int(FChildren.size()); }
    TObjectTreeNode* Child(int index) const { return FChildren.at(size_t(index)).get(); }

private:
    friend class TObjectTreeModel;
    TObjectTreeNode* FParent = nullptr;
    int FIndex = 0;
    int FRow = 0;
    TtiObject* FObject = nullptr;
    bool FVisible = true;
    bool FDisabled = false;
    bool FExpanded = false;
    bool FHasChildren = false;
    bool FChildrenInitialized = false;
    std::vector<std::unique_ptr<TObjectTreeNode>> FChildren;
};

class TObjectTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum TRole { ObjectRole = Qt::UserRole + 1, VisibleRole, StateImageRole, GhostedRole };

    explicit TObjectTreeModel(TTreeObjectMappings& mappings, QObject* parent = nullptr);
    ~TObjectTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    TObjectTreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TObjectTreeNode* node) const;

    // 1 opens the tree (the mappings build it), 0 empties it; the objects stay where they are.
    int RootNodeCount() const { return FRoot->ChildCount(); }
    void SetRootNodeCount(int count);
    // One root node that holds object, with children, open; no mapping is asked to create it.
    void SetRootObject(TtiObject* object);

    // The object of the node, nullptr for no node.
    TtiObject* GetDataObject(const TObjectTreeNode* node) const { return node ? node->FObject : nullptr; }
    TtiObject* GetParentDataObject(const TObjectTreeNode* node) const;
    // The first mapping in collection order that serves the node; nullptr for none.
    TTreeObjectMapping* FindMapping(TObjectTreeNode* node) const;

    // Creates the node's children when that has not happened yet (walking the tree does this too).
    void InitChildren(TObjectTreeNode* node);
    // Runs InitNode of the node's mapping again on the node (its position stays), and with recursive on every
    // child already created. Queued inside mapping events.
    void ReinitNode(TObjectTreeNode* node, bool recursive);
    // Sets the number of children (new ones are created and initialised at the end, surplus ones go), and
    // re-initialises the node recursively. Queued inside mapping events.
    void SetChildCount(TObjectTreeNode* node, int count);
    void SetVisible(TObjectTreeNode* node, bool visible);
    // Drops the node's children and creates them anew through its mapping (not recursively): the node is marked
    // as having children again. Queued inside mapping events.
    void ReinitChildren(TObjectTreeNode* node);
    // The node's caption and images changed.
    void NodeChanged(TObjectTreeNode* node);
    // Every shown node's caption, images and marks changed (a repaint of the whole tree).
    void AllNodesChanged();

    // Negative when the first node goes before the second; 0 keeps their order.
    using TCompareNodes = std::function<int(TObjectTreeNode*, TObjectTreeNode*)>;
    // Orders the node's children (stably) by compare; nullptr sorts the root nodes.
    void SortChildren(TObjectTreeNode* node, const TCompareNodes& compare);

    // The font marks of a node (bold, italic) and its text colour; an invalid colour keeps the view's.
    struct TTextMarks {
        bool Bold = false;
        bool Italic = false;
        QColor Color;
    };
    std::function<void(TObjectTreeNode* node, TTextMarks& marks)> OnPaintText;

    // The common image list of the tree's nodes.
    void SetImages(const QList<QIcon>& images) { FImages = images; }
    const QList<QIcon>& Images() const { return FImages; }

    // True while a mapping event runs.
    bool InEvent() const { return FEventDepth > 0; }
    // Runs fn as a mapping event: structural changes it asks for are queued.
    void RunEvent(const std::function<void()>& fn) const;
    // Runs fn now, or after the running mapping event has returned (queued on the event loop).
    void RunOutsideEvents(const std::function<void()>& fn);

Q_SIGNALS:
    void NodeVisibilityChanged(const QModelIndex& index, bool visible);

private:
    void InitNewNode(TObjectTreeNode* parent, TObjectTreeNode* node);
    void ApplyInitStates(TObjectTreeNode* node, TObjectTreeInitStates states);
    void RemoveChildren(TObjectTreeNode* node, int from);
    // Puts sorted children back into the order of their creation, so that rows and list positions agree again.
    void RestoreCreationOrder(TObjectTreeNode* node);
    void Reorder(TObjectTreeNode* node, std::vector<std::unique_ptr<TObjectTreeNode>> order);
    void AddChildren(TObjectTreeNode* node, int count);
    void ReinitNow(TObjectTreeNode* node, bool recursive);
    QString Caption(TObjectTreeNode* node) const;
    QVariant Decoration(TObjectTreeNode* node) const;
    int Image(TObjectTreeNode* node, TObjectTreeImageKind kind, bool& ghosted) const;

    TTreeObjectMappings& FMappings;
    std::unique_ptr<TObjectTreeNode> FRoot;
    QList<QIcon> FImages;
    mutable int FEventDepth = 0;
};
