/*
 * In-place editors for the cells of a tree, and links that each tie one editor to one property of
 * an object. PrepareEdit creates the widget and lets the link's DoPrepareEdit fill it, BeginEdit
 * shows it, and DoEndEdit writes the property and releases the widget. The link filters its
 * editor's events and turns keys and lost focus into calls of the tree's EndEditNode and
 * CancelEditNode. FStopping marks an end in progress, so a nested one is refused; a failed write
 * clears it again and keeps the editor open for a correction.
 */
#include "controls/EditLinks.h"

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/TextCase.h"
#include "controls/ControlExit.h"
#include "model/ModelExceptions.h"
#include "model/TextLaengen.h"
#include "opf/ObjectList.h"
#include "opf/PropertyAccess.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kGanzeZahl = QStringLiteral("\n\rFeld erwartet als Eingabe eine ganze Zahl.");
const QString kKommazahl = QStringLiteral("\n\rFeld erwartet als Eingabe eine Kommazahl.");
const QString kNurStrings = QStringLiteral("\n\rEingabe-Editor nur für Strings definiert.");
const QString kZahlGroesser = QStringLiteral("\n\rFeld erwartet als Eingabe eine Zahl größer %1.");
const QString kZahlKleiner = QStringLiteral("\n\rFeld erwartet als Eingabe eine Zahl kleiner %1.");
const QString kSchulnote = QStringLiteral("\n\rFeld erwartet als Eingabe eine Schulnote zwischen %1 und %2.");

// Parses with 64 bits and then tests the range of int, so 3000000000 is refused instead of
// wrapping round. Spaces around the number are allowed, and `result` stays untouched on failure.
bool TryStrToInt(const QString& text, qint64& result) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        result = value;
        return true;
    }
    return false;
}

// A decimal number with the decimal comma of the German settings; a full stop is no decimal separator there.
bool TryStrToFloatComma(const QString& text, double& result) {
    return !text.contains(QLatin1Char('.')) && TryStrToFloatGerman(text, result);
}

} // namespace

// ---- editors ----------------------------------------------------------------------------------------------------

TMyEdit::TMyEdit(QWidget* parent) : QLineEdit(parent) {
    setToolTip(QString());
    setFrame(true);
}

TMySpinEdit::TMySpinEdit(QWidget* parent) : QSpinBox(parent) {
    // The box itself takes the whole range of int, so typing is not held back by the limits of the
    // link. Those limits bind the steps in stepBy, and TNoteEditLink::DoEndEdit tests an integer
    // mark when it is written.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Fires for setValue from code as well, so whoever fills the box has to reset the flag
    // afterwards.
    connect(this, &QSpinBox::textChanged, this, [this] { FModified = true; });
}

