#pragma once
// TObjectAwareCheckBox: a check box bound by FieldName to an ordinal property (read without a kind test): ticked
// when the value is not 0. A user's click (QAbstractButton::clicked) first fires OnClick, then writes 1 or 0 and
// fires OnAfterDataChanged; a programmatic change writes nothing. Its separate LabelControl follows its enabled
// state; while a controller is set, the label's and its own caption's font colour are the controller's
// LabelColor.
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"

#include <QtWidgets/QCheckBox>

class TObjectAwareCheckBox : public QCheckBox, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareCheckBox(QWidget* parent = nullptr);
    ~TObjectAwareCheckBox() override;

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
    void OnClick();
    void OnAfterDataChanged();

protected:
    bool event(QEvent* event) override;

private:
    void Click();

    TObjectAwareBinding FBinding;
};
