#pragma once
// The labelled object-aware controls of the detail frames: made on their page at a fixed place, the label above,
// bound to a field through the frame's controller.
#include "controls/LabeledControls.h"

#include <QtCore/QString>

class QWidget;
class TObjectAwarenessController;

template <class TControl>
TControl* FrameFeld(QWidget* page, TObjectAwarenessController& controller, const char* name, const QString& label,
                    const QString& feld, int x, int y, int breite) {
    auto* control = new TControl(page);
    control->setObjectName(QLatin1String(name));
    control->EditLabel()->setText(label);
    control->SetLabelPosition(lpAbove);
    control->setGeometry(x, y, breite, 23);
    control->SetFieldName(feld);
    control->SetController(&controller);
    return control;
}