void TMySpinEdit::stepBy(int steps) {
    // With limits 1 to 6, a step up from 6 stays at 6, and a step down from a typed 9 lands on 6.
    setValue(std::clamp(value() + steps, FMinValue, FMaxValue));
}

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent) {
    // Has to come before the completer calls: the completer belongs to the line edit, which exists
    // in an editable box alone.
    setEditable(true);
    // A typed text chooses among the items and adds none; TQueryComboEditLink looks it up when the
    // edit ends.
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

void TMyComboBox::SetDropDownWidth(int width) {
    view()->setMinimumWidth(width);
}

TMyComboListBox::TMyComboListBox(QWidget* parent) : TMyComboBox(parent) {
    // Takes away the line edit made by the base constructor, and the completer with it, so code
    // for both kinds of box has to test lineEdit() first.
    setEditable(false);
}

TMyDateTime::TMyDateTime(QWidget* parent) : TDateEdit(parent) {
    SetZeroDateIsValid(true);
    // Leaving the editor with a bad text neither raises an error nor pulls the focus back; the
    // link reports the text in its DoEndEdit, together with the cell.
    OnInvalidDate = [](TDateEdit*) {};
    // The base class starts with today's date; a cell editor starts without one.
    ResetDate();
}

// An unreadable text is not unassigned: "" and "00.00.0000" give true, "1.2" gives false.
bool TMyDateTime::Unassigned() const {
    TDateTime date;
    return ParseDate(text(), date) && date.IsEmpty();
}

void TMyDateTime::SetUnassigned() {
    ResetDate();
}

// ---- the link ---------------------------------------------------------------------------------------------------

TIOEditLink::TIOEditLink(TtiObject* AObject, const QString& AFieldName) : FObject(AObject), FFieldName(AFieldName) {}

// The last reference to the link may go while an event of the editor is still being handled, so
// the widget is deleted later from the event loop.
TIOEditLink::~TIOEditLink() {
    if (FEdit)
        FEdit->deleteLater();
}

// Returns false when there is no object or the link's DoPrepareEdit refuses the editor; the widget
// made here is then hidden and unlinked again. A second call on the same link replaces the earlier
// widget.
bool TIOEditLink::PrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode node, int column) {
    auto* stringTree = dynamic_cast<TObjectAwareVirtualStringTree*>(tree);
    if (!stringTree)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    FTree = stringTree;
    FNode = node;
    FColumn = column;
    if (FEdit)
        FEdit->deleteLater();
    // Cell rectangles are in viewport coordinates, so SetBounds can use them unchanged for a child
    // of the viewport.
    QWidget* parent = tree->viewport();
    switch (GetEditorClass()) {
    case TEditorKind::Edit:
        FEdit = new TMyEdit(parent);
        break;
    case TEditorKind::SpinEdit:
        FEdit = new TMySpinEdit(parent);
        break;
    case TEditorKind::ComboBox:
        FEdit = new TMyComboBox(parent);
        break;
    case TEditorKind::ComboListBox:
        FEdit = new TMyComboListBox(parent);
        break;
    case TEditorKind::DateTime:
        FEdit = new TMyDateTime(parent);
        break;
    }
    FEdit->hide();
    FAlignment = tree->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // The editor classes derive from a widget and from IEditCtrl, which this cast crosses between.
    // A new editor kind has to implement IEditCtrl as well.
    auto* ctrl = dynamic_cast<IEditCtrl*>(FEdit.data());
    ctrl->SetEditLink(this);
    // Needs a link that is already owned by a shared_ptr, so a link cannot be a plain local
    // object.
    ctrl->SetEditRefLink(shared_from_this());
    // The inner widgets are filtered along with the editor, because events may be delivered to
    // them, such as to the line edit of a box. Children created after this point are not covered.
    FEdit->installEventFilter(this);
    for (QWidget* child : FEdit->findChildren<QWidget*>())
        child->installEventFilter(this);
    const bool prepared = FObject && DoPrepareEdit(tree, node, column);
    if (!prepared)
        ReleaseEditor();
    return prepared;
}

// Returns false while an end is in progress, and then leaves the focus alone.
bool TIOEditLink::BeginEdit() {
    if (!FStopping && FEdit) {
        FEdit->show();
        FEdit->setFocus(Qt::OtherFocusReason);
    }
    return !FStopping;
}

bool TIOEditLink::EndEdit() {
    // If the write throws, the hide below is skipped and the user still sees the text to correct.
    const bool result = DoEndEdit();
    if (FEdit)
        FEdit->hide();
    return result;
}

// Returns true for the call that does the cancelling and false when an end was already under way.
bool TIOEditLink::CancelEdit() {
    const bool wasStopping = FStopping;
    if (!FStopping) {
        // Keeps the link alive until this method is through, even if the tree lets go of it in
        // CancelEditNode.
        std::shared_ptr<TIOEditLink> self = shared_from_this();
        // Set before the calls below, so that one leading back here returns at once.
        FStopping = true;
        DoCancelEdit();
        ReleaseEditor();
        if (FTree)
            FTree->CancelEditNode();
    }
    return !wasStopping;
}

QRect TIOEditLink::GetBounds() const {
    return FEdit ? FEdit->geometry() : QRect();
}

void TIOEditLink::SetBounds(const QRect& rect) {
    if (!FEdit)
        return;
    FTextBounds = rect;
    // The cell's rectangle is widened to FMinWidth but not beyond FMaxRight. For a date cell from
    // 200 to 250 in a tree 270 wide, FMinWidth 90 asks for 290 and the right edge becomes 270.
    const int right = std::min(std::max(rect.right(), rect.left() + FMinWidth), FMaxRight);
    FEdit->setGeometry(QRect(QPoint(rect.left(), rect.top()), QPoint(right, rect.bottom())));
}

void TIOEditLink::ProcessMessage(QEvent* message) {
    if (FEdit)
        QCoreApplication::sendEvent(FEdit.data(), message);
}

