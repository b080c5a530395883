/*
 * Provides a flat, list-backed tree view in three layers: a base tree with its model and delegate,
 * a subclass bound to an object list, and one that filters rows and highlights a search text.
 * SetData makes one node per list position; a node is filled when first needed, through
 * EnsureInitialized and DoInitNode, which tie it to its element and set its visibility. One edit
 * link at a time serves the cells, opened by EditNode and closed by EndEditNode or CancelEditNode.
 * Focus entering the bound tree can start editing, and focus leaving it clears out empty elements.
 */
#include "controls/ObjectAwareListTree.h"

#include "controls/ControlExit.h"
#include "controls/NurLesen.h"
#include "model/BaseObject.h"
#include "opf/ObjectList.h"
#include "opf/PropertyAccess.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <algorithm>

namespace {

const QString kSettingText = QStringLiteral("Es ist ein Fehler beim Setzen des Wertes der Eigenschaft %1 aufgetreten. "
                                            "Die Eigenschaft existiert nicht oder die Eigenschaftsart ist nicht "
                                            "verwendbar.");
const QString kAccessText = QStringLiteral("Es ist ein Fehler beim Zugriff auf die Eigenschaft %1 aufgetreten. Die "
                                           "Eigenschaft existiert nicht oder die Eigenschaftsart ist nicht "
                                           "verwendbar.");

// Only a TBaseObject can count as empty. Null and elements of other classes give false, so
// DoEmptyDelete leaves them in the list.
bool IsEmptyElement(const TtiObject* element) {
    const auto* object = dynamic_cast<const TBaseObject*>(element);
    return object && object->IsEmpty();
}

} // namespace

// ---- model ------------------------------------------------------------------------------------------------------

TObjectAwareTreeModel::TObjectAwareTreeModel(TObjectAwareVirtualIdTree& tree)
    : QAbstractItemModel(&tree), FTree(tree) {}

TObjectAwareTreeModel::~TObjectAwareTreeModel() = default;

// Replaces the whole set of nodes, so PVirtualNode pointers taken earlier dangle afterwards. Index
// is the position in the bound list, Row the position on display; they start equal and part when
// SortNodes runs. A negative count gives an empty tree, since the reserve is clamped to 0 and the
// loop does not start.
void TObjectAwareTreeModel::SetRootNodeCount(int count) {
    beginResetModel();
    FNodes.clear();
    FNodes.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        auto node = std::make_unique<TVirtualNode>();
        node->Index = i;
        node->Row = i;
        FNodes.push_back(std::move(node));
    }
    endResetModel();
}

// The node travels in the index's internal pointer, which can be read as a node only if this model
// made the index; foreign and invalid indexes yield null.
PVirtualNode TObjectAwareTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? static_cast<PVirtualNode>(index.internalPointer()) : nullptr;
}

QModelIndex TObjectAwareTreeModel::IndexOf(PVirtualNode node, int column) const {
    if (!node)
        return {};
    return createIndex(node->Row, FTree.SectionOf(column), node);
}

// A model reset rather than a header change alone: attached views drop their current index,
// selection and editors together with the old sections.
void TObjectAwareTreeModel::SetColumns(const QStringList& captions) {
    beginResetModel();
    FCaptions = captions;
    endResetModel();
}

// Sorts under Qt's layout-change protocol instead of a reset, so selection and current row follow
// their nodes. Only the owning pointers move within FNodes; the nodes keep their addresses, so
// pointers held elsewhere, such as FEditNode, stay valid.
void TObjectAwareTreeModel::SortNodes(const std::function<bool(PVirtualNode, PVirtualNode)>& less) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::stable_sort(FNodes.begin(), FNodes.end(),
                     [&](const std::unique_ptr<TVirtualNode>& a, const std::unique_ptr<TVirtualNode>& b) {
                         return less(a.get(), b.get());
                     });
    // Rows are renumbered before the new indexes are built, as those read node->Row. If nodes with
    // Index 0, 1, 2 end up in reverse, the one with Index 2 gets Row 0 and the one with Index 0
    // gets Row 2, while Index itself is untouched and still leads to the list element.
    for (int row = 0; row < RootNodeCount(); ++row)
        FNodes[row]->Row = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        PVirtualNode node = NodeOf(index);
        after << (node ? createIndex(node->Row, index.column(), node) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TObjectAwareTreeModel::NodeChanged(PVirtualNode node) {
    if (!node)
        return;
    const int last = std::max(columnCount() - 1, 0);
    Q_EMIT dataChanged(createIndex(node->Row, 0, node), createIndex(node->Row, last, node));
}

QModelIndex TObjectAwareTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= RootNodeCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, FNodes[row].get());
}

QModelIndex TObjectAwareTreeModel::parent(const QModelIndex&) const {
    return {};
}

int TObjectAwareTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RootNodeCount();
}

int TObjectAwareTreeModel::columnCount(const QModelIndex& parent) const {
    // At least one section is reported even without captions, because index() refuses columns
    // outside this count and the rows would have no cell to be drawn in.
    return parent.isValid() ? 0 : std::max(ColumnCount(), 1);
}

