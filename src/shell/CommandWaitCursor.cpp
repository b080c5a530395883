#include "shell/CommandWaitCursor.h"

#include "base/CommandExec.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>

namespace {

bool AWindowIsVisible() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

void InstallCommandWaitCursor() {
    // Whether the cursor was set for the running command, so that only that one is taken back.
    auto shown = std::make_shared<bool>(false);
    SetCommandWaitIndicator([shown](bool on) {
        if (on && AWindowIsVisible()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            *shown = true;
        } else if (!on && *shown) {
            QApplication::restoreOverrideCursor();
            *shown = false;
        }
    });
}
