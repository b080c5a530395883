#pragma once
// The object-aware list trees: grids of a detail frame that show one row per element of a model list.
//
// - TObjectAwareVirtualIdTree: a QTreeView over a flat model of its own (TObjectAwareTreeModel). Each row is a node
//   (TVirtualNode) that holds its TObjectAwareNodeData: the element's identifier (UseIds) or the element. Nodes are
//   created uninitialised (SetRootNodeCount) and initialised from the element at their position when first needed:
//   shown, sorted, asked for their object. The tree draws no text of its own: the frame's callbacks give the cell
//   texts, images, check states, the order of two nodes, the editing permission and the in-place editor link. It
//   offers the node operations the frames call, under the names they know. Tab and Shift+Tab leave the tree; Enter
//   and F2 open the focused cell's editor; a double-click opens the editor in the clicked column.
// - TObjectAwareVirtualStringTree: an object-aware control (FieldName names a list property of the controller's
//   data object, or empty when the data object is the list). It hides elements marked for deletion, may open the
//   first or last cell when the user tabs into it, and drops empty new elements when the user leaves it.
// - TObjectAwareVirtualStringTreeDynFilter: filters the rows by a frame's handler or by a search text in one
//   column, and can paint that column with the occurrence of the search text in red.
//
// Entering and leaving count for the tree and its cell editor together (QApplication::focusChanged): moving
// between the tree and its own editor is neither.
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"
#include "opf/Oid.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TtiObject;
class TtiObjectList;
class TObjectAwareVirtualIdTree;
class TObjectAwareVirtualStringTree;

// What a node keeps of its element: with UseIds a copy of the identifier (owned by the node), else the element
// (not owned; it reads as none once the element is gone).
struct TObjectAwareNodeData {
    std::unique_ptr<TOID> Id;
    QPointer<TtiObject> Element;
};

// A row of a list tree. Index is the position it was created for; Row its place in the view (sorting moves it).
struct TVirtualNode {
    int Index = 0;
    int Row = 0;
    bool Initialized = false;
    // Whether the row is hidden; the view follows (after the painting when it changes while rows are painted).
    bool Hidden = false;
    TObjectAwareNodeData Data;
};
using PVirtualNode = TVirtualNode*;

// The platform's in-place editor link, driven by the tree: PrepareEdit (false refuses the edit), SetBounds,
// BeginEdit, then EndEdit or CancelEdit. GetEditor is the editor control the link shows over the cell.
class IVTEditLink {
public:
    virtual ~IVTEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual bool PrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) = 0;
    virtual QRect GetBounds() const = 0;
    virtual void ProcessMessage(QEvent* message) = 0;
    virtual void SetBounds(const QRect& rect) = 0;
    virtual QWidget* GetEditor() const = 0;
};

enum TSortDirection { sdAscending, sdDescending };

// The text painting of one cell: a handler may change the option's font and text colour; a handler that paints the
// text itself (the filter tree's highlight painter) draws into TextRect.
struct TVTPaintText {
    QPainter* Canvas = nullptr;
    QStyleOptionViewItem* Option = nullptr;
    PVirtualNode Node = nullptr;
    int Column = -1;
    QRect TextRect;
};

class TObjectAwareTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TObjectAwareTreeModel(TObjectAwareVirtualIdTree& tree);
    ~TObjectAwareTreeModel() override;

    int RootNodeCount() const { return int(FNodes.size()); }
    // Frees every node (and the identifiers they own), then creates count uninitialised nodes.
    void SetRootNodeCount(int count);
    PVirtualNode NodeAt(int row) const { return row >= 0 && row < RootNodeCount() ? FNodes[row].get() : nullptr; }
    PVirtualNode NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(PVirtualNode node, int column) const;

    void SetColumns(const QStringList& captions);
    int ColumnCount() const { return int(FCaptions.size()); }
    // Reorders the rows by less (stable); the view's hidden rows, selection and focus follow their nodes.
    void SortNodes(const std::function<bool(PVirtualNode, PVirtualNode)>& less);
    // The cells of the node are drawn again.
    void NodeChanged(PVirtualNode node);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TObjectAwareVirtualIdTree& FTree;
    std::vector<std::unique_ptr<TVirtualNode>> FNodes;
    QStringList FCaptions;
};

// The tree's item delegate: the host of the editor links, and the cell painting with the frame's text painting.
// Its own key and focus handling of editors is off: the link's key handler ends an edit.
class TObjectAwareTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TObjectAwareTreeDelegate(TObjectAwareVirtualIdTree& tree);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // The links write by property name.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    TObjectAwareVirtualIdTree& FTree;
};

class TObjectAwareVirtualIdTree : public QTreeView {
    Q_OBJECT

public:
    explicit TObjectAwareVirtualIdTree(QWidget* parent = nullptr);
    ~TObjectAwareVirtualIdTree() override;

    bool UseIds() const { return FUseIds; }
    void SetUseIds(bool value) { FUseIds = value; }

