#include "shell/CommandWaitCursor.h"
#include "DialogTestSupport.h"
#include "base/CommandExec.h"

#include <QtGui/QCursor>

namespace {

// The cursor while a command runs: the check runs from the events that ExecuteCommand processes while it waits.
Qt::CursorShape CursorDuringCommand() {
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool checked = false;
    QTimer::singleShot(0, qApp, [&] {
        checked = true;
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            shape = cursor->shape();
    });
    ExecuteCommand("/bin/sh", {"-c", "sleep 0.5"}, true);
    EXPECT_TRUE(checked) << "no events were processed while the command ran";
    return shape;
}

TEST(CommandWaitCursor, OnlyWithAVisibleWindowAndTakenBackAfterwards) {
    InstallCommandWaitCursor();
    EXPECT_EQ(CursorDuringCommand(), Qt::ArrowCursor);

    QWidget mainWindow;
    mainWindow.show();
    EXPECT_EQ(CursorDuringCommand(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_THROW(ExecuteCommand("/bin/sh", {"-c", "exit 4"}, true), ECommandExecException);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetCommandWaitIndicator({});
}

} // namespace