// Returns true for the keys EditKeyDown has dealt with, which keeps them from the editor. A
// focus-out is merely watched and still reaches the widget.
bool TIOEditLink::eventFilter(QObject* watched, QEvent* event) {
    if (!FEdit || (watched != FEdit && !FEdit->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return EditKeyDown(key->key(), key->modifiers());
    }
    if (event->type() == QEvent::FocusOut && FExitAttached) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // During a focus-out Qt already reports the new focus widget. If there is none, or it lies
        // within the editor, the edit goes on.
        QWidget* now = QApplication::focusWidget();
        if (IsExitFocusReason(focus->reason()) && now && !ImEditor(now)) {
            // Inside the focus change an error cannot reach a caller; it is shown once the change is over.
            try {
                MyExit();
            } catch (...) {
                if (FTree)
                    FTree->ReportLater(std::current_exception());
            }
        }
    }
    return false;
}

// The climb passes from a popup to its parent but ends at any other kind of window, so a dialog
// opened from the editor does not count as part of it.
bool TIOEditLink::ImEditor(const QWidget* widget) const {
    // Across windows too: a drop-down list opened from the editor is a window of its own whose parent is the editor.
    for (const QWidget* w = widget; w; w = w->isWindow() && w->windowType() != Qt::Popup ? nullptr : w->parentWidget())
        if (w == FEdit)
            return true;
    return false;
}

// Escape cancels, Return and Enter write, and Tab and Backtab write and open the next or previous
// editable cell. The other keys give false and go to the editor.
bool TIOEditLink::EditKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter &&
        key != Qt::Key_Escape)
        return false;
    if (!FTree)
        return true;
    // The tree may drop its reference while the edit ends.
    std::shared_ptr<TIOEditLink> self = shared_from_this();
    TObjectAwareVirtualStringTree* tree = FTree;
    // Leaving the editor does not end the edit a second time, and the editing is no leaving of the tree.
    DetachExit();
    tree->SetDisableIsEmptyDeleteOnNextExit(true);
    if (key == Qt::Key_Escape) {
        tree->CancelEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // An error out of EndEditNode skips the line below, so the focus is not taken from the
        // editor with the refused text.
        tree->EndEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool forwards = key == Qt::Key_Tab && !(shift & Qt::ShiftModifier);
    // The target is looked up while the edit is still open, starting at this link's node and
    // column. CanEdit is therefore asked before the new value has been written.
    const auto [node, column] = FindCell(forwards);
    tree->EndEditNode();
    if (node) {
        tree->SetFocusedNode(node);
        tree->SetFocusedColumn(column);
        tree->SetSelected(node, true);
        tree->EditNode(node, column);
    } else {
        LeaveTree(forwards);
    }
    return true;
}

// Walks cell by cell until CanEdit agrees. From the last visible column it goes on to the first
// visible one of the next sibling, and backwards from the first to the last of the previous. The
// walk ends with a null node when the siblings run out or a node is not visible.
std::pair<PVirtualNode, int> TIOEditLink::FindCell(bool forwards) {
    PVirtualNode node = FNode;
    int column = FColumn;
    while (true) {
        // Without columns a node is a single cell, written as column -1, and each step goes to
        // another node.
        if (FTree->ColumnCount() == 0) {
            node = forwards ? FTree->GetNextSibling(node) : FTree->GetPreviousSibling(node);
            column = -1;
        } else {
            int next = forwards ? FTree->NextVisibleColumn(column) : FTree->PreviousVisibleColumn(column);
            if (next < 0) {
                node = forwards ? FTree->GetNextSibling(node) : FTree->GetPreviousSibling(node);
                next = forwards ? FTree->FirstVisibleColumn() : FTree->LastVisibleColumn();
            }
            column = next;
        }
        if (!node || !FTree->IsVisible(node))
            return {nullptr, -1};
        if (FTree->CanEdit(node, column))
            return {node, column};
    }
}

// The keys are posted, not sent, so the tree handles them after the current key event is finished.
// Backwards, the whole sequence of Shift and Backtab is played, presses and releases.
void TIOEditLink::LeaveTree(bool forwards) {
    FTree->setFocus(Qt::OtherFocusReason);
    // Focus navigation out of the tree, as the key would move it.
    if (forwards) {
        QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    } else {
        QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier));
        QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier));
    }
}

// The end of an edit through a lost focus. It may throw; eventFilter catches the error and hands
// it to the tree's ReportLater.
void TIOEditLink::MyExit() {
    if (!FTree)
        return;
    std::shared_ptr<TIOEditLink> self = shared_from_this();
    TObjectAwareVirtualStringTree* tree = FTree;
    // DoEndEdit returns without writing while FStopping is set, so it is cleared first.
    FStopping = false;
    tree->SetDisableIsEmptyDeleteOnNextExit(true);
    tree->EndEditNode();
    tree->setFocus(Qt::OtherFocusReason);
}