    TObjectAwareTreeModel& Model() const { return *FModel; }
    // The header's columns; none: the tree has one unnamed column and the callbacks get column -1.
    void SetColumns(const QStringList& captions);
    int ColumnCount() const { return FModel->ColumnCount(); }
    // -1 when the tree has no columns.
    int FirstVisibleColumn() const;
    int LastVisibleColumn() const;
    int NextVisibleColumn(int column) const;     // -1 after the last
    int PreviousVisibleColumn(int column) const; // -1 before the first

    int RootNodeCount() const { return FModel->RootNodeCount(); }
    void SetRootNodeCount(int count);

    PVirtualNode GetNodeAt(int row) const { return FModel->NodeAt(row); }
    PVirtualNode GetFirst() const { return FModel->NodeAt(0); }
    // The nodes in row order that are not hidden; initialises the nodes on the way.
    PVirtualNode GetFirstVisible();
    PVirtualNode GetNextVisible(PVirtualNode node);
    PVirtualNode GetPreviousVisible(PVirtualNode node);
    PVirtualNode GetLastVisible();
    PVirtualNode GetNextSibling(PVirtualNode node) const;
    PVirtualNode GetPreviousSibling(PVirtualNode node) const;
    // Initialises the node when it is not yet.
    bool IsVisible(PVirtualNode node);
    void SetVisible(PVirtualNode node, bool value);

    PVirtualNode FocusedNode() const;
    void SetFocusedNode(PVirtualNode node);
    int FocusedColumn() const;
    void SetFocusedColumn(int column);
    bool Selected(PVirtualNode node) const;
    void SetSelected(PVirtualNode node, bool value);
    PVirtualNode GetFirstSelected() const;
    void ClearSelection() { clearSelection(); }

    // The editing permission, then the frame's link; true when an editor opened.
    bool EditNode(PVirtualNode node, int column);
    bool IsEditing() const { return FEditLink != nullptr; }
    // The editor control of the open edit (nullptr without one).
    QWidget* GetEditorWidget() const { return FEditor.data(); }
    PVirtualNode EditNodePtr() const { return FEditNode; }
    int EditColumn() const { return FEditColumn; }
    // The link's EndEdit; the editor closes only when it succeeded. What it raises reaches the caller, the editor
    // staying open. True when no edit is open.
    bool EndEditNode();
    // The link's CancelEdit, then the editor closes.
    bool CancelEditNode();
    // Whether the frame's editing permission allows the cell (true without the callback).
    bool CanEdit(PVirtualNode node, int column);

    void InvalidateNode(PVirtualNode node) { FModel->NodeChanged(node); }
    void RepaintNode(PVirtualNode node) { FModel->NodeChanged(node); }
    // Initialises every node, then orders them by the frame's comparison.
    void SortTree(int column, TSortDirection direction);

    TOID* GetNodeId(PVirtualNode node) const;
    void SetNodeId(PVirtualNode node, std::unique_ptr<TOID> id);

    // The text of a cell as the frame gives it (empty without the callback).
    QString GetText(PVirtualNode node, int column);
    // Initialises the node when it is not yet; true when it is initialised afterwards.
    bool EnsureInitialized(PVirtualNode node);

    void SetImages(const QList<QIcon>& images) { FImages = images; }
    const QList<QIcon>& Images() const { return FImages; }

    // The frame's events.
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column, QString& cellText)> OnGetText;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column, int& imageIndex)>
        OnGetImageIndex;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column,
                       std::optional<Qt::CheckState>& state)>
        OnGetCheckState;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column, Qt::CheckState state)>
        OnChecked;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node1, PVirtualNode node2, int column,
                       int& result)>
        OnCompareNodes;
    std::function<void(TObjectAwareVirtualIdTree& sender, int column)> OnHeaderClick;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column, bool& allowed)> OnEditing;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column,
                       std::shared_ptr<IVTEditLink>& editLink)>
        OnCreateEditor;
    // An edit of the cell ended with its value written (the editor is closed already).
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node, int column)> OnEdited;
    std::function<void(TObjectAwareVirtualIdTree& sender, PVirtualNode node)> OnInitNode;
    std::function<void(TObjectAwareVirtualIdTree& sender, TVTPaintText& paint)> OnPaintText;

    // Used by the model and the delegate.
    QWidget* CreateEditorFor(QWidget* parent, const QModelIndex& index);
    void PlaceEditor(QWidget* editor, const QRect& cell);
    void EditorReleased(QWidget* editor);
    // Whether the tree paints the text of the column itself (then PaintText draws into TextRect).
    virtual bool PaintsText(int column) const;
    virtual void PaintText(TVTPaintText& paint);
    int ColumnOf(int section) const { return ColumnCount() == 0 ? -1 : section; }
    int SectionOf(int column) const { return column < 0 ? 0 : column; }
    // Node initialisation failed while painting: reported through the event loop.
    void ReportLater(const std::exception_ptr& error);

protected:
    // The node's data from its element; false leaves the node uninitialised. The id tree stores nothing.
    virtual bool DoInitNode(PVirtualNode node);
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // The rows are laid out: the nodes not yet initialised are initialised first, so that the layout knows which
    // rows are hidden.
    void doItemsLayout() override;

