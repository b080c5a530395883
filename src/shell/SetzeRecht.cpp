#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

int RechtTag(const QObject& object) {
    return object.property("Tag").toInt();
}

// The control's own flag: one that is disabled only with its parent was not disabled itself.
void SetzeRecht(QWidget& control, const IRechteProvider* rechte) {
    if (!control.testAttribute(Qt::WA_ForceDisabled) && !RechtErlaubt(rechte, RechtTag(control)))
        control.setEnabled(false);
}

void SetzeRecht(QAction& action, const IRechteProvider* rechte) {
    if (action.isEnabled() && !RechtErlaubt(rechte, RechtTag(action))) {
        action.setEnabled(false);
        action.setVisible(false);
    }
}

void SetzeRecht(const QList<QAction*>& actions, const IRechteProvider* rechte) {
    for (QAction* action : actions)
        if (action)
            SetzeRecht(*action, rechte);
}

void SetzeRecht(QMenu& menu, const IRechteProvider* rechte) {
    SetzeRecht(menu.actions(), rechte);
}
