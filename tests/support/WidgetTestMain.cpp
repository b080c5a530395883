// Widget tests run real dialogs offscreen; they need a QApplication in place of the shared QCoreApplication.
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "support/PrivateUserFolders.h"

int main(int argc, char** argv) {
    // Before anything else, and alive until after the application object has written the options at its end.
    const verko::test::PrivateUserFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
