#pragma once
// Driving real dialogs offscreen: act on the modal dialog that a class method shows with exec(), press keys on
// the focused control, find children by the object names the dialogs give them.
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

#include "support/WidgetTestScope.h"

namespace verko::test {

// Queues `action` for the modal dialog that the next exec() shows. The action must end the dialog; when no
// dialog is there, the test fails and every open dialog is rejected so that exec() returns. An action still queued
// when the test ends is dropped with it.
inline void OnModal(std::function<void(QDialog*)> action) {
    QTimer::singleShot(0, &TestScope(), [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        action(dialog);
    });
}

// A key pressed on the control that has the focus (or the window), as the user presses it.
inline void PressKey(QWidget* window, int key) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

template <class T> T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline void Click(QWidget* parent, const char* name) {
    if (auto* button = Child<QPushButton>(parent, name))
        button->click();
}

} // namespace verko::test
