// Test executables need a QCoreApplication (Qt SQL drivers are plugins) and log nothing by default.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "support/PrivateUserFolders.h"

int main(int argc, char** argv) {
    // Before anything else, and alive until after the application object has written the options at its end.
    const verko::test::PrivateUserFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