private:
    void CloseEditor();

    TObjectAwareTreeModel* FModel;
    bool FUseIds = true;
    QList<QIcon> FImages;
    std::shared_ptr<IVTEditLink> FEditLink;
    QPointer<QWidget> FEditor;
    PVirtualNode FEditNode = nullptr;
    int FEditColumn = -1;
    bool FCancelling = false;
    bool FClosing = false;
    bool FPainting = false;
    int FFocusedColumn = 0;
    std::exception_ptr FCreateError;
};

class TObjectAwareVirtualStringTree : public TObjectAwareVirtualIdTree, public IObjectAwareControl {
    Q_OBJECT

public:
    using TVTEmptyEnterCallback = std::function<void(TObjectAwareVirtualStringTree& sender)>;

    explicit TObjectAwareVirtualStringTree(QWidget* parent = nullptr);
    ~TObjectAwareVirtualStringTree() override;

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

    const QString& FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }
    QLabel* LabelControl() const { return FBinding.LabelControl(); }
    void SetLabelControl(QLabel* value) { FBinding.SetLabelControl(value); }

    bool AutoEditOnEnter = false;
    bool AutoEmptyDelete = true;
    TVTEmptyEnterCallback OnEmptyEnter;
    bool AllowNewItemOnEnter() const { return FAllowNewItemOnEnter; }
    void SetAllowNewItemOnEnter(bool value) { FAllowNewItemOnEnter = value; }
    bool DisableIsEmptyDeleteOnNextExit() const { return FDisableIsEmptyDeleteOnNextExit; }
    void SetDisableIsEmptyDeleteOnNextExit(bool value) { FDisableIsEmptyDeleteOnNextExit = value; }

    // The controller has a data object, and FieldName is set or the data object is a list.
    bool Bound() const;
    // The row's element; never raises (nullptr for no node, an unbound tree, a missing list or element). With
    // UseIds: the element at the node's position while it has the node's identifier, else the first element with it.
    TtiObject* GetNodeObject(PVirtualNode node);

    // The focus came from outside (previous: the widget that had it), by mouse or not.
    void EnterTree(QWidget* previous, bool byMouse);
    // The focus went to a widget outside: the empty-row removal unless DisableIsEmptyDeleteOnNextExit.
    void ComponentExit();
    // The removal of empty elements, also run at creation (where only the look is reset).
    void DoEmptyDelete();

protected:
    bool DoInitNode(PVirtualNode node) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The list; the access error for a FieldName that does not name a list.
    TtiObjectList* TakeList() const;
    // The list, or nullptr (no error).
    TtiObjectList* ListOrNull() const;
    bool Destroying() const { return FDestroying; }

private:
    void FocusChanged(QWidget* old, QWidget* now);
    void TakeFocusChange(QWidget* old, QWidget* now);
    bool Owns(const QWidget* widget) const;
    bool IsBackwardEntry(const QWidget* previous) const;
    void ResetLook();

    TObjectAwareBinding FBinding;
    bool FAllowNewItemOnEnter = true;
    bool FDisableIsEmptyDeleteOnNextExit = true;
    bool FDestroying = false;
    Qt::FocusReason FFocusInReason = Qt::OtherFocusReason;
};

class TObjectAwareVirtualStringTreeDynFilter : public TObjectAwareVirtualStringTree {
    Q_OBJECT

public:
    using TVOCSTAnzeigenEvent = std::function<void(TObjectAwareVirtualStringTreeDynFilter& sender, PVirtualNode node,
                                                   TtiObject* AObject, int cColumn, bool& bShow)>;
    using TVTPaintTextEvent = std::function<void(TObjectAwareVirtualIdTree& sender, TVTPaintText& paint)>;

    explicit TObjectAwareVirtualStringTreeDynFilter(QWidget* parent = nullptr);

    bool DynFilter = true;
    int DynSuchColumn = 0;
    TVOCSTAnzeigenEvent OnAnzeigen;
    // Paints the cells of DynSuchColumn instead of the tree's text painting.
    TVTPaintTextEvent OnDynPaintText;

    bool DynAutoFilter() const { return FDynAutoFilter; }
    // On: the automatic text filter and the highlight painter; off: both cleared (a frame's painter too).
    void SetDynAutoFilter(bool value);
    const QString& DynSuchString() const { return FDynSuchString; }
    // Stores only a text that differs ignoring case; the frame rebuilds the rows afterwards.
    void SetDynSuchString(const QString& value);

    bool DoAnzeigen(PVirtualNode node, TtiObject* element);
    // The highlight painter: the text before the first occurrence of the search text, the occurrence in red, the
    // rest.
    void DynPaintText(TObjectAwareVirtualIdTree& sender, TVTPaintText& paint);
    // The three runs DynPaintText draws (the second empty when the text does not contain the search text).
    static std::vector<QString> HighlightRuns(const QString& text, const QString& search);

    bool PaintsText(int column) const override;
    void PaintText(TVTPaintText& paint) override;

protected:
    bool DoInitNode(PVirtualNode node) override;

private:
    bool FDynAutoFilter = false;
    QString FDynSuchString;
    TVOCSTAnzeigenEvent FInnerFilter;
};
