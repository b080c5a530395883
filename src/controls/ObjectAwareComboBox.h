#pragma once
// The object-aware combo boxes. Their items carry an associated value (TSortedComboBox): an enumeration property
// is stored as the ordinal of the selected item, a string property (labelled boxes only) as the item's or the
// typed text, a class property as the item's object. The frames fill the items before they bind. The items are
// kept sorted; typed text is completed inline from them.
//
// Reading selects the matching item (a model object by its identifier; one that is not among the items shows its
// caption without a selection); such selections are never written back. Only the user's changes write: a choice
// from the list (activated) and edits of the text. The unlabelled box writes before its OnChange, so a handler
// sees the new value in the object; the labelled boxes fire OnChange first and write afterwards. SetDataCopy does
// nothing.
//
// TObjectAwareLabeledComboBoxEx refills its items from Objects each time its list opens.
#include "controls/LabeledControls.h"
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"

class TtiObjectList;

class TObjectAwareComboBox : public TSortedComboBox, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareComboBox(QWidget* parent = nullptr);
    ~TObjectAwareComboBox() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }
    QLabel* LabelControl() const { return FBinding.LabelControl(); }
    void SetLabelControl(QLabel* value) { FBinding.SetLabelControl(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnChange();
    void OnAfterDataChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Change();

    TObjectAwareBinding FBinding;
    bool FInKey = false;
};

class TObjectAwareLabeledComboBox : public TLabeledCombobox, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledComboBox(QWidget* parent = nullptr);
    ~TObjectAwareLabeledComboBox() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnChange();
    void OnAfterDataChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Change();

    TObjectAwareBinding FBinding;
    bool FInKey = false;
};

class TObjectAwareLabeledComboBoxEx : public TObjectAwareLabeledComboBox {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledComboBoxEx(QWidget* parent = nullptr);

    TtiObjectList* Objects() const { return FObjects; }
    // Stores the list only (not owned); it is read when the list next opens.
    void SetObjects(TtiObjectList* value) { FObjects = value; }
    // Offer an empty entry first.
    bool ShowLeerEintrag() const { return FShowLeerEintrag; }
    void SetShowLeerEintrag(bool value) { FShowLeerEintrag = value; }
    // Keep the current selection when refilling.
    bool ShowSelectedEintrag() const { return FShowSelectedEintrag; }
    void SetShowSelectedEintrag(bool value) { FShowSelectedEintrag = value; }

    void showPopup() override;

private:
    void Refill();

    TtiObjectList* FObjects = nullptr;
    bool FShowLeerEintrag = false;
    bool FShowSelectedEintrag = false;
};