// Hides and unlinks the editor but does not delete it; that is left to the destructor or the next
// PrepareEdit.
void TIOEditLink::ReleaseEditor() {
    // Comes first, because moving the focus to the tree below would otherwise count as leaving the
    // editor and end the edit once more.
    DetachExit();
    if (!FEdit)
        return;
    // The focus goes back to the tree before the editor hides, so that hiding it moves the focus nowhere else.
    if (FTree && (FEdit->hasFocus() || FEdit->isAncestorOf(QApplication::focusWidget())))
        FTree->setFocus(Qt::OtherFocusReason);
    FEdit->hide();
    auto* ctrl = dynamic_cast<IEditCtrl*>(FEdit.data());
    ctrl->SetEditLink(nullptr);
    ctrl->SetEditRefLink(nullptr);
}

// An editor whose changes are not tracked counts as modified, so its value is written.
bool TIOEditLink::EditorModified() const {
    if (auto* edit = qobject_cast<QLineEdit*>(FEdit.data()))
        return edit->isModified();
    if (auto* spin = qobject_cast<TMySpinEdit*>(FEdit.data()))
        return spin->Modified();
    return true;
}

QString TIOEditLink::EditorText() const {
    if (auto* edit = qobject_cast<QLineEdit*>(FEdit.data()))
        return edit->text();
    if (auto* spin = qobject_cast<QSpinBox*>(FEdit.data()))
        return spin->text();
    return QString();
}

void TIOEditLink::SelectEditorText() {
    if (auto* edit = qobject_cast<QLineEdit*>(FEdit.data()))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QSpinBox*>(FEdit.data()))
        spin->selectAll();
}

void TIOEditLink::RepaintNode() {
    if (FTree)
        FTree->RepaintNode(FNode);
}

// The common end of the text links: `write` runs if the editor was modified and reports a bad text
// by throwing. Then the text is selected for retyping, the link can be ended again, and the error
// goes on to the caller. False means that an end was already in progress and nothing was done.
bool TIOEditLink::EndTextEdit(const std::function<void()>& write) {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        if (EditorModified())
            write();
        RepaintNode();
    } catch (...) {
        FStopping = false;
        SelectEditorText();
        throw;
    }
    ReleaseEditor();
    return true;
}

// ---- text links -------------------------------------------------------------------------------------------------

bool TStringEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode, int) {
    auto* edit = qobject_cast<TMyEdit*>(FEdit.data());
    if (!edit && !qobject_cast<TMySpinEdit*>(FEdit.data()))
        return false;
    FEdit->setFont(tree->font());
    const QString text = GetPropValueAsText(*FObject, FFieldName);
    if (edit) {
        // No more can be typed than the property's column holds.
        const int laenge = MaxTextLaenge(*FObject->metaObject(), FFieldName);
        // A result of 0 or less sets no limit of its own; 32767 is the default of QLineEdit. A
        // longer stored text is shown cut, but it stays whole in the object as long as nobody
        // types, because EndTextEdit skips unmodified editors.
        edit->setMaxLength(laenge > 0 ? laenge : 32767);
        edit->setText(text);
        edit->setAlignment(FAlignment);
        edit->setModified(false);
        edit->selectAll();
    }
    return true;
}

// The type of the property decides how the text is read. The text is parsed completely before the
// setter is called, so a refused one leaves the old value in place. Kinds without a case here
// write nothing.
void TStringEditLink::WriteByKind(const QString& text) {
    switch (PropKind(*FObject, FFieldName)) {
    case pkInteger: {
        qint64 value = 0;
        if (!TryStrToInt(text, value))
            throw EConvertError(kGanzeZahl);
        SetOrdProp(*FObject, FFieldName, value);
        break;
    }
    case pkFloat: {
        double value = 0;
        if (!TryStrToFloatComma(text, value))
            throw EConvertError(kKommazahl);
        SetFloatProp(*FObject, FFieldName, value);
        break;
    }
    case pkString:
        SetStrProp(*FObject, FFieldName, text);
        break;
    default:
        break;
    }
}

bool TStringEditLink::DoEndEdit() {
    return EndTextEdit([this] { WriteByKind(EditorText()); });
}

TStringAsZahlEditLink::TStringAsZahlEditLink(TtiObject* AObject, const QString& AFieldName)
    : TStringEditLink(AObject, AFieldName) {
    // Tested when the link is created, so using it on a property of another type shows before an
    // editor opens.
    if (!AObject || PropKind(*AObject, AFieldName) != pkString)
        throw EConvertError(kNurStrings);
}

