#pragma once
// Driving the edit controls offscreen as the user does: a shown, active window to give the focus in, keys and
// typed text sent to a control, and the focus moved with a reason.
#include "base/Exception.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {

// A top-level window that is shown and active, so that focus changes send their events.
class TActiveWindow : public QWidget {
public:
    TActiveWindow() {
        resize(400, 300);
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        QCoreApplication::processEvents();
    }
};

inline void PressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&target, &release);
}

// Each character as a key press with its text.
inline void TypeText(QWidget& target, const QString& text) {
    for (QChar c : text) {
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        PressKey(target, key, Qt::NoModifier, QString(c));
    }
}

// The focus moves to `to` as a Tab would move it; queued work of the focus change (a refused exit taking the
// focus back) runs afterwards.
inline void MoveFocus(QWidget& to, Qt::FocusReason reason = Qt::TabFocusReason) {
    to.setFocus(reason);
    QCoreApplication::processEvents();
}

// The message of the project's exception the action raises; empty when it raises none.
inline QString Raised(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace verko::test