QVariant TObjectAwareTreeModel::data(const QModelIndex& index, int role) const {
    PVirtualNode node = NodeOf(index);
    if (!node)
        return {};
    // Painting is where most nodes are first needed; an error there cannot pass through the painting.
    try {
        FTree.EnsureInitialized(node);
    } catch (...) {
        FTree.ReportLater(std::current_exception());
        return {};
    }
    const int column = FTree.ColumnOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return FTree.GetText(node, column);
    case Qt::DecorationRole: {
        int image = -1;
        if (FTree.OnGetImageIndex)
            FTree.OnGetImageIndex(FTree, node, column, image);
        if (image >= 0 && image < FTree.Images().size())
            return FTree.Images().at(image);
        return {};
    }
    case Qt::CheckStateRole: {
        std::optional<Qt::CheckState> state;
        if (FTree.OnGetCheckState)
            FTree.OnGetCheckState(FTree, node, column, state);
        // An unset state becomes an invalid QVariant, for which the view draws no checkbox; a set
        // state draws one, Unchecked included.
        return state ? QVariant(int(*state)) : QVariant();
    }
    default:
        return {};
    }
}

// Only a checkbox change is written through the model; cell values are edited by the edit links.
// NodeChanged then announces the entire row, so cells the handler altered beside the clicked one
// are repainted as well.
bool TObjectAwareTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    PVirtualNode node = NodeOf(index);
    if (!node || role != Qt::CheckStateRole || !FTree.OnChecked || IstNurLesen(FTree))
        return false;
    FTree.OnChecked(FTree, node, FTree.ColumnOf(index.column()), Qt::CheckState(value.toInt()));
    NodeChanged(node);
    return true;
}

QVariant TObjectAwareTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FCaptions.size())
        return FCaptions.at(section);
    return {};
}

Qt::ItemFlags TObjectAwareTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Editable for the view's editor hosting; whether a cell may be edited is the frame's editing permission.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    // Needs both handlers, one to show the state and one to take the change. In a read-only tree
    // data() still delivers the state, but the box does not react.
    if (FTree.OnGetCheckState && FTree.OnChecked && !IstNurLesen(FTree))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

// ---- delegate ---------------------------------------------------------------------------------------------------

TObjectAwareTreeDelegate::TObjectAwareTreeDelegate(TObjectAwareVirtualIdTree& tree)
    : QStyledItemDelegate(&tree), FTree(tree) {}

QWidget* TObjectAwareTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const {
    return FTree.CreateEditorFor(parent, index);
}

void TObjectAwareTreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const {
    FTree.PlaceEditor(editor, option.rect);
}

void TObjectAwareTreeDelegate::destroyEditor(QWidget* editor, const QModelIndex&) const {
    FTree.EditorReleased(editor);
}

void TObjectAwareTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    TVTPaintText paint;
    paint.Canvas = painter;
    paint.Option = &item;
    paint.Node = FTree.Model().NodeOf(index);
    paint.Column = FTree.ColumnOf(index.column());
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    // If the tree does not draw the text itself, PaintText runs before the drawing: paint.Option
    // points at the local item, so what a handler changes there, such as font or colour, takes
    // effect in drawControl.
    if (!FTree.PaintsText(paint.Column)) {
        FTree.PaintText(paint);
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        return;
    }
    // Background, selection and image as always; the text by the tree's painter.
    const QString text = item.text;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    // The text is put back before measuring, because the style derives the text rectangle from the
    // option and the tree's painter reads its text from there too.
    item.text = text;
    paint.TextRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    painter->save();
    // The clip keeps a text wider than its cell out of the neighbouring one, as DynPaintText draws
    // without eliding. The save and restore pair also undoes the pen and font it sets.
    painter->setClipRect(option.rect);
    FTree.PaintText(paint);
    painter->restore();
}

// ---- id tree ----------------------------------------------------------------------------------------------------

TObjectAwareVirtualIdTree::TObjectAwareVirtualIdTree(QWidget* parent)
    : QTreeView(parent), FModel(new TObjectAwareTreeModel(*this)) {
    setModel(FModel);
    setItemDelegate(new TObjectAwareTreeDelegate(*this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab and Shift+Tab move the focus to the neighbouring controls; the tree opens its editors itself.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnHeaderClick)
            OnHeaderClick(*this, ColumnOf(section));
    });
    header()->setVisible(false);
}

TObjectAwareVirtualIdTree::~TObjectAwareVirtualIdTree() {
    if (FEditLink) {
        // No edit survives its tree.
        auto link = std::move(FEditLink);
        FCancelling = true;
        try {
            link->CancelEdit();
        } catch (...) {
        }
    }
}

void TObjectAwareVirtualIdTree::SetColumns(const QStringList& captions) {
    FModel->SetColumns(captions);
    header()->setVisible(!captions.isEmpty());
}

// Walks the header from left to right as displayed and returns the logical section. With the
// display order 2, 0, 1 and section 2 hidden the result is 0; with no columns, or with each of
// them hidden, it is -1.
int TObjectAwareVirtualIdTree::FirstVisibleColumn() const {
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            return section;
    }
    return -1;
}

int TObjectAwareVirtualIdTree::LastVisibleColumn() const {
    for (int visual = ColumnCount() - 1; visual >= 0; --visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            return section;
    }
    return -1;
}

// Searches from the column's visual position, not its number. In the display order 2, 0, 1, column
// 0 stands at visual position 1, so the search starts at 2 and finds section 1; behind section 1
// nothing follows and the result is -1, as for a negative column.
int TObjectAwareVirtualIdTree::NextVisibleColumn(int column) const {
    if (column < 0)
        return -1;
    for (int visual = header()->visualIndex(column) + 1; visual < ColumnCount(); ++visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            return section;
    }
    return -1;
}

