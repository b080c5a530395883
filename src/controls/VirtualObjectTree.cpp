/*
 * Connects Qt's tree view to the mappings and the lazily filled node model. Each change of the
 * current index made through the selection model passes TVetoSelectionModel, which asks
 * AllowFocusChange before anything moves; the signal CurrentChanged follows from the selection
 * model afterwards. Walking, path lookup and sorting create children through the model as they go.
 * Rebuilding saves the current node as a path, because the nodes themselves are replaced, and a
 * flag together with the model's event state postpones it while a handler runs. Popup commands
 * find their node through a point remembered per menu.
 */
#include "controls/VirtualObjectTree.h"

#include "controls/EntfTaste.h"
#include "opf/Object.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>

namespace {

// Qt's views move the current index without asking anyone; this selection model asks the tree first and leaves
// current index and selection as they are when the tree refuses.
class TVetoSelectionModel : public QItemSelectionModel {
public:
    TVetoSelectionModel(TObjectTreeModel* model, TVirtualObjectTree* tree) : QItemSelectionModel(model), FTree(tree) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        // Setting the index that is already current moves nothing, so the handlers are not asked
        // again.
        if (index != currentIndex()) {
            auto* treeModel = static_cast<TObjectTreeModel*>(model());
            if (!FTree->AllowFocusChange(treeModel->NodeOf(currentIndex()), treeModel->NodeOf(index)))
                return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        // A refused move leaves the old node current; the view's selection of the new one is dropped with it.
        if (!selection.isEmpty() && currentIndex().isValid() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    TVirtualObjectTree* FTree;
};

} // namespace

TVirtualObjectTree::TVirtualObjectTree(QWidget* parent)
    : QTreeView(parent), FMappings(std::make_unique<TTreeObjectMappings>(this)),
      FModel(new TObjectTreeModel(*FMappings, this)) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy Qt emits customContextMenuRequested, which ShowPopup depends on.
    setContextMenuPolicy(Qt::CustomContextMenu);
    QTreeView::setModel(FModel);
    QItemSelectionModel* old = selectionModel();
    // setModel has just made a standard selection model; it is replaced before the connections
    // below, which would otherwise hang on the deleted one. Qt leaves deleting the old one to the
    // caller.
    setSelectionModel(new TVetoSelectionModel(FModel, this));
    delete old;
    connect(FModel, &QAbstractItemModel::rowsInserted, this, &TVirtualObjectTree::RowsInserted);
    connect(FModel, &TObjectTreeModel::NodeVisibilityChanged, this,
            [this](const QModelIndex& index, bool visible) { setRowHidden(index.row(), index.parent(), !visible); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        Q_EMIT CurrentChanged(FModel->GetDataObject(FModel->NodeOf(current)));
    });
    connect(this, &QWidget::customContextMenuRequested, this, &TVirtualObjectTree::ShowPopup);
    // The view fetches children only for rows it has laid out; a node expanded before that is filled here.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { SortNode(FModel->NodeOf(index)); });
}

TVirtualObjectTree::~TVirtualObjectTree() {
    // The model's nodes go before the mappings their events belong to.
    setModel(nullptr);
    // As a child object the model would otherwise be deleted only by the base class destructor,
    // after FMappings, to which it holds a reference, is gone.
    delete FModel;
}

void TVirtualObjectTree::RowsInserted(const QModelIndex& parent, int first, int last) {
    for (int row = first; row <= last; ++row)
        ApplyRowState(FModel->index(row, 0, parent), parent);
}

void TVirtualObjectTree::ApplyRowState(const QModelIndex& index, const QModelIndex& parent) {
    const TObjectTreeNode* node = FModel->NodeOf(index);
    if (!node)
        return;
    // A row the model has just inserted is shown; only a hidden one needs telling the view (thousands of pupils'
    // rows come at once).
    if (!node->IsVisible())
        setRowHidden(index.row(), parent, true);
    // Expanding emits expanded, so the children of a node that starts open are created and sorted
    // by SortNode at once.
    if (node->IsExpandedAtStart())
        expand(index);
}

bool TVirtualObjectTree::AllowFocusChange(TObjectTreeNode* oldNode, TObjectTreeNode* newNode) {
    // A second change asked for while the first is being decided (from a question the veto shows) is refused.
    if (FInFocusChange)
        return false;
    // Reset however the handlers end, a raise included: a flag left set would refuse every later selection.
    const QScopedValueRollback<bool> inFocusChange(FInFocusChange, true);
    bool allowed = true;
    // The steps run from leaving to entering to the signal, and the first refusal ends them: when
    // OnLeaveNode clears allowed, neither OnSelectNode nor CurrentChanging is reached. With
    // OnFocusChanging set, the signal is skipped as well.
    FModel->RunEvent([&] {
        if (OnFocusChanging) {
            OnFocusChanging(oldNode, newNode, allowed);
            return;
        }
        if (TTreeObjectMapping* leaving = FModel->FindMapping(oldNode); leaving && leaving->OnLeaveNode)
            leaving->OnLeaveNode(oldNode, GetDataObject(oldNode), allowed);
        if (!allowed)
            return;
        if (TTreeObjectMapping* entering = FModel->FindMapping(newNode); entering && entering->OnSelectNode)
            entering->OnSelectNode(newNode, GetDataObject(newNode), allowed);
        if (allowed)
            Q_EMIT CurrentChanging(GetDataObject(oldNode), GetDataObject(newNode), &allowed);
    });
    return allowed;
}

bool TVirtualObjectTree::SetCurrentNode(TObjectTreeNode* node) {
    const QModelIndex index = FModel->IndexOf(node);
    if (index == currentIndex())
        return true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // setCurrentIndex returns nothing, so a refusal by the veto shows only in the current index
    // not being the one asked for.
    if (currentIndex() != index)
        return false;
    if (index.isValid())
        scrollTo(index);
    return true;
}

bool TVirtualObjectTree::SetCurrentObject(const TtiObject* object) {
    // A null object finds the first node that holds no object.
    TObjectTreeNode* node = FindNode([object](TObjectTreeNode* n) { return n->Object() == object; });
    return node && SetCurrentNode(node);
}

TObjectTreeNode* TVirtualObjectTree::FindNode(const std::function<bool(TObjectTreeNode*)>& found) {
    // Depth first, a node before its children. A node whose object is deleted is still offered to
    // found; only its children are passed over.
    std::function<TObjectTreeNode*(TObjectTreeNode*)> walk = [&](TObjectTreeNode* node) -> TObjectTreeNode* {
        if (found(node))
            return node;
        if (node->Object() && node->Object()->ObjectState() == posDeleted)
            return nullptr;
        FModel->InitChildren(node);
        for (int i = 0; i < node->ChildCount(); ++i)
            if (TObjectTreeNode* hit = walk(node->Child(i)))
                return hit;
        return nullptr;
    };
    for (int row = 0; row < FModel->rowCount(); ++row)
        if (TObjectTreeNode* hit = walk(FModel->NodeOf(FModel->index(row, 0))))
            return hit;
    return nullptr;
}

TObjectTreePath TVirtualObjectTree::PathOf(const TObjectTreeNode* node) const {
    TObjectTreePath path;
    for (; node; node = node->Parent()) {
        TObjectTreePathStep step;
        step.Index = node->Index();
        if (const TtiObject* object = node->Object()) {
            step.ClassName = object->ClassName();
            step.Oid = object->OID();
        }
        // The walk goes from the node upwards, so each step is put in front and the path begins at
        // the root.
        path.insert(path.begin(), step);
    }
    return path;
}

TObjectTreeNode* TVirtualObjectTree::FindPath(const TObjectTreePath& path) {
    const auto matches = [](const TObjectTreeNode* node, const TObjectTreePathStep& step) {
        const TtiObject* object = node->Object();
        if (!object)
            return step.ClassName.isEmpty();
        return object->ClassName() == step.ClassName && object->OID() == step.Oid;
    };
    TObjectTreeNode* reached = nullptr;
    int count = FModel->rowCount();
    const auto childAt = [&](int i) { return reached ? reached->Child(i) : FModel->NodeOf(FModel->index(i, 0)); };
    for (const TObjectTreePathStep& step : path) {
        if (reached) {
            FModel->InitChildren(reached);
            count = reached->ChildCount();
        }
        TObjectTreeNode* next = nullptr;
        // The old position is tried first, then the siblings from 0 on. With equal nodes at 0 and
        // 3, a step with Index 3 takes the one at 3; if only two children are left, the bound
        // fails and the scan takes the first match.
        if (step.Index < count && matches(childAt(step.Index), step))
            next = childAt(step.Index);
        for (int i = 0; !next && i < count; ++i)
            if (matches(childAt(i), step))
                next = childAt(i);
        // The result is then the last node matched, or nullptr when already the first step matches
        // nothing.
        if (!next)
            break;
        reached = next;
    }
    return reached;
}

void TVirtualObjectTree::Aktualisieren() {
    const auto rebuild = [this] {
        // The path is taken when the rebuild runs, not when it was asked for, and before the nodes
        // are freed; it holds names, identifiers and positions, no node pointers.
        const TObjectTreePath path = PathOf(CurrentNode());
        // The old current node goes with the rebuild: no leave handler may see it freed.
        {
            // Blocked, so that clearing does not emit CurrentChanged; the block ends before the
            // restored node is set, which passes the veto and reports as usual.
            QSignalBlocker block(selectionModel());
            selectionModel()->clear();
        }
        // Going through 0 drops the old nodes, so that the following 1 starts with new ones.
        FModel->SetRootNodeCount(0);
        FModel->SetRootNodeCount(1);
        if (TObjectTreeNode* node = FindPath(path))
            SetCurrentNode(node);
    };
    // The timer is bound to the tree: if the tree is destroyed first, the queued rebuild does not
    // run.
    if (FModel->InEvent() || FInFocusChange)
        QTimer::singleShot(0, this, rebuild);
    else
        rebuild();
}

void TVirtualObjectTree::SortNode(TObjectTreeNode* node) {
    if (node)
        FModel->InitChildren(node);
    // The outer call yields the comparison for this one sort; a null node skips creation and sorts
    // the root nodes.
    if (OnCompareNodes)
        FModel->SortChildren(node, OnCompareNodes());
}

QMenu* TVirtualObjectTree::PopupMenuOf(TObjectTreeNode* node) const {
    if (TTreeObjectMapping* mapping = FModel->FindMapping(node); mapping && mapping->PopupMenu)
        return mapping->PopupMenu;
    return FPopupMenu;
}

TObjectTreeNode* TVirtualObjectTree::GetPopupNode(const QMenu* popupMenu) const {
    const auto at = FPopupPoints.constFind(popupMenu);
    if (at == FPopupPoints.constEnd())
        return nullptr;
    // The node is looked up anew at the remembered screen point, so no pointer is kept that a
    // rebuild could free.
    return FModel->NodeOf(indexAt(viewport()->mapFromGlobal(*at)));
}

void TVirtualObjectTree::ShowPopup(const QPoint& pos) {
    QMenu* menu = PopupMenuOf(FModel->NodeOf(indexAt(pos)));
    if (!menu)
        return;
    const QPoint global = viewport()->mapToGlobal(pos);
    // Stored before the menu opens, so that a handler of its aboutToShow can already ask for the
    // popup node.
    FPopupPoints.insert(menu, global);
    menu->popup(global);
}

void TVirtualObjectTree::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so Delete on the number pad counts too; Shift+Delete or
    // Ctrl+Delete goes to the base class.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        TObjectTreeNode* node = CurrentNode();
        if (QMenu* menu = node ? PopupMenuOf(node) : nullptr) {
            // The entry finds its node where the popup would have been opened for it.
            FPopupPoints.insert(menu, viewport()->mapToGlobal(visualRect(currentIndex()).center()));
            EntfAusPopup(*menu);
        }
        // Accepted even without a current node or menu, so the key goes no further.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TVirtualObjectTree::dragEnterEvent(QDragEnterEvent* event) {
    // The node is decided while moving; entering only needs someone who may take it.
    if (OnDragOver)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVirtualObjectTree::dragMoveEvent(QDragMoveEvent* event) {
    TObjectTreeNode* node = FModel->NodeOf(indexAt(event->position().toPoint()));
    if (OnDragOver && OnDragOver(event->source(), node)) {
        // Reported as a copy whatever the source proposed, so that a source which removes moved
        // data keeps its own.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TVirtualObjectTree::dropEvent(QDropEvent* event) {
    TObjectTreeNode* node = FModel->NodeOf(indexAt(event->position().toPoint()));
    // OnDragOver is asked once more for the node at the drop point, and OnDragDrop runs only on
    // its yes.
    if (!OnDragDrop || !OnDragOver || !OnDragOver(event->source(), node)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(event->source(), node);
}

bool TVirtualObjectTree::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && OnGetHint) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Runs before the base class shows the tooltip; the handler gets a null node over empty
        // space.
        OnGetHint(FModel->NodeOf(indexAt(help->pos())));
    }
    return QTreeView::viewportEvent(event);
}
