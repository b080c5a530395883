/*
 * Answers the view from a tree of nodes under FRoot, which stands for the invalid index and is
 * never shown itself. Captions and images come through data from the node's mapping, looked up
 * anew on each request; children are built by InitChildren, then AddChildren, then InitNewNode. An
 * index carries its node's address, so FRow has to match the node's place in its parent's list.
 * FEventDepth, raised around the handlers, decides whether a structural change runs at once or is
 * queued.
 */
#include "controls/ObjectTreeModel.h"

#include <algorithm>

#include "controls/TreeObjectMappings.h"
#include "opf/Object.h"

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

// Counts instead of setting a flag because events nest: a caption read from inside OnInitNode
// takes the depth from 1 to 2 and back to 1, so InEvent stays true for the outer handler. The
// destructor covers early returns and exceptions.
struct TEventScope {
    explicit TEventScope(int& depth) : Depth(depth) { ++Depth; }
    ~TEventScope() { --Depth; }
    int& Depth;
};

} // namespace

TObjectTreeModel::TObjectTreeModel(TTreeObjectMappings& mappings, QObject* parent)
    : QAbstractItemModel(parent), FMappings(mappings), FRoot(std::make_unique<TObjectTreeNode>()) {
    // Marks the root as filled, so that fetchMore leaves it alone: its children come from explicit
    // calls such as SetRootNodeCount.
    FRoot->FChildrenInitialized = true;
}

TObjectTreeModel::~TObjectTreeModel() = default;

TObjectTreeNode* TObjectTreeModel::NodeOf(const QModelIndex& index) const {
    // An index of another model, such as a proxy's, carries a foreign pointer that must not be
    // cast to a node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TObjectTreeNode*>(index.internalPointer());
}

QModelIndex TObjectTreeModel::IndexOf(const TObjectTreeNode* node) const {
    // The root maps to the invalid index, which is how parent() reports top-level rows.
    if (!node || node == FRoot.get())
        return {};
    return createIndex(node->FRow, 0, const_cast<TObjectTreeNode*>(node));
}

QModelIndex TObjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const TObjectTreeNode* node = parent.isValid() ? NodeOf(parent) : FRoot.get();
    if (!node || row >= node->ChildCount())
        return {};
    return createIndex(row, 0, node->Child(row));
}

QModelIndex TObjectTreeModel::parent(const QModelIndex& child) const {
    const TObjectTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->FParent) : QModelIndex();
}

int TObjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const TObjectTreeNode* node = parent.isValid() ? NodeOf(parent) : FRoot.get();
    return node ? node->ChildCount() : 0;
}

int TObjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TObjectTreeModel::hasChildren(const QModelIndex& parent) const {
    const TObjectTreeNode* node = parent.isValid() ? NodeOf(parent) : FRoot.get();
    if (!node)
        return false;
    // Before the children exist the has-children state answers, so the view can draw an expander
    // without running OnInitChildren. Afterwards the real list counts, and a node whose mapping
    // counted 0 loses its expander.
    return node->FChildrenInitialized ? !node->FChildren.empty() : node->FHasChildren;
}

bool TObjectTreeModel::canFetchMore(const QModelIndex& parent) const {
    const TObjectTreeNode* node = parent.isValid() ? NodeOf(parent) : FRoot.get();
    return node && !node->FChildrenInitialized && node->FHasChildren;
}

void TObjectTreeModel::fetchMore(const QModelIndex& parent) {
    InitChildren(parent.isValid() ? NodeOf(parent) : FRoot.get());
}

