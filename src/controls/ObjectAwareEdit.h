#pragma once
// The object-aware edits and the memo: a text edit (string), an integer, a float and a currency edit (floating
// point) and a memo (string), each bound by FieldName to a published property of its controller's data object
// (ObjectAwarenessController.h). Binding fills the control and clears its undo buffer and modified flag; the value
// goes back into the object on the exit and on Enter, and only when the user changed it: first the base's exit
// processing (the number edits' commit with its messages, then OnExit), then the write by name, then
// OnAfterDataChanged. A write the model refuses keeps the modified flag, so the next exit tries again. Escape is
// swallowed: the edits show the object's value again, the memo undoes its last step. Enter writes and keeps the
// focus; in the memo the line break is then inserted as usual.
//
// The text and the integer edit mark a value that differs from the controller's comparison copy: red text, the
// copy's value as tooltip when the edit had none. Marks are set and removed only by SetDataCopy.
#include "controls/LabeledControls.h"
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"

#include <QtGui/QColor>

// The comparison mark of the text and the integer edit.
class TComparisonMark {
public:
    explicit TComparisonMark(QWidget& control) : FControl(control) {}

    // The remembered font colour; writing it marks the control.
    QColor TextFontColor() const { return FTextFontColor; }
    void SetTextFontColor(const QColor& value) {
        FTextFontColor = value;
        FMarked = true;
    }
    bool Marked() const { return FMarked; }
    // The hint (shown as tooltip while the hint display is on).
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    // The rule of SetDataCopy: `copyText` is the copy's value as text, `differs` whether it differs from the shown.
    void Unmark();
    void Mark(const QString& copyText);

private:
    void ApplyToolTip();

    QWidget& FControl;
    QColor FTextFontColor;
    bool FMarked = false;
    QString FHint;
    bool FShowHint = true;
};

class TObjectAwareLabeledEdit : public TLabeledElEdit, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledEdit(QWidget* parent = nullptr);
    ~TObjectAwareLabeledEdit() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }
    TComparisonMark& Comparison() { return FMark; }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override;

Q_SIGNALS:
    void OnExit();
    void OnAfterDataChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ExitProcessing();

    TObjectAwareBinding FBinding;
    TComparisonMark FMark;
    QString FCopyText;
};

class TObjectAwareMemo : public TLabeledMemo, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareMemo(QWidget* parent = nullptr);
    ~TObjectAwareMemo() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }
    QLabel* LabelControl() const { return FBinding.LabelControl(); }
    void SetLabelControl(QLabel* value) { FBinding.SetLabelControl(value); }
    bool Modified() const;
    void SetModified(bool value);

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnExit();
    void OnAfterDataChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ExitProcessing();

    TObjectAwareBinding FBinding;
};

class TObjectAwareLabeledIntEdit : public TLabeledIntEdit, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledIntEdit(QWidget* parent = nullptr);
    ~TObjectAwareLabeledIntEdit() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }
    TComparisonMark& Comparison() { return FMark; }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override;

Q_SIGNALS:
    void OnAfterDataChanged();

protected:
    void DoExit() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TObjectAwareBinding FBinding;
    TComparisonMark FMark;
    int FCopyValue = 0;
};

class TObjectAwareLabeledFloatEdit : public TLabeledFloatEdit, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledFloatEdit(QWidget* parent = nullptr);
    ~TObjectAwareLabeledFloatEdit() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnAfterDataChanged();

protected:
    void DoExit() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TObjectAwareBinding FBinding;
};

class TObjectAwareLabeledCurrEdit : public TLabeledCurrEdit, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledCurrEdit(QWidget* parent = nullptr);
    ~TObjectAwareLabeledCurrEdit() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnAfterDataChanged();

protected:
    void DoExit() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TObjectAwareBinding FBinding;
};
