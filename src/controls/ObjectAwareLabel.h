#pragma once
// The object-aware display labels: the caption shows the bound property (an integer or 64-bit integer in decimal,
// floating point as FloatToStrGerman, a string as it is); they never write. Unbound they are empty and disabled.
#include "controls/LabeledControls.h"
#include "controls/ObjectAwareBinding.h"
#include "controls/ObjectAwarenessController.h"

#include <QtWidgets/QLabel>

class TObjectAwareLabel : public QLabel, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabel(QWidget* parent = nullptr);
    ~TObjectAwareLabel() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnAfterDataChanged();

private:
    TObjectAwareBinding FBinding;
};

class TObjectAwareLabeledLabel : public TLabeledLabel, public IObjectAwareControl {
    Q_OBJECT

public:
    explicit TObjectAwareLabeledLabel(QWidget* parent = nullptr);
    ~TObjectAwareLabeledLabel() override;

    TObjectAwarenessController* Controller() const { return FBinding.Controller(); }
    QString FieldName() const { return FBinding.FieldName(); }
    void SetFieldName(const QString& value) { FBinding.SetFieldName(value); }

    void SetController(TObjectAwarenessController* value) override { FBinding.SetController(value); }
    TObjectAwarenessController* GetController() const override { return FBinding.Controller(); }
    void SetData() override;
    void SetDataCopy() override {}

Q_SIGNALS:
    void OnAfterDataChanged();

private:
    TObjectAwareBinding FBinding;
};
