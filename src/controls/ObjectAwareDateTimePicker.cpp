#include "controls/ObjectAwareDateTimePicker.h"

#include "opf/Object.h"

TObjectAwareLabeledDateTimePicker::TObjectAwareLabeledDateTimePicker(QWidget* parent)
    : TLabeledDateTimePicker1(parent), FBinding(*this, *this) {}

TObjectAwareLabeledDateTimePicker::~TObjectAwareLabeledDateTimePicker() {
    FBinding.Release();
}

void TObjectAwareLabeledDateTimePicker::SetData() {
    if (FBinding.Bound()) {
        FBinding.Reading([this] { SetDate(TDateTime(GetFloatProp(*FBinding.DataObject(), FieldName()))); });
        setEnabled(true);
    } else {
        // Not through SetDate: an edit that refuses the empty date must still be able to let go of its object.
        ResetDate();
        setEnabled(false);
    }
    setModified(false);
    FBinding.ApplyLabelColor(EditLabel());
}

void TObjectAwareLabeledDateTimePicker::DoExit() {
    TLabeledDateTimePicker1::DoExit();
    if (!FBinding.Bound() || !isModified())
        return;
    FBinding.Writing([this] { SetFloatProp(*FBinding.DataObject(), FieldName(), Date().Value()); });
    Q_EMIT OnAfterDataChanged();
    setModified(false);
}