bool TStringAsZahlEditLink::DoEndEdit() {
    return EndTextEdit([this] {
        if (PropKind(*FObject, FFieldName) != pkString)
            throw EConvertError(kNurStrings);
        CheckAndSetValue(EditorText());
    });
}

// The base link stores nothing; the derived links test the text and write it.
void TStringAsZahlEditLink::CheckAndSetValue(const QString&) {}

// The number serves as a test, and the property receives text: "2,50" is stored as "2,50", not as
// 2,5.
void TStringAsFloatEditLink::CheckAndSetValue(const QString& text) {
    double value = 0;
    if (!TryStrToFloatComma(text, value))
        throw EConvertError(kKommazahl);
    SetStrProp(*FObject, FFieldName, QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void TStringAsIntegerEditLink::CheckAndSetValue(const QString& text) {
    qint64 value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(kGanzeZahl);
    // The typed form is kept here too, so "007" does not become "7".
    SetStrProp(*FObject, FFieldName, text);
}

TStringAsFachfolgeEditLink::TStringAsFachfolgeEditLink(TtiObject* AObject, const QString& AFieldName,
                                                       int lAlteFachfolge, int lMax)
    : TStringEditLink(AObject, AFieldName), FAlteFachfolge(lAlteFachfolge), FMax(lMax) {}

// A whole number has to be above 0 and, unless FMax is negative, at most FMax: with 10, the values
// 1 to 10 pass, 0 and 11 are refused.
bool TStringAsFachfolgeEditLink::DoEndEdit() {
    return EndTextEdit([this] {
        const QString text = EditorText();
        qint64 value = 0;
        if (TryStrToInt(text, value)) {
            if (value <= 0)
                throw EConvertError(kZahlGroesser.arg(0));
            if (FMax >= 0 && value > FMax)
                throw EConvertError(kZahlKleiner.arg(FMax));
        }
        // A text that is no whole number arrives here untested. An integer property refuses it in
        // WriteByKind, while a string property takes it, which also allows the empty text.
        WriteByKind(text);
    });
}

// Writes back the value given to the constructor, in the property's own type. Errors end here, so
// that CancelEdit goes on and releases the editor.
void TStringAsFachfolgeEditLink::DoCancelEdit() {
    if (!FObject)
        return;
    try {
        switch (PropKind(*FObject, FFieldName)) {
        case pkInteger:
            SetOrdProp(*FObject, FFieldName, FAlteFachfolge);
            break;
        case pkFloat:
            SetFloatProp(*FObject, FFieldName, FAlteFachfolge);
            break;
        case pkString:
            SetStrProp(*FObject, FFieldName, QString::number(FAlteFachfolge));
            break;
        default:
            break;
        }
        RepaintNode();
    } catch (const std::exception&) {
        // The value before the edit could not be put back; the typed one was never written.
    }
}

// ---- combo links ------------------------------------------------------------------------------------------------

TQueryComboEditLink::TQueryComboEditLink(TtiObjectList* AObjectList, const QString& AQueryFieldName, TtiObject* AObject,
                                         const QString& AFieldName, bool cAddNull)
    : TIOEditLink(AObject, AFieldName), FObjectList(AObjectList), FQueryFieldName(AQueryFieldName), FAddNull(cAddNull) {
}

// Fills the box with the objects of the list, sorted by their text, and preselects the one the
// property points to. The objects travel as item data, so the text is for display and for matching
// what is typed.
bool TQueryComboEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode, int column) {
    auto* box = qobject_cast<TMyComboBox*>(FEdit.data());
    box->setCurrentIndex(-1);
    const auto* current = qobject_cast<const TtiObject*>(GetObjectProp(*FObject, FFieldName));
    int width = tree->columnWidth(tree->SectionOf(column));
    const QFontMetrics metrics(box->font());
    std::vector<std::pair<QString, TtiObject*>> items;
    TtiObject* remembered = nullptr;
    if (FAddNull)
        items.emplace_back(QString(), nullptr);
    if (FObjectList)
        for (TtiObject* element : *FObjectList) {
            // A deleted object is not offered, even if the property still points to it; the first
            // item is then preselected below.
            if (!element || element->Deleted())
                continue;
            const QString text =
                FQueryFieldName.isEmpty() ? element->Caption() : GetPropValueAsText(*element, FQueryFieldName);
            items.emplace_back(text, element);
            width = std::max(width, metrics.horizontalAdvance(text) + 17);
            // Compared by OID, because the property and the list may hold different instances of
            // the same object.
            if (current && element->OID() == current->OID())
                remembered = element;
        }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    for (const auto& [text, element] : items)
        box->addItem(text, QVariant::fromValue(static_cast<QObject*>(element)));
    int selected = -1;
    // The position is known only after sorting, so the remembered object is looked up in the
    // filled box.
    for (int i = 0; i < box->count(); ++i)
        if (remembered && box->itemData(i).value<QObject*>() == remembered)
            selected = i;
    FErsatzIndex = -1;
    FGewaehlt = false;
    if (selected < 0 && box->count() > 0) {
        selected = 0;
        // Notes that the first item is shown although the property is empty. Passing through the
        // cell must then write nothing, which DoEndEdit decides with this index. If the property
        // had an object that the list lacks, -1 is kept and ending the edit does write the shown
        // item.
        FErsatzIndex = current ? -1 : 0;
    }
    // Setting the index from code does not emit activated, so this preselection does not count as
    // the user's choice.
    box->setCurrentIndex(selected);
    box->SetDropDownWidth(width + 5);
    // A pick from the list or by key, or a typed text, is the user's choice, even of the item already shown.
    connect(box, &QComboBox::activated, this, [this] { FGewaehlt = true; });
    if (box->lineEdit())
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { FGewaehlt = true; });
    AttachExit();
    return true;
}

