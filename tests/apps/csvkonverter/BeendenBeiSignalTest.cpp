// SIGTERM ends the converter's event loops, a modal one inside too, instead of the process: main returns and the
// working folder goes with its owner. The previous handler is back afterwards.
#include "csvkonverter/BeendenBeiSignal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace verko::test {
namespace {

TEST(BeendenBeiSignalTest, SigtermEndsTheLoopsAndTheWorkingFolderGoes) {
    struct sigaction vorher {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &vorher), 0);
    QString ordnerPfad;
    int code = 0;
    bool modalBeendet = false;
    {
        TBeendenBeiSignal signale;
        // As the converter's window holds its CSV copy.
        QTemporaryDir arbeitsordner;
        ordnerPfad = arbeitsordner.path();
        QFile kopie(arbeitsordner.filePath(QStringLiteral("Kopie schueler.csv")));
        ASSERT_TRUE(kopie.open(QIODevice::WriteOnly));
        kopie.write("Name;Vorname\r\n");
        kopie.close();
        // A message box's loop is open when the signal comes.
        QTimer::singleShot(0, [&modalBeendet] {
            QEventLoop modal;
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
            modal.exec();
            modalBeendet = true;
        });
        QTimer notbremse;
        QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        notbremse.start(10000);
        code = QCoreApplication::exec();
        EXPECT_EQ(signale.Signal(), SIGTERM);
    }
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(modalBeendet);
    EXPECT_FALSE(QDir(ordnerPfad).exists());
    struct sigaction danach {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &danach), 0);
    EXPECT_EQ(danach.sa_handler, vorher.sa_handler);
}

} // namespace
} // namespace verko::test