Qt::ItemFlags TObjectTreeModel::flags(const QModelIndex& index) const {
    const TObjectTreeNode* node = NodeOf(index);
    if (!node || node->FDisabled)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TObjectTreeModel::data(const QModelIndex& index, int role) const {
    TObjectTreeNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Caption(node);
    case Qt::DecorationRole:
        return Decoration(node);
    case Qt::FontRole:
    case Qt::ForegroundRole: {
        if (!OnPaintText)
            return {};
        // The view asks for font and colour separately, so OnPaintText runs once for each of the
        // two roles.
        TTextMarks marks;
        {
            TEventScope scope(FEventDepth);
            OnPaintText(node, marks);
        }
        if (role == Qt::ForegroundRole)
            return marks.Color.isValid() ? QVariant(marks.Color) : QVariant();
        if (!marks.Bold && !marks.Italic)
            return {};
        // Only bold and italic are set; Qt's standard delegate resolves the remaining attributes
        // from the view's font.
        QFont font;
        font.setBold(marks.Bold);
        font.setItalic(marks.Italic);
        return font;
    }
    case ObjectRole:
        return QVariant::fromValue(static_cast<QObject*>(node->FObject));
    case VisibleRole:
        return node->FVisible;
    case StateImageRole: {
        bool ghosted = false;
        return Image(node, ikState, ghosted);
    }
    case GhostedRole: {
        bool ghosted = false;
        Image(node, ikNormal, ghosted);
        return ghosted;
    }
    default:
        return {};
    }
}

TtiObject* TObjectTreeModel::GetParentDataObject(const TObjectTreeNode* node) const {
    return node ? GetDataObject(node->Parent()) : nullptr;
}

TTreeObjectMapping* TObjectTreeModel::FindMapping(TObjectTreeNode* node) const {
    if (!node || node == FRoot.get())
        return nullptr;
    TtiObject* object = node->FObject;
    TtiObject* parentObject = GetParentDataObject(node);
    const QMetaObject* objectMeta = object ? object->metaObject() : nullptr;
    TEventScope scope(FEventDepth);
    // The first mapping that passes both tests wins, so a general mapping placed before a special
    // one hides it. A node without an object is tested with a null meta-object.
    for (TTreeObjectMapping* mapping : FMappings)
        if (!mapping->RejectsClass(objectMeta) && mapping->Serves(node, object, parentObject))
            return mapping;
    return nullptr;
}

QString TObjectTreeModel::Caption(TObjectTreeNode* node) const {
    TTreeObjectMapping* mapping = FindMapping(node);
    if (!mapping)
        return {};
    if (!mapping->OnGetCaption)
        return mapping->Caption;
    QString text;
    TEventScope scope(FEventDepth);
    mapping->OnGetCaption(node, node->FObject, -1, text);
    return text;
}

int TObjectTreeModel::Image(TObjectTreeNode* node, TObjectTreeImageKind kind, bool& ghosted) const {
    TTreeObjectMapping* mapping = FindMapping(node);
    if (!mapping)
        return -1;
    // Without a handler the fixed ImageIndex serves the normal and selected kinds only, and
    // ghosted keeps the caller's value.
    if (!mapping->OnGetImageIndex)
        return kind == ikNormal || kind == ikSelected ? mapping->ImageIndex : -1;
    int index = -1;
    TEventScope scope(FEventDepth);
    mapping->OnGetImageIndex(node, node->FObject, kind, -1, ghosted, index);
    return index;
}

QVariant TObjectTreeModel::Decoration(TObjectTreeNode* node) const {
    bool ghosted = false;
    const int normal = Image(node, ikNormal, ghosted);
    bool ignored = false;
    const int state = Image(node, ikState, ignored);
    // -1 and indexes beyond the image list give a null icon, which counts as no image.
    const auto icon = [this](int i) { return i >= 0 && i < FImages.size() ? FImages.at(i) : QIcon(); };
    const QIcon normalIcon = icon(normal);
    const QIcon stateIcon = icon(state);
    if (normalIcon.isNull() && stateIcon.isNull())
        return {};
    // The state image stands left of the normal one, as the tree shows both in one row; ghosted images are the
    // icon's disabled form.
    const QSize size(16, 16);
    const QIcon::Mode mode = ghosted ? QIcon::Disabled : QIcon::Normal;
    if (stateIcon.isNull())
        return normalIcon.pixmap(size, mode);
    // With a state image the pixmap is 32 by 16, the state at x 0 and the normal image at x 16.
    // Without a normal image the right half stays transparent.
    QPixmap both(size.width() * 2, size.height());
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, stateIcon.pixmap(size));
    if (!normalIcon.isNull())
        painter.drawPixmap(size.width(), 0, normalIcon.pixmap(size, mode));
    return both;
}

void TObjectTreeModel::RunEvent(const std::function<void()>& fn) const {
    TEventScope scope(FEventDepth);
    fn();
}

