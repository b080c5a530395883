#pragma once
// The exit of a control: the focus moves from it to another widget of the program. A focus-out because another
// window became active or a popup opened is no exit (the user comes back to the control as it was). The controls
// that act on their exit (the validated edits, the object-aware controls) also take the exit event, which the main
// window's save shortcut sends to the focused control so that text still being typed is handled before the save.
#include <QtCore/QEvent>
#include <QtCore/QtGlobal>

class QWidget;

bool IsExitFocusReason(Qt::FocusReason reason);
// The focus-out is an exit of the widget: for a reason above, and not because the widget was just disabled (a
// frame unbinding its controls, which already replaced what was typed).
bool IsExit(const QWidget& widget, Qt::FocusReason reason);

// The event type of the exit sent without a focus change.
QEvent::Type ControlExitEventType();

// Runs the widget's exit processing at once, as a direct call: what it raises reaches the caller.
void SendControlExit(QWidget& widget);
