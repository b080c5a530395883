/*
 * Maps a bound property to a combo box item and the user's choice back to the property.
 * ReadIntoBox and WriteFromBox do this for both bound classes, and their flag `strings` decides
 * whether a string property is accepted. A list choice reaches Change through activated, a
 * keystroke through keyPressEvent and other text edits through editTextChanged, where FInKey keeps
 * one key from being reported twice. The Ex class rebuilds its items with signals blocked just
 * before the list opens, so a refill does not reach Change.
 */
#include "controls/ObjectAwareComboBox.h"

#include "model/TextLaengen.h"
#include "opf/ObjectList.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// The item the box stands on: in an editable box the item whose text is the edit text (ignoring case, as the
// inline completion keeps the case typed), else the current item.
int SelectedItem(const TSortedComboBox& box) {
    // The edit text decides, not the index: a text that equals no item gives -1 even if an item
    // was chosen earlier.
    if (box.isEditable())
        return box.findText(box.currentText(), Qt::MatchFixedString);
    return box.currentIndex();
}

// Clears the placeholder because ShowText may have left an unlisted value's text there, which a
// box that is not editable would show again whenever its index is -1.
void SelectItem(TSortedComboBox& box, int index) {
    box.setPlaceholderText(QString());
    box.setCurrentIndex(index);
}

// No item selected, the text shown in the box.
void ShowText(TSortedComboBox& box, const QString& text) {
    // The index goes first: in an editable box changing it replaces the edit text and would wipe
    // the text set below.
    box.setCurrentIndex(-1);
    if (box.isEditable()) {
        box.setEditText(text);
    } else {
        // A box that is not editable cannot hold free text, but it paints its placeholder while
        // the index is -1.
        box.setPlaceholderText(text);
    }
}

// The drop-down list as wide as the box or its widest item text plus 17 pixels, and 5 more.
void AdjustDropDownWidth(TSortedComboBox& box) {
    // For a box 120 pixels wide, a widest text of 150 gives 167 and a minimum of 172; a widest
    // text of 90 gives 107, so the box's 120 wins and the minimum is 125.
    int width = box.width();
    const QFontMetrics metrics(box.font());
    for (int i = 0; i < box.count(); ++i)
        width = qMax(width, metrics.horizontalAdvance(box.itemText(i)) + 17);
    box.view()->setMinimumWidth(width + 5);
}

void ReadIntoBox(TSortedComboBox& box, const TObjectAwareBinding& binding, bool strings) {
    binding.Reading([&] {
        const TtiObject& object = *binding.DataObject();
        const QString& name = binding.FieldName();
        const TPropertyKind kind =
            strings ? binding.RequireKind(object, {pkEnumeration, pkString, pkClass}, TKindText::Long, false)
                    : binding.RequireKind(object, {pkEnumeration, pkClass}, TKindText::Long, false);
        box.setPlaceholderText(QString());
        switch (kind) {
        case pkEnumeration: {
            const qint64 ordinal = GetOrdProp(object, name);
            int found = -1;
            for (int i = 0; i < box.count() && found < 0; ++i) {
                const QVariant data = box.itemData(i);
                // Items without data are skipped because an invalid QVariant converts to 0 and
                // would pass for ordinal 0. Items that carry an object are no enumeration entries
                // and are skipped as well.
                if (data.isValid() && !box.ItemObject(i) && data.toLongLong() == ordinal)
                    found = i;
            }
            SelectItem(box, found);
            break;
        }
        case pkString: {
            // No more can be typed than the property's column holds.
            if (QLineEdit* edit = box.lineEdit()) {
                const int laenge = MaxTextLaenge(*object.metaObject(), name);
                // Set at each reading, so a shorter limit from an earlier binding does not linger:
                // a length of 40 allows 40 characters, a length of 0 or less allows 32767.
                edit->setMaxLength(laenge > 0 ? laenge : 32767);
            }
            const QString text = GetStrProp(object, name);
            // Case matters here, unlike in SelectedItem: a stored "abc" does not select an item
            // "ABC" but is shown as its own text, so the box displays what the object really
            // holds.
            const int found = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (found >= 0)
                SelectItem(box, found);
            else
                ShowText(box, text);
            break;
        }
        default: {
            QObject* value = GetObjectProp(object, name);
            if (auto* model = qobject_cast<TtiObject*>(value)) {
                for (int i = 0; i < box.count(); ++i) {
                    auto* item = qobject_cast<TtiObject*>(box.ItemObject(i));
                    // Comparing identifiers lets another instance with the same OID match. Items
                    // with a null OID are passed over, so two objects that both lack an identifier
                    // are not taken for the same one.
                    if (item && !item->OID().IsNull() && item->OID() == model->OID()) {
                        SelectItem(box, i);
                        // Leaves only the lambda; the box is still enabled and its list width
                        // adjusted afterwards.
                        return;
                    }
                }
                ShowText(box, model->Caption());
                return;
            }
            // Objects that are no TtiObject, and null, are compared by pointer. A null value
            // therefore selects the first item without an object, such as an empty entry, or
            // nothing if there is none.
            int found = -1;
            for (int i = 0; i < box.count() && found < 0; ++i)
                if (box.ItemObject(i) == value)
                    found = i;
            SelectItem(box, found);
            break;
        }
        }
    });
    box.setEnabled(true);
    AdjustDropDownWidth(box);
}

