// The second start of the program's own local server: TDBControl finds the folder set up, sees no server running
// and starts mariadbd, until the server answers. Baseline: mariadbd started by hand on the same option file and
// pinged until it answers (the server's own start). The goal is the second start within 1 s of the server's
// answer, with no pings of a server that is not running before it is started.
//
//   cmake --build build --target server_start_bench && build/bench/server_start_bench
#include "BenchZeit.h"

#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/DBControl.h"
#include "persistence/LocalServerFolder.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

bool Antwortet(const QString& socket) {
    QProcess ping;
    ping.start(QStringLiteral("mariadb-admin"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket, QStringLiteral("--silent"),
                QStringLiteral("ping")});
    ping.waitForFinished();
    return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("VERKO_DATA_DIR", QByteArray(VERKO_SOURCE_DIR_DEFAULT));
    QTemporaryDir dir(QStringLiteral("/tmp/verko-start-XXXXXX")); // short: the socket path has a length limit
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("db"));
    TOptions options{npVerko};
    options.SetDatabaseIsService(false);
    options.SetDatabasePath(folder);
    options.SetServerName(QStringLiteral("127.0.0.1"));
    options.SetServerPort(TLocalServerFolder::FreierPort());
    options.SetDatabaseName(QStringLiteral("verko_lokal"));
    options.SetUserName(QStringLiteral("root"));
    options.SetUserPassword(QStringLiteral("bench"));
    verko::test::ScriptedUserInteraction user;
    TAdminConnectionFactory admin{options, nullptr};
    try {
        { // the first start sets the folder up
            TDBControl control(options, user, admin);
            control.StopServer(true);
        }
        const TLocalServerFolder local(folder);
        std::vector<double> programm, server;
        for (int lauf = 0; lauf < 7; ++lauf) {
            auto start = Clock::now();
            QProcess::startDetached(QStandardPaths::findExecutable(QStringLiteral("mariadbd"),
                                                                   {QStringLiteral("/usr/sbin")}),
                                    {QStringLiteral("--defaults-file=") + local.IniFile()});
            while (!Antwortet(local.SocketFile()))
                QThread::msleep(20);
            server.push_back(Seit(start));
            {
                // Stopped again through a control that finds it running and owns nothing to start.
                TDBControl laufend(options, user, admin);
                QProcess::execute(QStringLiteral("mariadb-admin"),
                                  {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + local.SocketFile(),
                                   QStringLiteral("--user=root"), QStringLiteral("--password=bench"),
                                   QStringLiteral("shutdown")});
            }
            while (local.OwnServerPid(options.ServerPort()) > 0)
                QThread::msleep(20);

            start = Clock::now();
            {
                TDBControl control(options, user, admin);
                programm.push_back(Seit(start));
                control.StopServer(true);
            }
        }
        std::printf("second start through the program: %.0f ms, mariadbd started by hand until it answers: %.0f ms, "
                    "the program's start beyond the server's: %.0f ms (goal <= 1000)\n",
                    1000 * Median(programm), 1000 * Median(server), 1000 * (Median(programm) - Median(server)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