// Writes the chosen object if it differs from the current one. For an editable box the text
// decides, not the index: MatchFixedString compares the whole text without regard to case, so
// "sport" finds "Sport".
bool TQueryComboEditLink::DoEndEdit() {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        auto* box = qobject_cast<QComboBox*>(FEdit.data());
        int index = box->currentIndex();
        // A typed text chooses the item it names.
        if (box->isEditable())
            index = box->currentText().isEmpty() && !FAddNull ? -1
                                                              : box->findText(box->currentText(), Qt::MatchFixedString);
        // Index -1 gives a null object, as does the empty entry added for FAddNull, so both clear
        // the property.
        QObject* chosen = index >= 0 ? box->itemData(index).value<QObject*>() : nullptr;
        // True when an empty property still shows the preselected first item and the user neither
        // picked nor typed. Picking that same item sets FGewaehlt, and then it is written.
        const bool nurDurchlaufen = FErsatzIndex >= 0 && index == FErsatzIndex && !FGewaehlt;
        if (!nurDurchlaufen && chosen != GetObjectProp(*FObject, FFieldName))
            SetObjectProp(*FObject, FFieldName, chosen);
        RepaintNode();
    } catch (...) {
        // Lets the user correct the choice and end the edit again; otherwise the next attempt
        // would return false at the top.
        FStopping = false;
        throw;
    }
    ReleaseEditor();
    return true;
}

TIndexComboEditLink::TIndexComboEditLink(const TIndexComboItems& AItems, TtiObject* AObject, const QString& AFieldName,
                                         bool bSorted)
    : TIOEditLink(AObject, AFieldName), FItems(AItems), FSorted(bSorted) {}

bool TIndexComboEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode, int column) {
    auto* box = qobject_cast<TMyComboBox*>(FEdit.data());
    box->setEditable(false);
    // Sorted as a copy, so FItems keeps the order it was given in.
    TIndexComboItems items = FItems;
    if (FSorted)
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    int width = tree->columnWidth(tree->SectionOf(column));
    const QFontMetrics metrics(box->font());
    const qint64 value = GetOrdProp(*FObject, FFieldName);
    int selected = -1;
    for (const auto& [text, code] : items) {
        // The first item with the property's code wins when several share it. A code that no item
        // has leaves the box without a selection.
        if (code == value && selected < 0)
            selected = box->count();
        // The code goes along as item data, so sorting the texts cannot mix up what is written.
        box->addItem(text, code);
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    box->SetDropDownWidth(width + 25);
    box->setCurrentIndex(selected);
    return true;
}

bool TIndexComboEditLink::DoEndEdit() {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        auto* box = qobject_cast<QComboBox*>(FEdit.data());
        const int code = box->currentIndex() >= 0 ? box->currentData().toInt() : -1;
        // No choice on an enumeration writes nothing: -1 is none of its values.
        const bool writable = code >= 0 || PropKind(*FObject, FFieldName) != pkEnumeration;
        // Choosing the value that is already there calls no setter.
        if (writable && code != GetOrdProp(*FObject, FFieldName))
            SetOrdProp(*FObject, FFieldName, code);
        RepaintNode();
    } catch (...) {
        FStopping = false;
        throw;
    }
    ReleaseEditor();
    return true;
}

