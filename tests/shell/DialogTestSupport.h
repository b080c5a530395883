#pragma once
// Driving real dialogs offscreen: act on the modal dialog that a class method shows with exec(), press keys on
// the focused control, find children by the object names the dialogs give them.
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// The modal dialog of class T, as soon as it is the active modal widget (also one that a later step opens, after
// other dialogs), handed to `schritte` once it has the focus; a dialog the steps leave open is rejected as a
// failure, so that a broken step never leaves the test waiting. The flag tells whether the dialog came; a dialog
// that never comes stops being waited for when the test ends.
template <class T> std::shared_ptr<bool> ImModalenDialog(std::function<void(T&)> schritte) {
    auto gezeigt = std::make_shared<bool>(false);
    auto* timer = new QTimer(&TestScope());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, schritte, gezeigt] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *gezeigt = true;
        timer->stop();
        timer->deleteLater();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << T::staticMetaObject.className();
        schritte(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << T::staticMetaObject.className() << " left open";
            dialog->reject();
        }
    });
    timer->start();
    return gezeigt;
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