void TObjectTreeModel::RunOutsideEvents(const std::function<void()>& fn) {
    if (!InEvent()) {
        fn();
        return;
    }
    // The model is the timer's context object, so a queued fn is dropped if the model is destroyed
    // first.
    QTimer::singleShot(0, this, fn);
}

// The first three states are overwritten, but ivsHidden can only hide: its absence does not show a
// node again. ReinitNow therefore sets FVisible to true beforehand.
void TObjectTreeModel::ApplyInitStates(TObjectTreeNode* node, TObjectTreeInitStates states) {
    node->FHasChildren = states & ivsHasChildren;
    node->FExpanded = states & ivsExpanded;
    node->FDisabled = states & ivsDisabled;
    if (states & ivsHidden)
        node->FVisible = false;
}

// Stops at the first mapping that accepts, even one without OnInitNode; the node then keeps the
// object and states it had, as it does when none accepts. ReinitNow calls this too, for nodes
// already in the tree. Top-level nodes are offered with a null parent, so handlers are not handed
// FRoot.
void TObjectTreeModel::InitNewNode(TObjectTreeNode* parent, TObjectTreeNode* node) {
    TtiObject* parentObject = parent == FRoot.get() ? nullptr : parent->FObject;
    TObjectTreeNode* parentArg = parent == FRoot.get() ? nullptr : parent;
    TEventScope scope(FEventDepth);
    for (TTreeObjectMapping* mapping : FMappings) {
        if (!mapping->OnAcceptParent)
            continue;
        bool accepted = false;
        mapping->OnAcceptParent(parentArg, node, parentObject, accepted);
        if (!accepted)
            continue;
        if (mapping->OnInitNode) {
            TtiObject* object = nullptr;
            TObjectTreeInitStates states = ivsNone;
            mapping->OnInitNode(parentArg, node, parentObject, object, states);
            node->FObject = object;
            ApplyInitStates(node, states);
        }
        return;
    }
}

void TObjectTreeModel::AddChildren(TObjectTreeNode* node, int count) {
    const int first = node->ChildCount();
    if (count <= 0)
        return;
    std::vector<std::unique_ptr<TObjectTreeNode>> fresh;
    for (int i = 0; i < count; ++i) {
        // With 3 children present and 2 asked for, the new ones get index and row 3 and 4. FParent
        // is set before InitNewNode, so a handler can already walk up from the child.
        auto child = std::make_unique<TObjectTreeNode>();
        child->FParent = node;
        child->FIndex = first + i;
        child->FRow = first + i;
        fresh.push_back(std::move(child));
    }
    // Initialised before the rows are announced, so that the view sees their final states, and kept out of the
    // parent until then: a message an event shows runs the event loop, and the view must not meet rows it was not
    // told of.
    for (auto& child : fresh)
        InitNewNode(node, child.get());
    beginInsertRows(IndexOf(node), first, first + count - 1);
    for (auto& child : fresh)
        node->FChildren.push_back(std::move(child));
    endInsertRows();
    // Has to follow endInsertRows: filling a child announces rows under that child's own index,
    // which the view must know by then.
    for (int i = first; i < node->ChildCount(); ++i)
        if (node->Child(i)->FExpanded)
            InitChildren(node->Child(i));
}

void TObjectTreeModel::InitChildren(TObjectTreeNode* node) {
    if (!node || node->FChildrenInitialized)
        return;
    // Set before the handler runs, so that a handler leading back to InitChildren for this node
    // returns at once instead of creating the children twice.
    node->FChildrenInitialized = true;
    // Stays 0 without a mapping or handler; AddChildren then does nothing and the node ends as a
    // leaf.
    int count = 0;
    if (node->FHasChildren) {
        TTreeObjectMapping* mapping = FindMapping(node);
        if (mapping && mapping->OnInitChildren) {
            TEventScope scope(FEventDepth);
            mapping->OnInitChildren(node, node->FObject, count);
        }
    }
    AddChildren(node, count);
}