TBoolComboEditLink::TBoolComboEditLink(const QString& sTrue, const QString& sFalse, TtiObject* AObject,
                                       const QString& AFieldName, bool StrSave)
    : TIOEditLink(AObject, AFieldName), FTrue(sTrue), FFalse(sFalse), FStrSave(StrSave) {}

// Gives the state as an index of the box: 0 for true, 1 for false, -1 for an empty string. The
// string comparison is exact, so "true" gives 0 and every other text, "True" included, gives 1.
int TBoolComboEditLink::CurrentState() const {
    if (FStrSave) {
        const QString text = GetStrProp(*FObject, FFieldName);
        return text.isEmpty() ? -1 : (text == QLatin1String("true") ? 0 : 1);
    }
    return GetOrdProp(*FObject, FFieldName) != 0 ? 0 : 1;
}

bool TBoolComboEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree*, PVirtualNode, int) {
    auto* box = qobject_cast<TMyComboBox*>(FEdit.data());
    box->setEditable(false);
    // The order is fixed: CurrentState and DoEndEdit take index 0 for true and 1 for false.
    box->addItem(FTrue);
    box->addItem(FFalse);
    box->setCurrentIndex(CurrentState());
    return true;
}

bool TBoolComboEditLink::DoEndEdit() {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        const int selected = qobject_cast<QComboBox*>(FEdit.data())->currentIndex();
        // States are compared, not stored values: a number 5 counts as true and stays 5 until the
        // other entry is chosen.
        if (selected != CurrentState()) {
            if (FStrSave)
                SetStrProp(*FObject, FFieldName,
                           selected < 0 ? QString()
                                        : (selected == 0 ? QStringLiteral("true") : QStringLiteral("false")));
            else
                SetOrdProp(*FObject, FFieldName, selected == 0 ? 1 : 0);
        }
        RepaintNode();
    } catch (...) {
        FStopping = false;
        throw;
    }
    ReleaseEditor();
    return true;
}

bool TDateTimeComboEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode, int) {
    auto* picker = qobject_cast<TMyDateTime*>(FEdit.data());
    if (!picker)
        return false;
    // Gives the picker room for a full date in a narrow column. SetBounds applies both limits.
    FMinWidth = 90;
    FMaxRight = tree->width();
    picker->setFont(tree->font());
    const double value = GetFloatProp(*FObject, FFieldName);
    // 0 stands for no date and is shown as an empty text.
    if (value == 0)
        picker->SetUnassigned();
    else
        picker->SetDate(TDateTime(value));
    // SetDate marks the edit as modified when the date differs from the one before, here the empty
    // one. Without this reset, merely passing through the cell would count as a change.
    picker->setModified(false);
    // The first digit typed replaces the shown date.
    picker->selectAll();
    return true;
}

// Names the cell for an error message: "Klasse 5a" in the row and the caption "Beginn" give
// "Klasse 5a, Beginn". If no other column has a text, the column's name stands alone.
QString TDateTimeComboEditLink::Ort() const {
    // The row by the text of its first other column, the column by its caption.
    QString zeile;
    for (int column = FTree->FirstVisibleColumn(); column >= 0 && zeile.isEmpty();
         column = FTree->NextVisibleColumn(column))
        if (column != FColumn)
            zeile = FTree->GetText(FNode, column).trimmed();
    const QString spalte =
        FColumn >= 0 ? FTree->Model().headerData(FColumn, Qt::Horizontal, Qt::DisplayRole).toString() : FFieldName;
    return zeile.isEmpty() ? spalte : zeile + QStringLiteral(", ") + spalte;
}

bool TDateTimeComboEditLink::DoEndEdit() {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        auto* picker = qobject_cast<TMyDateTime*>(FEdit.data());
        // A text nobody typed into is no change, also where a stored date lies outside the typing range.
        if (picker->isModified()) {
            TDateTime date;
            // ParseDate also applies the limits of the picker, so a real day outside them raises
            // the same error and leaves the editor open.
            if (!picker->ParseDate(picker->text(), date))
                throw EConvertError(
                    QStringLiteral("%1: Ungültiges Datum: \"%2\"").arg(FTree ? Ort() : FFieldName, picker->text()));
            // Days are whole numbers and the time is the fraction: an old value of 43132.75 and
            // the new day 43140 give 43140.75. fabs keeps the fraction positive for values below
            // 0. An emptied cell writes 0.0, without the old time.
            const double old = GetFloatProp(*FObject, FFieldName);
            // The cell edits the day; a time of day the value had stays.
            const double value = date.IsEmpty() ? 0.0 : date.Value() + std::fabs(old - std::trunc(old));
            if (value != old)
                SetFloatProp(*FObject, FFieldName, value);
        }
        RepaintNode();
    } catch (...) {
        FStopping = false;
        SelectEditorText();
        throw;
    }
    ReleaseEditor();
    return true;
}

