// Widget tests run real dialogs offscreen; they need a QApplication in place of the shared QCoreApplication.
// Each test gets a scope for what it schedules, and a test that leaves a modal dialog open, a dialog waiting for an
// answer that never comes or a mouse button held fails itself instead of the test after it.
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "support/PrivateUserFolders.h"
#include "support/WidgetTestScope.h"

namespace verko::test {
namespace {

std::unique_ptr<QObject> currentScope;

QString Describe(const QWidget* widget) {
    return QString::fromLatin1(widget->metaObject()->className()) + " \"" + widget->objectName() + "\" (" +
           widget->windowTitle() + ")";
}

void CloseModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

class TWidgetTestGuard : public ::testing::EmptyTestEventListener {
public:
    static constexpr int kWatchMs = 5000;
    static constexpr int kPatienceChecks = 4; // a modal dialog unanswered for 20 s is taken as a hang

    void OnTestStart(const ::testing::TestInfo&) override {
        currentScope = std::make_unique<QObject>();
        auto* watchdog = new QTimer(currentScope.get());
        watchdog->setInterval(kWatchMs);
        QObject::connect(watchdog, &QTimer::timeout, currentScope.get(), [this] { Watch(); });
        watchdog->start();
        FWatched = nullptr;
        FChecks = 0;
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        // Answers the test scheduled and did not need die with it.
        currentScope.reset();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the test left a modal window open: " << Describe(modal).toStdString();
            CloseModal(modal);
        }
        // QTest's double click ends pressed, and a shortcut typed with QTest can leave its modifier down: a
        // release puts the application's state back, or the next test would start with Ctrl held.
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
        if (held != Qt::NoButton || modifiers != Qt::NoModifier) {
            QWidget target;
            target.show();
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (held.testFlag(button))
                    QTest::mouseRelease(&target, button);
            const std::pair<Qt::KeyboardModifier, Qt::Key> keys[] = {{Qt::ControlModifier, Qt::Key_Control},
                                                                     {Qt::ShiftModifier, Qt::Key_Shift},
                                                                     {Qt::AltModifier, Qt::Key_Alt},
                                                                     {Qt::MetaModifier, Qt::Key_Meta}};
            for (const auto& [modifier, key] : keys)
                if (modifiers.testFlag(modifier))
                    QTest::keyRelease(&target, key);
            if (QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier)
                ADD_FAILURE() << "a keyboard modifier stays down after the test";
        }
    }

private:
    void Watch() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal != FWatched) {
            FWatched = modal;
            FChecks = 0;
            return;
        }
        if (++FChecks < kPatienceChecks)
            return;
        ADD_FAILURE() << "a modal window waited " << kWatchMs * kPatienceChecks / 1000
                      << " s for an answer the test never gave: " << Describe(modal).toStdString();
        CloseModal(modal);
        FWatched = nullptr;
        FChecks = 0;
    }

    QPointer<QWidget> FWatched;
    int FChecks = 0;
};

} // namespace

QObject& TestScope() {
    if (!currentScope)
        currentScope = std::make_unique<QObject>();
    return *currentScope;
}

} // namespace verko::test

int main(int argc, char** argv) {
    // Before anything else, and alive until after the application object has written the options at its end.
    const verko::test::PrivateUserFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new verko::test::TWidgetTestGuard);
    const int result = RUN_ALL_TESTS();
    verko::test::currentScope.reset();
    return result;
}