void ShowUnbound(TSortedComboBox& box) {
    box.setPlaceholderText(QString());
    box.setCurrentIndex(-1);
    if (box.isEditable())
        box.setEditText(QString());
    box.setEnabled(false);
}

// The user's choice into the object; false when nothing was written.
bool WriteFromBox(TSortedComboBox& box, const TObjectAwareBinding& binding, bool strings) {
    if (!binding.Controller() || !binding.Bound())
        return false;
    // Set at the end of the lambda, so an enumeration text that matches no item leaves it false
    // and Change sends no OnAfterDataChanged.
    bool written = false;
    binding.Writing([&] {
        TtiObject& object = *binding.DataObject();
        const QString& name = binding.FieldName();
        const TPropertyKind kind =
            strings ? binding.RequireKind(object, {pkEnumeration, pkString, pkClass}, TKindText::Long, true)
                    : binding.RequireKind(object, {pkEnumeration, pkClass}, TKindText::Long, true);
        const int index = SelectedItem(box);
        switch (kind) {
        case pkEnumeration:
            if (index < 0)
                return;
            SetOrdProp(object, name, box.itemData(index).toLongLong());
            break;
        case pkString:
            // A matching item supplies the spelling: "berlin" typed over an item "Berlin" writes
            // "Berlin". Text without a match is written as typed.
            SetStrProp(object, name, index >= 0 ? box.itemText(index) : box.currentText());
            break;
        default:
            // Unlike the enumeration case, a text that matches no item does write here: it sets
            // the property to null.
            SetObjectProp(object, name, index >= 0 ? box.ItemObject(index) : nullptr);
            break;
        }
        written = true;
    });
    return written;
}

// Backspace and Delete are named so that they count whatever text the event carries. Enter and
// Escape carry text and pass too; comparing the text before and after in keyPressEvent drops them
// when nothing changed.
bool IsEditingKey(const QKeyEvent* event) {
    return !event->text().isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
}

} // namespace

// --- TObjectAwareComboBox ---

TObjectAwareComboBox::TObjectAwareComboBox(QWidget* parent) : TSortedComboBox(parent), FBinding(*this, *this) {
    SetSorted(true);
    SetAutoCompletion(true);
    connect(this, &QComboBox::activated, this, [this] { Change(); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Edits of the text that no key made here (pasting, the context menu).
        if (!FInKey && lineEdit() && lineEdit()->isModified())
            Change();
    });
}

TObjectAwareComboBox::~TObjectAwareComboBox() {
    FBinding.Release();
}

void TObjectAwareComboBox::SetData() {
    if (FBinding.Bound())
        ReadIntoBox(*this, FBinding, false);
    else
        ShowUnbound(*this);
    // The editTextChanged handler takes a modified edit for a user's change, so the flag must be
    // down once the value is shown.
    if (lineEdit())
        lineEdit()->setModified(false);
    FBinding.SyncLabelControl();
}

void TObjectAwareComboBox::Change() {
    if (WriteFromBox(*this, FBinding, false))
        Q_EMIT OnAfterDataChanged();
    // Sent even when nothing was written, for instance while the box is unbound.
    Q_EMIT OnChange();
}

