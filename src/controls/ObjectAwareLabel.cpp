/*
 * Turns the property behind a binding into label text. Both widget classes pass SetData to one
 * shared helper, which reads the value by its property kind and sets text and enabled state, and
 * each destructor releases the binding while its widget still exists.
 */
#include "controls/ObjectAwareLabel.h"

#include "base/Format.h"
#include "opf/Object.h"

namespace {

// The caption of both display labels; enables or disables the label.
void ShowBoundValue(QLabel& label, const TObjectAwareBinding& binding) {
    if (!binding.Bound()) {
        label.setText(QString());
        label.setEnabled(false);
        return;
    }
    binding.Reading([&] {
        const TtiObject& object = *binding.DataObject();
        const QString& name = binding.FieldName();
        switch (binding.RequireKind(object, {pkInteger, pkFloat, pkString, pkInt64}, TKindText::Short, false)) {
        case pkFloat:
            label.setText(FloatToStrGerman(GetFloatProp(object, name)));
            break;
        case pkString:
            label.setText(GetStrProp(object, name));
            break;
        // Serves pkInteger and pkInt64, the two requested kinds without a case of their own.
        default:
            label.setText(QString::number(GetOrdProp(object, name)));
            break;
        }
    });
    // Enabled only after the read returned normally; an exception leaving Reading keeps the former
    // state.
    label.setEnabled(true);
}

} // namespace

TObjectAwareLabel::TObjectAwareLabel(QWidget* parent) : QLabel(parent), FBinding(*this, *this) {}

TObjectAwareLabel::~TObjectAwareLabel() {
    FBinding.Release();
}

void TObjectAwareLabel::SetData() {
    ShowBoundValue(*this, FBinding);
}

TObjectAwareLabeledLabel::TObjectAwareLabeledLabel(QWidget* parent) : TLabeledLabel(parent), FBinding(*this, *this) {}

TObjectAwareLabeledLabel::~TObjectAwareLabeledLabel() {
    FBinding.Release();
}

void TObjectAwareLabeledLabel::SetData() {
    ShowBoundValue(*this, FBinding);
}
