#include "support/WidgetTestScope.h"
#include "shell/CommandWaitCursor.h"
#include "DialogTestSupport.h"
#include "base/CommandExec.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>

namespace {

// The cursor while a command runs: the check runs from the events that ExecuteCommand processes while it waits,
// and the command ends once the check has left its mark (no fixed sleep).
Qt::CursorShape CursorDuringCommand() {
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool checked = false;
    QTemporaryDir dir;
    const QString mark = dir.filePath("geprueft");
    QTimer::singleShot(0, &verko::test::TestScope(), [&] {
        checked = true;
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            shape = cursor->shape();
        QFile file(mark);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    });
    // Ten seconds at most, should no events be processed.
    ExecuteCommand("/bin/sh", {"-c", "for i in $(seq 1000); do [ -e \"$1\" ] && exit 0; sleep 0.01; done", "sh", mark},
                   true);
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
