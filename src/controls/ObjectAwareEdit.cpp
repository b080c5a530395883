/*
 * Runs one cycle for five bound input controls: SetData fetches the property inside Reading, shows
 * it and clears the modified flag, and an exit or Enter writes a changed value back inside
 * Writing. The text edit and the memo detect the exit themselves, from focus loss and from an
 * event of ControlExitEventType, while the number edits attach their write to DoExit of their base
 * class. SetDataCopy of the text and integer edits compares the shown value with a second object
 * and drives TComparisonMark, which changes font colour and tooltip.
 */
#include "controls/ObjectAwareEdit.h"

#include "controls/ControlExit.h"
#include "controls/PaletteColor.h"
#include "model/TextLaengen.h"
#include "opf/Object.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>

namespace {

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// --- TComparisonMark ---

void TComparisonMark::SetHint(const QString& value) {
    FHint = value;
    ApplyToolTip();
}

void TComparisonMark::SetShowHint(bool value) {
    FShowHint = value;
    ApplyToolTip();
}

// Turning the display off empties only the tooltip; FHint is kept and returns when the display is
// turned on again.
void TComparisonMark::ApplyToolTip() {
    FControl.setToolTip(FShowHint ? FHint : QString());
}

// Without the test, a control that was never marked would receive the unset FTextFontColor and
// lose a hint given through SetHint.
void TComparisonMark::Unmark() {
    if (!FMarked)
        return;
    SetPaletteColor(FControl, QPalette::Text, FTextFontColor);
    FHint.clear();
    FShowHint = false;
    ApplyToolTip();
    FMarked = false;
}

// A second call must not get past the test: it would remember red as the original colour, and
// Unmark could no longer restore the real one.
void TComparisonMark::Mark(const QString& copyText) {
    if (FMarked)
        return;
    // This call also sets FMarked, so it has to come before the red is applied and no separate
    // assignment follows.
    SetTextFontColor(PaletteColor(FControl, QPalette::Text));
    SetPaletteColor(FControl, QPalette::Text, Qt::red);
    if (FHint.isEmpty())
        FHint = copyText;
    FShowHint = true;
    ApplyToolTip();
}

// --- TObjectAwareLabeledEdit ---

TObjectAwareLabeledEdit::TObjectAwareLabeledEdit(QWidget* parent)
    : TLabeledElEdit(parent), FBinding(*this, *this), FMark(*this) {}

TObjectAwareLabeledEdit::~TObjectAwareLabeledEdit() {
    // Done in the destructor's body, while the control is still complete, because the binding was
    // built on references to it.
    FBinding.Release();
}

void TObjectAwareLabeledEdit::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] {
            TtiObject& object = *FBinding.DataObject();
            FBinding.RequireKind(object, {pkString}, TKindText::Short, false);
            // No more can be typed than the property's column holds.
            const int laenge = MaxTextLaenge(*object.metaObject(), FieldName());
            // The limit comes before the text because QLineEdit cuts its text to the limit in
            // force. A length of 40 gives 40; 0 or less gives 32767, which also lifts a shorter
            // limit from an earlier binding.
            setMaxLength(laenge > 0 ? laenge : 32767);
            setText(GetStrProp(object, FieldName()));
        });
        setEnabled(true);
    } else {
        setText(QString());
        setEnabled(false);
    }
    setModified(false);
}

// Without a controller or a field name an existing mark stays as it is; a controller without a
// comparison copy removes it.
void TObjectAwareLabeledEdit::SetDataCopy() {
    if (!Controller())
        return;
    TtiObject* copy = FBinding.DataObjectCopy();
    if (!copy) {
        FMark.Unmark();
        return;
    }
    if (FieldName().isEmpty())
        return;
    FBinding.Reading([&] {
        FBinding.RequireKind(*copy, {pkString}, TKindText::Short, false);
        FCopyText = GetStrProp(*copy, FieldName());
    });
    // The comparison is with the text on show, not with the object, so SetData must have filled
    // the edit beforehand and unsaved typing counts as a difference.
    if (FCopyText != text())
        FMark.Mark(FCopyText);
}

void TObjectAwareLabeledEdit::ExitProcessing() {
    // Sent before the tests, so it also fires when the edit is unbound or unchanged.
    Q_EMIT OnExit();
    if (!FBinding.Bound() || !isModified())
        return;
    FBinding.Writing([this] {
        TtiObject& object = *FBinding.DataObject();
        FBinding.RequireKind(object, {pkString}, TKindText::Short, true);
        SetStrProp(object, FieldName(), text());
    });
    Q_EMIT OnAfterDataChanged();
    // Reached only when Writing returns normally, which is how a refused write leaves the flag
    // set. It is also still set while the OnAfterDataChanged handlers run.
    setModified(false);
}

void TObjectAwareLabeledEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key keeps it from a parent dialog, which would close on Escape.
        event->accept();
        SetData();
        return;
    }
    TLabeledElEdit::keyPressEvent(event);
    // The focus stays after Enter, so leaving the edit later fires OnExit again, but without
    // further typing the flag is clear and nothing is written twice.
    if (IsEnter(event))
        ExitProcessing();
}

void TObjectAwareLabeledEdit::focusOutEvent(QFocusEvent* event) {
    TLabeledElEdit::focusOutEvent(event);
    if (IsExit(*this, event->reason()))
        ExitProcessing();
}

bool TObjectAwareLabeledEdit::event(QEvent* event) {
    // Lets the exit be processed without a focus change; the event is consumed here and does not
    // reach the base.
    if (event->type() == ControlExitEventType()) {
        ExitProcessing();
        return true;
    }
    return TLabeledElEdit::event(event);
}

// --- TObjectAwareMemo ---

TObjectAwareMemo::TObjectAwareMemo(QWidget* parent) : TLabeledMemo(parent), FBinding(*this, *this) {}

TObjectAwareMemo::~TObjectAwareMemo() {
    FBinding.Release();
}

// The flag is the QTextDocument's own and follows undo: once Escape has undone every step since
// the text was loaded, it is clear again and the exit writes nothing.
bool TObjectAwareMemo::Modified() const {
    return document()->isModified();
}

void TObjectAwareMemo::SetModified(bool value) {
    document()->setModified(value);
}

void TObjectAwareMemo::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] {
            TtiObject& object = *FBinding.DataObject();
            FBinding.RequireKind(object, {pkString}, TKindText::Long, false);
            // setPlainText also drops the undo history, so Escape cannot step back into the text
            // of a previously bound object.
            setPlainText(GetStrProp(object, FieldName()));
        });
        setEnabled(true);
    } else {
        setPlainText(QString());
        setEnabled(false);
    }
    SetModified(false);
    FBinding.SyncLabelControl();
}

void TObjectAwareMemo::ExitProcessing() {
    Q_EMIT OnExit();
    if (!FBinding.Bound() || !Modified())
        return;
    FBinding.Writing([this] {
        TtiObject& object = *FBinding.DataObject();
        FBinding.RequireKind(object, {pkString}, TKindText::Long, true);
        SetStrProp(object, FieldName(), toPlainText());
    });
    Q_EMIT OnAfterDataChanged();
    SetModified(false);
}

void TObjectAwareMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        undo();
        return;
    }
    // The text is written without the new line break, which then goes in as usual.
    if (IsEnter(event))
        ExitProcessing();
    // The inserted break sets the modified flag again, so the next exit writes the text once more,
    // this time with the break.
    TLabeledMemo::keyPressEvent(event);
}

void TObjectAwareMemo::focusOutEvent(QFocusEvent* event) {
    TLabeledMemo::focusOutEvent(event);
    if (IsExit(*this, event->reason()))
        ExitProcessing();
}

bool TObjectAwareMemo::event(QEvent* event) {
    if (event->type() == ControlExitEventType()) {
        ExitProcessing();
        return true;
    }
    const bool result = TLabeledMemo::event(event);
    if (event->type() == QEvent::EnabledChange && LabelControl())
        LabelControl()->setEnabled(isEnabled());
    return result;
}

// --- TObjectAwareLabeledIntEdit ---

TObjectAwareLabeledIntEdit::TObjectAwareLabeledIntEdit(QWidget* parent)
    : TLabeledIntEdit(parent), FBinding(*this, *this), FMark(*this) {}

TObjectAwareLabeledIntEdit::~TObjectAwareLabeledIntEdit() {
    FBinding.Release();
}

void TObjectAwareLabeledIntEdit::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] {
            TtiObject& object = *FBinding.DataObject();
            FBinding.RequireKind(object, {pkInteger}, TKindText::Short, false);
            SetValue(int(GetOrdProp(object, FieldName())));
        });
        setEnabled(true);
    } else {
        // The range goes first, so the 0 below is not measured against limits that may exclude it,
        // such as 5 to 10. Binding again does not bring the range back here.
        ClearRange();
        SetValue(0);
        setEnabled(false);
    }
    setModified(false);
}