int TObjectAwareVirtualIdTree::PreviousVisibleColumn(int column) const {
    if (column < 0)
        return -1;
    for (int visual = header()->visualIndex(column) - 1; visual >= 0; --visual) {
        const int section = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(section))
            return section;
    }
    return -1;
}

void TObjectAwareVirtualIdTree::SetRootNodeCount(int count) {
    // The open edit has to go first, since the rebuild frees the node FEditNode points at.
    if (FEditLink)
        CancelEditNode();
    FModel->SetRootNodeCount(count);
}

// Asking for visibility fills a node that is not yet initialised, so this walk and its three
// siblings can raise whatever DoInitNode raises. They go by Row and therefore follow the sorted
// order.
PVirtualNode TObjectAwareVirtualIdTree::GetFirstVisible() {
    for (int row = 0; row < RootNodeCount(); ++row)
        if (IsVisible(FModel->NodeAt(row)))
            return FModel->NodeAt(row);
    return nullptr;
}

PVirtualNode TObjectAwareVirtualIdTree::GetNextVisible(PVirtualNode node) {
    if (!node)
        return nullptr;
    for (int row = node->Row + 1; row < RootNodeCount(); ++row)
        if (IsVisible(FModel->NodeAt(row)))
            return FModel->NodeAt(row);
    return nullptr;
}

PVirtualNode TObjectAwareVirtualIdTree::GetPreviousVisible(PVirtualNode node) {
    if (!node)
        return nullptr;
    for (int row = node->Row - 1; row >= 0; --row)
        if (IsVisible(FModel->NodeAt(row)))
            return FModel->NodeAt(row);
    return nullptr;
}

PVirtualNode TObjectAwareVirtualIdTree::GetLastVisible() {
    for (int row = RootNodeCount() - 1; row >= 0; --row)
        if (IsVisible(FModel->NodeAt(row)))
            return FModel->NodeAt(row);
    return nullptr;
}

PVirtualNode TObjectAwareVirtualIdTree::GetNextSibling(PVirtualNode node) const {
    return node ? FModel->NodeAt(node->Row + 1) : nullptr;
}

PVirtualNode TObjectAwareVirtualIdTree::GetPreviousSibling(PVirtualNode node) const {
    return node ? FModel->NodeAt(node->Row - 1) : nullptr;
}

bool TObjectAwareVirtualIdTree::IsVisible(PVirtualNode node) {
    if (!node)
        return false;
    EnsureInitialized(node);
    return !node->Hidden;
}

void TObjectAwareVirtualIdTree::SetVisible(PVirtualNode node, bool value) {
    if (!node)
        return;
    // The flag changes at once and is what IsVisible answers from; the view's own row state
    // follows now or after the painting.
    node->Hidden = !value;
    if (!FPainting) {
        setRowHidden(node->Row, QModelIndex(), node->Hidden);
        return;
    }
    // Not while the rows are being painted: the layout changes afterwards.
    const QPersistentModelIndex index = FModel->IndexOf(node, -1);
    // If the nodes are rebuilt before the timer fires, the persistent index is invalid, NodeOf
    // gives null and nothing is touched. Hidden is read again at that point, so the latest
    // SetVisible call decides.
    QTimer::singleShot(0, this, [this, index] {
        if (PVirtualNode n = FModel->NodeOf(index))
            setRowHidden(n->Row, QModelIndex(), n->Hidden);
    });
}

PVirtualNode TObjectAwareVirtualIdTree::FocusedNode() const {
    return FModel->NodeOf(currentIndex());
}

void TObjectAwareVirtualIdTree::SetFocusedNode(PVirtualNode node) {
    if (!node) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // NoUpdate moves the current index alone. Focus and selection are separate here, so a caller
    // who wants the row highlighted also calls SetSelected.
    selectionModel()->setCurrentIndex(FModel->IndexOf(node, FFocusedColumn), QItemSelectionModel::NoUpdate);
}

// A tree without columns answers -1. Without a current row the column last given to
// SetFocusedColumn is reported, which SetFocusedNode also uses for the next node it focuses.
int TObjectAwareVirtualIdTree::FocusedColumn() const {
    return ColumnCount() == 0 ? -1 : (currentIndex().isValid() ? currentIndex().column() : FFocusedColumn);
}

void TObjectAwareVirtualIdTree::SetFocusedColumn(int column) {
    FFocusedColumn = SectionOf(column);
    if (PVirtualNode node = FocusedNode())
        selectionModel()->setCurrentIndex(FModel->IndexOf(node, column), QItemSelectionModel::NoUpdate);
}

bool TObjectAwareVirtualIdTree::Selected(PVirtualNode node) const {
    return node && selectionModel()->isRowSelected(node->Row, QModelIndex());
}

