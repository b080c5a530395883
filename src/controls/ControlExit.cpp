#include "controls/ControlExit.h"

#include <QtWidgets/QWidget>

bool IsExitFocusReason(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsExit(const QWidget& widget, Qt::FocusReason reason) {
    return widget.isEnabled() && IsExitFocusReason(reason);
}

QEvent::Type ControlExitEventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SendControlExit(QWidget& widget) {
    QEvent exit(ControlExitEventType());
    // Not through QCoreApplication::sendEvent: the application's handler would swallow an error of the exit, and
    // the caller must not go on (save) after one.
    static_cast<QObject&>(widget).event(&exit);
}
