#pragma once
// TObjectAwareLabeledDateTimePicker: the labelled date edit bound to a date property, read and written as floating
// point without a kind test. Binding goes through the date writer of TDateEdit (its checks raise the reading
// error); it writes on its exit, which a text that is no valid date never reaches. Unbound it shows no date.
#include "controls/LabeledControls.h"
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"

class TObjectAwareLabeledDateTimePicker : public TLabeledDateTimePicker1, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledDateTimePicker(QWidget* parent = nullptr);
    ~TObjectAwareLabeledDateTimePicker() override;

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

private:
    TObjectAwareBinding FBinding;
};