void TObjectAwareLabeledIntEdit::SetDataCopy() {
    if (!Controller())
        return;
    TtiObject* copy = FBinding.DataObjectCopy();
    if (!copy) {
        FMark.Unmark();
        return;
    }
    if (FieldName().isEmpty())
        return;
    FBinding.Reading([&] {
        FBinding.RequireKind(*copy, {pkInteger}, TKindText::Short, false);
        FCopyValue = int(GetOrdProp(*copy, FieldName()));
    });
    // Compares numbers and makes a text only for the hint: a copy of 7 against a shown 9 turns the
    // edit red with the hint "7", unless a hint was already set.
    if (FCopyValue != Value())
        FMark.Mark(QString::number(FCopyValue));
}

void TObjectAwareLabeledIntEdit::DoExit() {
    // The base must run first because it commits the typed text, and Value() below would otherwise
    // return the number from before the edit.
    TLabeledIntEdit::DoExit();
    if (!FBinding.Bound() || !isModified())
        return;
    FBinding.Writing([this] {
        TtiObject& object = *FBinding.DataObject();
        FBinding.RequireKind(object, {pkInteger}, TKindText::Long, true);
        SetOrdProp(object, FieldName(), Value());
    });
    Q_EMIT OnAfterDataChanged();
    setModified(false);
}

void TObjectAwareLabeledIntEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // The key does not reach the base, so the typed text is replaced without being committed.
        // SetData also clears the flag, and the next exit has nothing to write.
        SetData();
        return;
    }
    // The base commits the text on Enter; the exit's write follows while the focus stays.
    TLabeledIntEdit::keyPressEvent(event);
    if (IsEnter(event))
        DoExit();
}

// --- TObjectAwareLabeledFloatEdit ---

TObjectAwareLabeledFloatEdit::TObjectAwareLabeledFloatEdit(QWidget* parent)
    : TLabeledFloatEdit(parent), FBinding(*this, *this) {}

TObjectAwareLabeledFloatEdit::~TObjectAwareLabeledFloatEdit() {
    FBinding.Release();
}

void TObjectAwareLabeledFloatEdit::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] {
            TtiObject& object = *FBinding.DataObject();
            FBinding.RequireKind(object, {pkFloat}, TKindText::Long, false);
            SetValue(GetFloatProp(object, FieldName()));
        });
        setEnabled(true);
    } else {
        SetValue(0);
        setEnabled(false);
    }
    setModified(false);
}

void TObjectAwareLabeledFloatEdit::DoExit() {
    TLabeledFloatEdit::DoExit();
    // Tested after the base's exit processing, so a handler that unbinds the edit there also stops
    // the write.
    if (!FBinding.Bound() || !isModified())
        return;
    FBinding.Writing([this] {
        TtiObject& object = *FBinding.DataObject();
        FBinding.RequireKind(object, {pkFloat}, TKindText::Long, true);
        SetFloatProp(object, FieldName(), Value());
    });
    Q_EMIT OnAfterDataChanged();
    setModified(false);
}

void TObjectAwareLabeledFloatEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        SetData();
        return;
    }
    TLabeledFloatEdit::keyPressEvent(event);
    if (IsEnter(event))
        DoExit();
}

// --- TObjectAwareLabeledCurrEdit ---

TObjectAwareLabeledCurrEdit::TObjectAwareLabeledCurrEdit(QWidget* parent)
    : TLabeledCurrEdit(parent), FBinding(*this, *this) {}

TObjectAwareLabeledCurrEdit::~TObjectAwareLabeledCurrEdit() {
    FBinding.Release();
}

void TObjectAwareLabeledCurrEdit::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] {
            TtiObject& object = *FBinding.DataObject();
            FBinding.RequireKind(object, {pkFloat}, TKindText::Long, false);
            // The property is floating point while the edit works in Currency. If the conversion
            // rounds, the object is unaffected by mere display, since DoExit writes only a
            // modified value.
            SetValue(Currency::FromDouble(GetFloatProp(object, FieldName())));
        });
        setEnabled(true);
    } else {
        SetValue(Currency());
        setEnabled(false);
    }
    setModified(false);
}

void TObjectAwareLabeledCurrEdit::DoExit() {
    TLabeledCurrEdit::DoExit();
    if (!FBinding.Bound() || !isModified())
        return;
    FBinding.Writing([this] {
        TtiObject& object = *FBinding.DataObject();
        FBinding.RequireKind(object, {pkFloat}, TKindText::Long, true);
        SetFloatProp(object, FieldName(), Value().ToDouble());
    });
    Q_EMIT OnAfterDataChanged();
    setModified(false);
}

void TObjectAwareLabeledCurrEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        SetData();
        return;
    }
    TLabeledCurrEdit::keyPressEvent(event);
    // Called directly because Enter moves no focus; the base has already handled the key at this
    // point.
    if (IsEnter(event))
        DoExit();
}
