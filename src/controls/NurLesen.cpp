#include "controls/NurLesen.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace {

constexpr char kNurLesen[] = "NurLesen";

// Lets through what moves the focus or copies; swallows what would change the choice.
class TNurLesenFilter : public QObject {
public:
    explicit TNurLesenFilter(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        // The mnemonic of the text ("&Erziehungsberechtigt") would click the box or open the list: it only
        // moves the focus there, as a label's mnemonic does.
        case QEvent::Shortcut:
            if (auto* control = qobject_cast<QWidget*>(watched))
                control->setFocus(Qt::ShortcutFocusReason);
            return true;
        // With the focus here, the control claims no key from the window's shortcuts (its keys change nothing).
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !key->matches(QKeySequence::Copy);
        }
        default:
            return false;
        }
    }
};

} // namespace

void NurLesenSetzen(QWidget& control) {
    if (IstNurLesen(control))
        return;
    control.setProperty(kNurLesen, true);
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->setReadOnly(true);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(&control)) {
        edit->setReadOnly(true);
    } else if (auto* edit = qobject_cast<QTextEdit*>(&control)) {
        edit->setReadOnly(true);
    } else if (auto* box = qobject_cast<QAbstractSpinBox*>(&control)) {
        box->setReadOnly(true);
    } else if (auto* box = qobject_cast<QComboBox*>(&control)) {
        // The edit of an editable box is read-only and gets its own mouse clicks, so its text can be selected;
        // the box itself (its button, its keys, the wheel) changes nothing.
        if (QLineEdit* edit = box->lineEdit())
            edit->setReadOnly(true);
        box->installEventFilter(new TNurLesenFilter(box));
    } else if (qobject_cast<QAbstractButton*>(&control)) {
        control.installEventFilter(new TNurLesenFilter(&control));
    }
}

bool IstNurLesen(const QWidget& control) {
    return control.property(kNurLesen).toBool();
}