// Keeps the children created first and destroys the others with their subtrees. Rows with creation
// indexes 2, 0, 1 and from 2 are first put back to 0, 1, 2, so that index 2 is the one to go. The
// remaining indexes thus stay without gaps, which RestoreCreationOrder relies on.
void TObjectTreeModel::RemoveChildren(TObjectTreeNode* node, int from) {
    if (from >= node->ChildCount())
        return;
    // Rows from `from` on must be the nodes created last.
    if (from > 0)
        RestoreCreationOrder(node);
    beginRemoveRows(IndexOf(node), from, node->ChildCount() - 1);
    node->FChildren.resize(size_t(from));
    endRemoveRows();
}

void TObjectTreeModel::SetRootNodeCount(int count) {
    RunOutsideEvents([this, count] {
        // Only an empty tree asked to stay empty is skipped. Asking for 1 when there is 1 rebuilds
        // the tree through the mappings.
        if (count == RootNodeCount() && count == 0)
            return;
        beginResetModel();
        FRoot->FChildren.clear();
        endResetModel();
        // AddChildren announces its rows itself, so it has to stand outside the reset.
        AddChildren(FRoot.get(), count);
    });
}

void TObjectTreeModel::SetRootObject(TtiObject* object) {
    // The object may be deleted while the change is queued; the tree then ends up empty, as it
    // does for nullptr.
    QPointer<QObject> guard(object);
    RunOutsideEvents([this, object, guard] {
        beginResetModel();
        FRoot->FChildren.clear();
        endResetModel();
        if (!guard)
            return;
        auto node = std::make_unique<TObjectTreeNode>();
        node->FParent = FRoot.get();
        node->FObject = object;
        node->FHasChildren = true;
        node->FExpanded = true;
        beginInsertRows(QModelIndex(), 0, 0);
        FRoot->FChildren.push_back(std::move(node));
        endInsertRows();
        InitChildren(FRoot->Child(0));
    });
}

// The node keeps its index, its row and the children it has. Visibility is compared before and
// after, so a hidden node that its mapping hides again sends no signal.
void TObjectTreeModel::ReinitNow(TObjectTreeNode* node, bool recursive) {
    if (node != FRoot.get()) {
        const bool wasVisible = node->FVisible;
        node->FVisible = true;
        InitNewNode(node->FParent, node);
        NodeChanged(node);
        if (wasVisible != node->FVisible)
            Q_EMIT NodeVisibilityChanged(IndexOf(node), node->FVisible);
    }
    if (recursive)
        for (int i = 0; i < node->ChildCount(); ++i)
            ReinitNow(node->Child(i), true);
}

void TObjectTreeModel::ReinitNode(TObjectTreeNode* node, bool recursive) {
    if (!node)
        return;
    if (!InEvent()) {
        ReinitNow(node, recursive);
        return;
    }
    // The node may be deleted before the timer fires. A persistent index turns invalid then and
    // the request is dropped, where a plain pointer would dangle.
    const QPersistentModelIndex where(IndexOf(node));
    QTimer::singleShot(0, this, [this, where, recursive] {
        if (where.isValid())
            ReinitNow(NodeOf(where), recursive);
    });
}

void TObjectTreeModel::SetChildCount(TObjectTreeNode* node, int count) {
    if (!node)
        return;
    const QPersistentModelIndex where(IndexOf(node));
    // The root's index is invalid, just like that of a node removed meanwhile; the flag tells the
    // two apart.
    const bool isRoot = node == FRoot.get();
    RunOutsideEvents([this, where, isRoot, count] {
        TObjectTreeNode* target = isRoot ? FRoot.get() : NodeOf(where);
        if (!target)
            return;
        target->FChildrenInitialized = true;
        target->FHasChildren = count > 0;
        // From 2 children to 5, nothing is removed, the 2 are re-initialised and 3 are added with
        // indexes 2 to 4. From 5 to 3, the two created last go and AddChildren gets 0. A negative
        // count empties the node.
        RemoveChildren(target, std::max(count, 0));
        for (int i = 0; i < target->ChildCount(); ++i)
            ReinitNow(target->Child(i), true);
        AddChildren(target, count - target->ChildCount());
    });
}