// Selecting replaces any earlier selection with the full row; deselecting touches this node's row
// alone.
void TObjectAwareVirtualIdTree::SetSelected(PVirtualNode node, bool value) {
    if (!node)
        return;
    selectionModel()->select(FModel->IndexOf(node, 0),
                             (value ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

PVirtualNode TObjectAwareVirtualIdTree::GetFirstSelected() const {
    for (int row = 0; row < RootNodeCount(); ++row)
        if (selectionModel()->isRowSelected(row, QModelIndex()))
            return FModel->NodeAt(row);
    return nullptr;
}

// The read-only state is checked ahead of the handler, so OnEditing cannot override it. Without a
// handler the edit is allowed.
bool TObjectAwareVirtualIdTree::CanEdit(PVirtualNode node, int column) {
    if (IstNurLesen(*this))
        return false;
    bool allowed = true;
    if (OnEditing)
        OnEditing(*this, node, column, allowed);
    return allowed;
}

// Opens an editor in a fixed order: end the running edit, ask for permission, move the focused
// cell, have the view create the editor, then start the link. A refused value in the old cell or a
// denied permission returns false before the focused cell is changed. True means the link has
// begun editing.
bool TObjectAwareVirtualIdTree::EditNode(PVirtualNode node, int column) {
    if (!node)
        return false;
    if (FEditLink && !EndEditNode())
        return false;
    if (!CanEdit(node, column))
        return false;
    SetFocusedNode(node);
    SetFocusedColumn(column);
    FCreateError = nullptr;
    // AllEditTriggers forces the edit although the constructor switched the view's own triggers
    // off. During this call the delegate leads back into CreateEditorFor, which fills FEditLink or
    // FCreateError.
    const bool opened = edit(FModel->IndexOf(node, column), QAbstractItemView::AllEditTriggers, nullptr);
    if (FCreateError) {
        // CreateEditorFor stores the link before it calls GetEditor, so a link can be present
        // although the creation failed; it is dropped before the error is thrown on.
        FEditLink.reset();
        std::rethrow_exception(std::exchange(FCreateError, nullptr));
    }
    if (!opened || !FEditLink) {
        FEditLink.reset();
        return false;
    }
    FEditLink->BeginEdit();
    return true;
}

QWidget* TObjectAwareVirtualIdTree::CreateEditorFor(QWidget*, const QModelIndex& index) {
    PVirtualNode node = FModel->NodeOf(index);
    const int column = ColumnOf(index.column());
    // What the frame's handler or the link raises passes the view's editor hosting and reaches EditNode's caller.
    try {
        std::shared_ptr<IVTEditLink> link;
        if (OnCreateEditor)
            OnCreateEditor(*this, node, column, link);
        // A missing link, or one that declines in PrepareEdit, is not stored, and EditNode returns
        // false for want of it.
        if (!link || !link->PrepareEdit(this, node, column))
            return nullptr;
        FEditLink = link;
        FEditNode = node;
        FEditColumn = column;
        FEditor = link->GetEditor();
        return FEditor.data();
    } catch (...) {
        FCreateError = std::current_exception();
        return nullptr;
    }
}

void TObjectAwareVirtualIdTree::PlaceEditor(QWidget* editor, const QRect& cell) {
    if (FEditLink && editor == FEditor)
        FEditLink->SetBounds(cell);
}

// Ignored for a widget that is not the current editor and while CloseEditor is at work, so that a
// regular end does not turn into a cancel.
void TObjectAwareVirtualIdTree::EditorReleased(QWidget* editor) {
    if (editor != FEditor || FClosing)
        return;
    // The view let go of the editor on its own (the rows were rebuilt): the edit is cancelled.
    if (auto link = std::move(FEditLink)) {
        FCancelling = true;
        try {
            link->CancelEdit();
        } catch (...) {
        }
        FCancelling = false;
    }
    FEditor = nullptr;
    FEditNode = nullptr;
}

// Shared by ending and cancelling. The members are cleared before the view closes the widget, so
// callbacks during the closing find no open edit, and FClosing keeps EditorReleased from acting.
// The local QPointer becomes null if the widget is destroyed in the meantime.
void TObjectAwareVirtualIdTree::CloseEditor() {
    QPointer<QWidget> editor = FEditor;
    // Determined before the closing, after which the widget can no longer tell. The tree takes the
    // focus back only if the editor or one of its children held it, so a user who already moved to
    // another control is not pulled back.
    const bool hadFocus = editor && (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
    FEditLink.reset();
    FEditor = nullptr;
    FEditNode = nullptr;
    if (editor) {
        FClosing = true;
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        FClosing = false;
    }
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

// No open edit also counts as success, so false has one meaning for callers: the link refused to
// end and the editor stays open.
bool TObjectAwareVirtualIdTree::EndEditNode() {
    if (!FEditLink)
        return true;
    // The link may drop the last other reference to itself while it ends.
    std::shared_ptr<IVTEditLink> link = FEditLink;
    // Copied because CloseEditor clears the members before OnEdited needs the cell.
    PVirtualNode node = FEditNode;
    const int column = FEditColumn;
    if (!link->EndEdit())
        return false;
    // EndEdit may itself have closed this edit or led to a new one; the editor is closed here only
    // while the same link is still current.
    if (FEditLink == link)
        CloseEditor();
    if (OnEdited)
        OnEdited(*this, node, column);
    return true;
}

// False means nothing was cancelled here: no edit is open, or a cancel is already running, as when
// the link calls back from CancelEdit. On an error the editor is closed before the exception goes
// on, so no half-cancelled edit remains.
bool TObjectAwareVirtualIdTree::CancelEditNode() {
    if (!FEditLink || FCancelling)
        return false;
    std::shared_ptr<IVTEditLink> link = FEditLink;
    FCancelling = true;
    try {
        link->CancelEdit();
    } catch (...) {
        FCancelling = false;
        CloseEditor();
        throw;
    }
    FCancelling = false;
    if (FEditLink == link)
        CloseEditor();
    return true;
}

// Fills the nodes before sorting, so that the comparison handler finds their data. Without such a
// handler the order stays as it is.
void TObjectAwareVirtualIdTree::SortTree(int column, TSortDirection direction) {
    for (int row = 0; row < RootNodeCount(); ++row)
        EnsureInitialized(FModel->NodeAt(row));
    if (!OnCompareNodes)
        return;
    // Descending order swaps the operands instead of negating the result, which keeps the
    // comparison strict as stable_sort demands. If a compares to b as -1, ascending yields true;
    // descending compares b to a, gets 1 and yields false. Equal nodes give 0 both ways and keep
    // their relative order.
    FModel->SortNodes([&](PVirtualNode a, PVirtualNode b) {
        int result = 0;
        if (direction == sdAscending)
            OnCompareNodes(*this, a, b, column, result);
        else
            OnCompareNodes(*this, b, a, column, result);
        return result < 0;
    });
}

TOID* TObjectAwareVirtualIdTree::GetNodeId(PVirtualNode node) const {
    return node ? node->Data.Id.get() : nullptr;
}

void TObjectAwareVirtualIdTree::SetNodeId(PVirtualNode node, std::unique_ptr<TOID> id) {
    if (node)
        node->Data.Id = std::move(id);
}

QString TObjectAwareVirtualIdTree::GetText(PVirtualNode node, int column) {
    QString text;
    if (node && OnGetText)
        OnGetText(*this, node, column, text);
    return text;
}

// Fills a node once. When DoInitNode returns false or throws, the node stays unfilled and the next
// call tries again. The flag is set before OnInitNode runs, so a handler that asks for this node's
// visibility or object does not start the initialisation over.
bool TObjectAwareVirtualIdTree::EnsureInitialized(PVirtualNode node) {
    if (!node)
        return false;
    if (!node->Initialized && DoInitNode(node)) {
        node->Initialized = true;
        if (OnInitNode)
            OnInitNode(*this, node);
    }
    return node->Initialized;
}

bool TObjectAwareVirtualIdTree::DoInitNode(PVirtualNode) {
    return true;
}

bool TObjectAwareVirtualIdTree::PaintsText(int) const {
    return false;
}

void TObjectAwareVirtualIdTree::PaintText(TVTPaintText& paint) {
    if (OnPaintText)
        OnPaintText(*this, paint);
}

// The tree is the timer's context object, so an error still waiting when the tree is destroyed is
// dropped.
void TObjectAwareVirtualIdTree::ReportLater(const std::exception_ptr& error) {
    // Through the event loop, where the application's error dialog shows it.
    QTimer::singleShot(0, this, [error] { std::rethrow_exception(error); });
}

void TObjectAwareVirtualIdTree::keyPressEvent(QKeyEvent* event) {
    // Enter is the editing key, as F2. Where no cell opens (a read-only pick list), Enter goes on to the window, so
    // that a dialog's default button answers it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2) {
        PVirtualNode node = FocusedNode();
        // F2 is accepted even if no cell opens, whereas Return and Enter are accepted only if one
        // does.
        if ((node && EditNode(node, FocusedColumn())) || event->key() == Qt::Key_F2)
            event->accept();
        else
            event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TObjectAwareVirtualIdTree::mousePressEvent(QMouseEvent* event) {
    // A click into the tree ends an open edit first, as leaving the cell does; a refused value keeps it open.
    if (FEditLink && !EndEditNode())
        return;
    QTreeView::mousePressEvent(event);
}

void TObjectAwareVirtualIdTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // The cell is looked up before the base class handles the event, but the node is taken from
    // the focus afterwards. A double click beside the rows, or one that leaves no focused node,
    // edits nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    if (index.isValid() && FocusedNode())
        EditNode(FocusedNode(), ColumnOf(index.column()));
}

// Fills the nodes ahead of the layout, because filling them decides which rows are hidden.
void TObjectAwareVirtualIdTree::doItemsLayout() {
    for (int row = 0; row < RootNodeCount(); ++row) {
        PVirtualNode node = FModel->NodeAt(row);
        if (node->Initialized)
            continue;
        try {
            EnsureInitialized(node);
        } catch (...) {
            // Stopping at the first error gives one report per layout instead of one for each row
            // that fails alike. The remaining nodes are filled when something next asks for them.
            ReportLater(std::current_exception());
            break;
        }
    }
    QTreeView::doItemsLayout();
}

void TObjectAwareVirtualIdTree::paintEvent(QPaintEvent* event) {
    FPainting = true;
    QTreeView::paintEvent(event);
    FPainting = false;
}

// ---- string tree ------------------------------------------------------------------------------------------------

TObjectAwareVirtualStringTree::TObjectAwareVirtualStringTree(QWidget* parent)
    : TObjectAwareVirtualIdTree(parent), FBinding(*this, *this) {
    setFrameShadow(QFrame::Sunken);
    connect(qApp, &QApplication::focusChanged, this, &TObjectAwareVirtualStringTree::FocusChanged);
    DoEmptyDelete();
}

TObjectAwareVirtualStringTree::~TObjectAwareVirtualStringTree() {
    // Makes SetData return at once, so a refresh that arrives during the teardown does not rebuild
    // rows.
    FDestroying = true;
    // The focus changes while the widget's children go must not reach this part of it any more.
    disconnect(qApp, &QApplication::focusChanged, this, &TObjectAwareVirtualStringTree::FocusChanged);
    FBinding.Release();
}

// A field name counts as bound even if the object has no such property; SetData then raises an
// error instead of showing a disabled tree. Without a field name the data object must itself be
// the list.
bool TObjectAwareVirtualStringTree::Bound() const {
    TtiObject* data = FBinding.DataObject();
    return data && (!FieldName().isEmpty() || qobject_cast<TtiObjectList*>(data));
}

// Existence and kind are checked before the property is read, so an unsuitable field name gives
// null here. A property that holds no object, or an object that is not a list, gives null as well.
TtiObjectList* TObjectAwareVirtualStringTree::ListOrNull() const {
    TtiObject* data = FBinding.DataObject();
    if (!data)
        return nullptr;
    if (FieldName().isEmpty())
        return qobject_cast<TtiObjectList*>(data);
    if (!IsPublishedProp(*data, FieldName()) || PropKind(*data, FieldName()) != pkClass)
        return nullptr;
    return qobject_cast<TtiObjectList*>(GetObjectProp(*data, FieldName()));
}

TtiObjectList* TObjectAwareVirtualStringTree::TakeList() const {
    TtiObjectList* list = ListOrNull();
    if (!list)
        throw Exception(kAccessText.arg(FieldName()));
    return list;
}

void TObjectAwareVirtualStringTree::SetData() {
    if (FDestroying)
        return;
    if (Bound()) {
        // The old rows go before the list is looked up, so a failed lookup leaves an empty tree
        // and no nodes of the former list.
        SetRootNodeCount(0);
        TtiObjectList* list = ListOrNull();
        if (!list) {
            // State and label are brought up to date before the throw, because the lines at the
            // end are not reached after it.
            setEnabled(true);
            FBinding.SyncLabelControl();
            throw Exception(FBinding.ReadingText(kSettingText.arg(FieldName())));
        }
        // One node per list position, deleted elements included, which DoInitNode hides; that way
        // node->Index matches the list. An empty list gives an enabled tree without rows, unlike
        // an unbound one.
        SetRootNodeCount(list->Count());
        setEnabled(true);
    } else {
        SetRootNodeCount(0);
        setEnabled(false);
    }
    FBinding.SyncLabelControl();
}

// Ties the node to the element at its Index, storing either an identifier or the element reference
// and clearing the other. A null entry, or a position past the end of a list that has shrunk,
// returns false and leaves the node unfilled.
bool TObjectAwareVirtualStringTree::DoInitNode(PVirtualNode node) {
    if (!Bound())
        return TObjectAwareVirtualIdTree::DoInitNode(node);
    TtiObjectList* list = TakeList();
    if (node->Index >= list->Count() || !list->Items(node->Index))
        return false;
    TtiObject* element = list->Items(node->Index);
    if (UseIds()) {
        node->Data.Id = std::make_unique<TOID>(element->OID());
        node->Data.Element = nullptr;
    } else {
        node->Data.Id.reset();
        node->Data.Element = element;
    }
    SetVisible(node, !element->Deleted());
    return TObjectAwareVirtualIdTree::DoInitNode(node);
}

// Resolves a node to its element, filling the node first if needed. Callers must expect null: for
// an unfilled node, a missing list, an identifier no longer found, and for a std::exception raised
// on the way.
TtiObject* TObjectAwareVirtualStringTree::GetNodeObject(PVirtualNode node) {
    if (!node)
        return nullptr;
    try {
        EnsureInitialized(node);
        if (!UseIds())
            return node->Data.Element.data();
        if (!Bound() || !node->Data.Id)
            return nullptr;
        TtiObjectList* list = ListOrNull();
        if (!list)
            return nullptr;
        // The element the node was made for, while it still stands at the node's position: constant time (the
        // frames ask for every painted cell and every comparison of a sort), and a person listed twice keeps its
        // own entry. After the frame moved or removed elements without a rebuild, the search by identifier.
        if (node->Index < list->Count())
            if (TtiObject* element = list->Items(node->Index); element && element->OID() == *node->Data.Id)
                return element;
        // Take A, B, C with A removed: the node made for B has Index 1, where C now stands. The
        // identifiers differ, so B is looked up here.
        return list->Find(*node->Data.Id);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Follows the parents upwards and stops at a window that is not a popup. A dialog opened from the
// tree is therefore outside, an editor nested in the tree is inside, and null is outside.
bool TObjectAwareVirtualStringTree::Owns(const QWidget* widget) const {
    // A drop-down list an editor opens is a window of its own whose parents lead to the editor.
    for (const QWidget* w = widget; w; w = w->isWindow() && w->windowType() != Qt::Popup ? nullptr : w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void TObjectAwareVirtualStringTree::focusInEvent(QFocusEvent* event) {
    // Kept because focusChanged carries no reason. The focus-in event comes first, so
    // TakeFocusChange can tell a click from a Tab.
    FFocusInReason = event->reason();
    TObjectAwareVirtualIdTree::focusInEvent(event);
}

void TObjectAwareVirtualStringTree::FocusChanged(QWidget* old, QWidget* now) {
    // Qt names the widget that lost the focus only after the focus-in event of the new one, whose handlers may have
    // destroyed it (the main window's tree replaces the detail frame when it takes the focus): a widget no longer
    // alive counts as none.
    if (old && !QApplication::allWidgets().contains(old))
        old = nullptr;
    // Inside the focus change an error cannot reach the caller; it is shown once the change is over.
    try {
        TakeFocusChange(old, now);
    } catch (...) {
        ReportLater(std::current_exception());
    }
}

// Moving between the tree and its editors is neither entry nor exit. A null now, as when the
// application loses the focus, is no exit either: the edit stays open, and since
// FAllowNewItemOnEnter was cleared on entry, coming back does not run EnterTree again.
void TObjectAwareVirtualStringTree::TakeFocusChange(QWidget* old, QWidget* now) {
    const bool wasOurs = Owns(old);
    const bool isOurs = Owns(now);
    if (!wasOurs && isOurs) {
        // A pressed mouse button counts too, which covers a click that lands in a child widget,
        // where the tree itself receives no focus-in event.
        const bool byMouse =
            (now == this && FFocusInReason == Qt::MouseFocusReason) || QGuiApplication::mouseButtons() != Qt::NoButton;
        if (byMouse) {
            if (IsEditing())
                FDisableIsEmptyDeleteOnNextExit = true;
        }
        if (FAllowNewItemOnEnter) {
            FAllowNewItemOnEnter = false;
            FDisableIsEmptyDeleteOnNextExit = false;
            EnterTree(old, byMouse);
        }
    } else if (wasOurs && now && !isOurs) {
        ComponentExit();
    }
}

bool TObjectAwareVirtualStringTree::event(QEvent* event) {
    // Lets the exit steps be triggered by an event as well, without a focus change.
    if (event->type() == ControlExitEventType()) {
        ComponentExit();
        return true;
    }
    return TObjectAwareVirtualIdTree::event(event);
}

// Tells whether the focus came from behind the tree, in which case EnterTree starts at the last
// cell. Two object names count as behind regardless of their position; otherwise both widgets must
// share a parent. With the tab order A, tree, B, coming from B gives true and from A false.
bool TObjectAwareVirtualStringTree::IsBackwardEntry(const QWidget* previous) const {
    if (!previous || !previous->parentWidget() || !parentWidget())
        return false;
    if (previous->objectName() == QLatin1String("VirtualObjectTree") ||
        previous->objectName() == QLatin1String("btnOk"))
        return true;
    if (previous->parentWidget() != parentWidget())
        return false;
    // The control after the tree in its parent's tab order.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->parentWidget() == parentWidget())
            return w == previous;
    return false;
}

void TObjectAwareVirtualStringTree::EnterTree(QWidget* previous, bool byMouse) {
    // The focused list is framed.
    setFrameShadow(QFrame::Sunken);
    setFrameShape(QFrame::StyledPanel);
    // Entry by keyboard opens an editor at once, in the first visible cell going forward and in
    // the last going backward. If no row is visible, OnEmptyEnter is called instead, where a
    // handler can supply a first element.
    if (AutoEditOnEnter && !byMouse) {
        const bool backwards = IsBackwardEntry(previous);
        PVirtualNode node = backwards ? GetLastVisible() : GetFirstVisible();
        const int column = backwards ? LastVisibleColumn() : FirstVisibleColumn();
        if (node) {
            SetSelected(node, true);
            SetFocusedNode(node);
            if (column >= 0)
                SetFocusedColumn(column);
            EditNode(node, column);
        } else if (!GetFirstVisible() && OnEmptyEnter) {
            OnEmptyEnter(*this);
        }
        return;
    }
    // Entry by mouse, or without automatic editing, only selects and focuses the first visible
    // row.
    if (PVirtualNode node = GetFirstVisible()) {
        SetSelected(node, true);
        SetFocusedNode(node);
        SetFocusedColumn(FirstVisibleColumn());
    }
}

// The flag suppresses the clean-up for a single exit; it is cleared whether or not it was set.
void TObjectAwareVirtualStringTree::ComponentExit() {
    if (!FDisableIsEmptyDeleteOnNextExit)
        DoEmptyDelete();
    FDisableIsEmptyDeleteOnNextExit = false;
}

void TObjectAwareVirtualStringTree::ResetLook() {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    // The selection of a tree without the focus is drawn in the inactive highlight colour.
    QPalette look = palette();
    look.setColor(QPalette::Inactive, QPalette::Highlight, look.color(QPalette::Inactive, QPalette::Button));
    look.setColor(QPalette::Inactive, QPalette::HighlightedText, look.color(QPalette::Inactive, QPalette::Text));
    setPalette(look);
}

// Clears out elements that are still empty, such as a line that was added and never filled in.
// Without AutoEmptyDelete or a bound list only the look is reset.
void TObjectAwareVirtualStringTree::DoEmptyDelete() {
    ResetLook();
    if (!AutoEmptyDelete || !Bound())
        return;
    FAllowNewItemOnEnter = true;
    // Raised before EndEditNode, because closing the editor can move the focus and lead into
    // ComponentExit again; with the flag set, that inner call skips the clean-up instead of
    // starting a second walk.
    FDisableIsEmptyDeleteOnNextExit = true;
    EndEditNode();
    TtiObjectList* list = TakeList();
    bool changed = false;
    int index = 0;
    // Take a new empty element, a filled one and a stored empty one. At index 0 the first is
    // removed and the filled one moves there; it is passed, and at index 1 the stored one is
    // marked deleted. The next round sees the mark, goes to 2 and ends with two elements left.
    while (index < list->Count()) {
        TtiObject* element = list->Items(index);
        if (!element || element->Deleted() || !IsEmptyElement(element)) {
            ++index;
            continue;
        }
        // The walk stays at the index: a removed element's successor moves up, a marked one is passed over next.
        if (element->ObjectState() == posCreate)
            list->Remove(element);
        else
            element->SetDeleted(true);
        changed = true;
    }
    // Removals shift the positions node->Index refers to, and marked elements have to vanish, so
    // the nodes are rebuilt. Without a change the rows, focus and selection stay as they are.
    if (changed)
        SetData();
}

// ---- filter tree ------------------------------------------------------------------------------------------------

TObjectAwareVirtualStringTreeDynFilter::TObjectAwareVirtualStringTreeDynFilter(QWidget* parent)
    : TObjectAwareVirtualStringTree(parent) {}

// Switching on installs the built-in text filter and the highlighting painter, replacing whatever
// OnDynPaintText held; switching off clears both. Rows already filled are not filtered again here.
void TObjectAwareVirtualStringTreeDynFilter::SetDynAutoFilter(bool value) {
    FDynAutoFilter = value;
    if (value) {
        FInnerFilter = [](TObjectAwareVirtualStringTreeDynFilter& sender, PVirtualNode node, TtiObject*, int cColumn,
                          bool& bShow) {
            bShow = sender.GetText(node, cColumn).contains(sender.DynSuchString(), Qt::CaseSensitive);
        };
        OnDynPaintText = [this](TObjectAwareVirtualIdTree& sender, TVTPaintText& paint) {
            DynPaintText(sender, paint);
        };
    } else {
        FInnerFilter = nullptr;
        OnDynPaintText = nullptr;
    }
}

void TObjectAwareVirtualStringTreeDynFilter::SetDynSuchString(const QString& value) {
    if (value.compare(FDynSuchString, Qt::CaseInsensitive) != 0)
        FDynSuchString = value;
}

// Decides in steps: with DynFilter off the row shows; with automatic filtering and a search text
// the inner filter decides; otherwise OnAnzeigen does, and without that handler the row shows. The
// result starts as false, so a handler that leaves it alone hides the row.
bool TObjectAwareVirtualStringTreeDynFilter::DoAnzeigen(PVirtualNode node, TtiObject* element) {
    bool show = false;
    if (!DynFilter)
        return true;
    if (FDynAutoFilter && !FDynSuchString.isEmpty()) {
        if (!FInnerFilter)
            return true;
        FInnerFilter(*this, node, element, DynSuchColumn, show);
        return show;
    }
    if (!OnAnzeigen)
        return true;
    OnAnzeigen(*this, node, element, DynSuchColumn, show);
    return show;
}

// The filter is applied while a node is being filled, so a new search text reaches rows already
// filled once the nodes are rebuilt, as SetData does.
bool TObjectAwareVirtualStringTreeDynFilter::DoInitNode(PVirtualNode node) {
    if (!TObjectAwareVirtualStringTree::DoInitNode(node))
        return false;
    if (!Bound())
        return true;
    // The node's data are stored: the frame's text callbacks can find its element.
    node->Initialized = true;
    TtiObject* element = GetNodeObject(node);
    // The base class has already hidden deleted elements. Combining with Hidden means the filter
    // can hide further rows but cannot bring a deleted one back.
    if (element)
        SetVisible(node, !node->Hidden && DoAnzeigen(node, element));
    node->Initialized = false;
    return true;
}

// Splits the text around the first match into before, match and after; joined they give the text
// again. "Rechnung" with "ch" becomes "Re", "ch", "nung", while "abab" with "ab" becomes an empty
// run, "ab" and "ab", so the second occurrence is not marked. Without a match the whole text is
// the first run.
std::vector<QString> TObjectAwareVirtualStringTreeDynFilter::HighlightRuns(const QString& text, const QString& search) {
    const int at = search.isEmpty() ? -1 : int(text.indexOf(search, 0, Qt::CaseSensitive));
    if (at < 0)
        return {text, QString(), QString()};
    return {text.left(at), text.mid(at, search.size()), text.mid(at + search.size())};
}

void TObjectAwareVirtualStringTreeDynFilter::DynPaintText(TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
    QPainter& canvas = *paint.Canvas;
    const QStyleOptionViewItem& option = *paint.Option;
    const QColor normal =
        option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    canvas.setFont(option.font);
    const QFontMetrics metrics(option.font);
    int left = paint.TextRect.left();
    const std::vector<QString> runs = HighlightRuns(option.text, FDynSuchString);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].isEmpty())
            continue;
        // Run 1 is the match and is drawn in red, on selected rows too; the others take the colour
        // of the row's state.
        canvas.setPen(i == 1 ? QColor(Qt::red) : normal);
        const int width = metrics.horizontalAdvance(runs[i]);
        // The rectangle is one pixel wider than the measured advance, to leave room for the last
        // glyph's edge. The next run still starts at the plain advance, so the runs join without a
        // gap.
        canvas.drawText(QRect(left, paint.TextRect.top(), width + 1, paint.TextRect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, runs[i]);
        left += width;
    }
}

// The delegate leaves out its own text exactly when this is true, so it must agree with PaintText;
// otherwise a cell would be drawn without text or with two texts.
bool TObjectAwareVirtualStringTreeDynFilter::PaintsText(int column) const {
    return column == DynSuchColumn && OnDynPaintText;
}

void TObjectAwareVirtualStringTreeDynFilter::PaintText(TVTPaintText& paint) {
    if (PaintsText(paint.Column))
        OnDynPaintText(*this, paint);
    else
        TObjectAwareVirtualStringTree::PaintText(paint);
}
