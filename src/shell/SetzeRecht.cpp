#include "shell/SetzeRecht.h"

#include "controls/NurLesen.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

int RechtTag(const QObject& object) {
    return object.property("Tag").toInt();
}

// The control's own flag: one that is disabled only with its parent was not disabled itself.
void SetzeRecht(QWidget& control, const IRechteProvider* rechte) {
    if (!control.testAttribute(Qt::WA_ForceDisabled) && !RechtErlaubt(rechte, RechtTag(control)))
        control.setEnabled(false);
}

// Whatever its enabled state at this moment: a command the idle update disabled a moment ago would otherwise
// stay visible to a user who may never run it.
void SetzeRecht(QAction& action, const IRechteProvider* rechte) {
    if (!RechtErlaubt(rechte, RechtTag(action))) {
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

void EditorenNurLesen(QWidget& bereich, const IRechteProvider* rechte) {
    if (rechte && rechte->HatRecht(3))
        return;
    // Read-only, not disabled: texts stay selectable and copyable, and the object-aware controls, which enable
    // themselves when they get new data, stay so.
    for (QLineEdit* edit : bereich.findChildren<QLineEdit*>())
        NurLesenSetzen(*edit);
    for (QPlainTextEdit* edit : bereich.findChildren<QPlainTextEdit*>())
        NurLesenSetzen(*edit);
    for (QTextEdit* edit : bereich.findChildren<QTextEdit*>())
        NurLesenSetzen(*edit);
    for (QAbstractSpinBox* box : bereich.findChildren<QAbstractSpinBox*>())
        NurLesenSetzen(*box);
    for (QAbstractItemView* view : bereich.findChildren<QAbstractItemView*>()) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        NurLesenSetzen(*view);
    }
    for (QComboBox* box : bereich.findChildren<QComboBox*>())
        NurLesenSetzen(*box);
    for (QAbstractButton* box : bereich.findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))
            NurLesenSetzen(*box);
}