// ---- mark link --------------------------------------------------------------------------------------------------

TNoteEditLink::TNoteEditLink(TtiObject* AObject, const QString& AFieldName, int cNoteVon, int cNoteBis,
                             const QString& AFieldNameForBewertungsArt, TBewertungsArt cBewertungsArtOld,
                             TInEditing* InEditing)
    : TIOEditLink(AObject, AFieldName), FNoteVon(cNoteVon), FNoteBis(cNoteBis),
      FFieldNameForBewertungsArt(AFieldNameForBewertungsArt), FBewertungsArtOld(cBewertungsArtOld),
      FInEditing(InEditing) {
    // The flag belongs to the caller and is cleared again at the end, on cancel and in the
    // destructor, so it has to outlive the link.
    if (FInEditing)
        FInEditing->inEditing = true;
    try {
        // -1 means that no old mark is known, because there is no object or the property could not
        // be read as a number; DoCancelEdit then leaves the mark alone.
        FOldNote = AObject ? GetOrdProp(*AObject, AFieldName) : -1;
    } catch (const std::exception&) {
        FOldNote = -1;
    }
}

TNoteEditLink::~TNoteEditLink() {
    if (FInEditing)
        FInEditing->inEditing = false;
}

bool TNoteEditLink::DoPrepareEdit(TObjectAwareVirtualIdTree* tree, PVirtualNode, int) {
    auto* spin = qobject_cast<TMySpinEdit*>(FEdit.data());
    spin->setFont(tree->font());
    spin->setAlignment(FAlignment);
    spin->SetMinValue(FNoteVon);
    spin->SetMaxValue(FNoteBis);
    int value = 0;
    switch (PropKind(*FObject, FFieldName)) {
    case pkInteger:
    case pkEnumeration:
    case pkInt64:
        value = int(GetOrdProp(*FObject, FFieldName));
        break;
    case pkFloat:
        // Rounded for display, so 2.5 appears as 3. The object keeps 2.5 unless the user changes
        // the box, because DoEndEdit skips an unmodified one.
        value = int(std::lround(GetFloatProp(*FObject, FFieldName)));
        break;
    case pkString:
        // An empty or unreadable text gives 0.
        value = GetStrProp(*FObject, FFieldName).trimmed().toInt();
        break;
    default:
        break;
    }
    spin->setValue(value);
    // setValue has just set the flag through textChanged, so it is cleared after the filling.
    spin->SetModified(false);
    spin->selectAll();
    AttachExit();
    return true;
}

bool TNoteEditLink::DoEndEdit() {
    if (FStopping)
        return false;
    FStopping = true;
    try {
        auto* spin = qobject_cast<TMySpinEdit*>(FEdit.data());
        if (spin->Modified()) {
            const int value = spin->value();
            switch (PropKind(*FObject, FFieldName)) {
            case pkInteger:
                // With marks from 1 to 6, a typed 7 raises the error before the property is
                // touched.
                if (value < FNoteVon || value > FNoteBis)
                    throw ESchulnoteError(kSchulnote.arg(FNoteVon).arg(FNoteBis));
                SetOrdProp(*FObject, FFieldName, value);
                break;
            case pkFloat:
                SetFloatProp(*FObject, FFieldName, value);
                break;
            case pkString:
                SetStrProp(*FObject, FFieldName, QString::number(value));
                break;
            default:
                break;
            }
        }
        RepaintNode();
    } catch (...) {
        FStopping = false;
        SelectEditorText();
        throw;
    }
    ReleaseEditor();
    if (FInEditing)
        FInEditing->inEditing = false;
    return true;
}

// Puts back the two properties the link remembers from its creation. Without the name of the
// second property there is nothing to restore, and the destructor clears the editing flag.
void TNoteEditLink::DoCancelEdit() {
    if (FFieldNameForBewertungsArt.isEmpty() || !FObject)
        return;
    try {
        SetOrdProp(*FObject, FFieldNameForBewertungsArt, FBewertungsArtOld);
        // Skipped when the constructor could not read a mark, so -1 is not written as one.
        if (FOldNote >= 0)
            SetOrdProp(*FObject, FFieldName, FOldNote);
    } catch (const std::exception&) {
        // The flag stays set here until the link is destroyed.
        return;
    }
    DetachExit();
    if (FInEditing)
        FInEditing->inEditing = false;
    RepaintNode();
}