void TObjectAwareComboBox::keyPressEvent(QKeyEvent* event) {
    if (!isEditable() || !IsEditingKey(event)) {
        TSortedComboBox::keyPressEvent(event);
        return;
    }
    // The typed text and its completion are one change.
    const QString before = currentText();
    // Holds back the editTextChanged handler, which would otherwise call Change for each step of
    // the edit; the single call follows below, after the base has finished.
    FInKey = true;
    TSortedComboBox::keyPressEvent(event);
    FInKey = false;
    if (currentText() != before)
        Change();
}

bool TObjectAwareComboBox::event(QEvent* event) {
    const bool result = TSortedComboBox::event(event);
    if (event->type() == QEvent::EnabledChange && LabelControl())
        LabelControl()->setEnabled(isEnabled());
    return result;
}

// --- TObjectAwareLabeledComboBox ---

TObjectAwareLabeledComboBox::TObjectAwareLabeledComboBox(QWidget* parent)
    : TLabeledCombobox(parent), FBinding(*this, *this) {
    SetSorted(true);
    connect(this, &QComboBox::activated, this, [this] { Change(); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!FInKey && lineEdit() && lineEdit()->isModified())
            Change();
    });
}

TObjectAwareLabeledComboBox::~TObjectAwareLabeledComboBox() {
    FBinding.Release();
}

void TObjectAwareLabeledComboBox::SetData() {
    if (FBinding.Bound())
        ReadIntoBox(*this, FBinding, true);
    else
        ShowUnbound(*this);
    if (lineEdit())
        lineEdit()->setModified(false);
    FBinding.ApplyLabelColor(EditLabel());
}

void TObjectAwareLabeledComboBox::Change() {
    // Handlers run before the box is read, so if one changes the selection, WriteFromBox stores
    // the changed one.
    Q_EMIT OnChange();
    if (WriteFromBox(*this, FBinding, true))
        Q_EMIT OnAfterDataChanged();
}

void TObjectAwareLabeledComboBox::keyPressEvent(QKeyEvent* event) {
    if (!isEditable() || !IsEditingKey(event)) {
        TLabeledCombobox::keyPressEvent(event);
        return;
    }
    const QString before = currentText();
    FInKey = true;
    TLabeledCombobox::keyPressEvent(event);
    FInKey = false;
    if (currentText() != before)
        Change();
}

// --- TObjectAwareLabeledComboBoxEx ---

TObjectAwareLabeledComboBoxEx::TObjectAwareLabeledComboBoxEx(QWidget* parent) : TObjectAwareLabeledComboBox(parent) {}

void TObjectAwareLabeledComboBoxEx::showPopup() {
    if (FObjects)
        Refill();
    TObjectAwareLabeledComboBox::showPopup();
}

// Needs FObjects to be set, which showPopup tests first. The selected object and the text are
// taken before clear() discards them.
void TObjectAwareLabeledComboBoxEx::Refill() {
    const int selected = SelectedItem(*this);
    QObject* previous = selected >= 0 ? ItemObject(selected) : nullptr;
    TtiObject* remembered = nullptr;
    if (FShowSelectedEintrag)
        remembered = qobject_cast<TtiObject*>(previous);
    const QString text = currentText();
    const bool blocked = blockSignals(true);
    clear();
    if (FShowLeerEintrag)
        AddItem(QString());
    // Added even if the list no longer contains it, and skipped in the loop below so that it does
    // not appear twice: with A and B in the list and C selected, the items are A, B and C.
    if (remembered)
        AddObject(remembered->Caption(), remembered);
    for (int i = 0; i < FObjects->Count(); ++i) {
        TtiObject* element = FObjects->Items(i);
        if (element != remembered)
            AddObject(element->Caption(), element);
    }
    // What the box showed stays shown; the list's refill is no choice of the user.
    int again = -1;
    // Only the very same object counts as the earlier choice. If it is gone, or the selected item
    // carried none, `again` stays -1 and an editable box gets its old text back.
    if (previous)
        for (int i = 0; i < count() && again < 0; ++i)
            if (ItemObject(i) == previous)
                again = i;
    if (again >= 0)
        setCurrentIndex(again);
    else if (isEditable())
        setEditText(text);
    // Restores the state found on entry instead of passing false, so signals that a caller had
    // blocked stay blocked.
    blockSignals(blocked);
}