void TObjectTreeModel::ReinitChildren(TObjectTreeNode* node) {
    if (!node || node == FRoot.get())
        return;
    const QPersistentModelIndex where(IndexOf(node));
    RunOutsideEvents([this, where] {
        TObjectTreeNode* target = NodeOf(where);
        if (!target)
            return;
        RemoveChildren(target, 0);
        // Both flags have to be reset first: InitChildren returns at once on a filled node and
        // asks no mapping without the has-children state.
        target->FHasChildren = true;
        target->FChildrenInitialized = false;
        InitChildren(target);
    });
}

void TObjectTreeModel::SetVisible(TObjectTreeNode* node, bool visible) {
    if (!node || node == FRoot.get() || node->FVisible == visible)
        return;
    node->FVisible = visible;
    // rowCount does not change, so a view learns of it through this signal alone.
    Q_EMIT NodeVisibilityChanged(IndexOf(node), visible);
}

void TObjectTreeModel::NodeChanged(TObjectTreeNode* node) {
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

void TObjectTreeModel::AllNodesChanged() {
    // dataChanged covers rows of one parent, so each parent gets its own signal: a single root
    // node with three leaves takes two. Children not yet created are not fetched.
    std::function<void(TObjectTreeNode*)> walk = [&](TObjectTreeNode* node) {
        if (node->ChildCount() == 0)
            return;
        const QModelIndex parent = node == FRoot.get() ? QModelIndex() : IndexOf(node);
        Q_EMIT dataChanged(index(0, 0, parent), index(node->ChildCount() - 1, 0, parent));
        for (int i = 0; i < node->ChildCount(); ++i)
            walk(node->Child(i));
    };
    walk(FRoot.get());
}

void TObjectTreeModel::Reorder(TObjectTreeNode* node, std::vector<std::unique_ptr<TObjectTreeNode>> order) {
    const QModelIndex parent = node == FRoot.get() ? QModelIndex() : IndexOf(node);
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes of the children (current node, selection, hidden and expanded rows) move with them.
    const QModelIndexList before = persistentIndexList();
    // Nodes keep their addresses while the owning pointers move, so the pointers noted here still
    // lead to the new rows.
    QList<TObjectTreeNode*> nodes;
    for (const QModelIndex& i : before)
        nodes << NodeOf(i);
    node->FChildren = std::move(order);
    // IndexOf reads FRow, so the rows must be renumbered before the new indexes are built.
    for (int row = 0; row < node->ChildCount(); ++row)
        node->FChildren[size_t(row)]->FRow = row;
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after << (nodes.at(i) && before.at(i).column() == 0 ? IndexOf(nodes.at(i)) : before.at(i));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
}

void TObjectTreeModel::SortChildren(TObjectTreeNode* node, const TCompareNodes& compare) {
    if (!node)
        node = FRoot.get();
    if (node->ChildCount() < 2 || !compare)
        return;
    std::vector<TObjectTreeNode*> rows;
    for (auto& child : node->FChildren)
        rows.push_back(child.get());
    std::vector<TObjectTreeNode*> sorted = rows;
    {
        // Counts as an event, so that a SetChildCount called from compare is queued and the
        // pointers being sorted stay valid.
        TEventScope scope(FEventDepth);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](TObjectTreeNode* a, TObjectTreeNode* b) { return compare(a, b) < 0; });
    }
    if (sorted == rows)
        return;
    std::vector<std::unique_ptr<TObjectTreeNode>> order;
    // FRow still holds the old position and so names the slot to take from: sorting A, B, C into
    // C, A, B empties slots 2, 0, 1.
    for (TObjectTreeNode* n : sorted)
        order.push_back(std::move(node->FChildren[size_t(n->FRow)]));
    Reorder(node, std::move(order));
}

void TObjectTreeModel::RestoreCreationOrder(TObjectTreeNode* node) {
    bool inOrder = true;
    for (int row = 0; row < node->ChildCount() && inOrder; ++row)
        inOrder = node->Child(row)->FIndex == row;
    if (inOrder)
        return;
    // Creation indexes run from 0 without gaps or duplicates, so each serves directly as the slot
    // and every slot gets filled.
    std::vector<std::unique_ptr<TObjectTreeNode>> order(node->FChildren.size());
    for (auto& child : node->FChildren)
        order[size_t(child->FIndex)] = std::move(child);
    Reorder(node, std::move(order));
}
