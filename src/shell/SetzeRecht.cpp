#include "shell/SetzeRecht.h"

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
    // Read-only, not disabled, where a text is shown: it stays selectable and copyable.
    for (QLineEdit* edit : bereich.findChildren<QLineEdit*>())
        edit->setReadOnly(true);
    for (QPlainTextEdit* edit : bereich.findChildren<QPlainTextEdit*>())
        edit->setReadOnly(true);
    for (QTextEdit* edit : bereich.findChildren<QTextEdit*>())
        edit->setReadOnly(true);
    for (QAbstractSpinBox* box : bereich.findChildren<QAbstractSpinBox*>())
        box->setReadOnly(true);
    for (QAbstractItemView* view : bereich.findChildren<QAbstractItemView*>())
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Choices have no read-only state: they are disabled, their text stays visible.
    for (QComboBox* box : bereich.findChildren<QComboBox*>())
        box->setEnabled(false);
    for (QAbstractButton* box : bereich.findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))
            box->setEnabled(false);
}
