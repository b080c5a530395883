/*
 * Carries an ordinal property into the tick through SetData and the user's click back through
 * Click, both by way of FBinding, which supplies the object and the field name.
 */
#include "controls/ObjectAwareCheckBox.h"

#include "opf/Object.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

TObjectAwareCheckBox::TObjectAwareCheckBox(QWidget* parent) : QCheckBox(parent), FBinding(*this, *this) {
    connect(this, &QAbstractButton::clicked, this, &TObjectAwareCheckBox::Click);
}

TObjectAwareCheckBox::~TObjectAwareCheckBox() {
    FBinding.Release();
}

void TObjectAwareCheckBox::SetData() {
    // setChecked fires no clicked: reading never writes back and never fires OnClick.
    if (FBinding.Bound()) {
        FBinding.Reading([this] { setChecked(GetOrdProp(*FBinding.DataObject(), FieldName()) != 0); });
        setEnabled(true);
    } else {
        setChecked(false);
        setEnabled(false);
    }
    FBinding.SyncLabelControl();
    FBinding.ApplyLabelColor(this);
}

void TObjectAwareCheckBox::Click() {
    // Sent before the Bound test and the write, so a handler that unbinds the box or changes the
    // tick decides what is written.
    Q_EMIT OnClick();
    if (!FBinding.Bound())
        return;
    FBinding.Writing([this] { SetOrdProp(*FBinding.DataObject(), FieldName(), isChecked() ? 1 : 0); });
    Q_EMIT OnAfterDataChanged();
}

bool TObjectAwareCheckBox::event(QEvent* event) {
    const bool result = QCheckBox::event(event);
    // Disabling a parent widget raises this event too, so the label also follows that.
    if (event->type() == QEvent::EnabledChange && LabelControl())
        LabelControl()->setEnabled(isEnabled());
    return result;
}
