#include "persistence/DBControl.h"

#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/LocalServerFolder.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace verko::test {
namespace {

// A port on 127.0.0.1 that nothing listens on right now.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class DBControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", SourcePath(QString()).toUtf8());
        folder = QDir(dir.path()).filePath("db");
        options.SetDatabaseIsService(false);
        options.SetDatabasePath(folder);
        options.SetServerName("127.0.0.1");
        options.SetServerPort(FreePort());
        options.SetDatabaseName("verko_lokal");
        options.SetUserName("root");
        options.SetUserPassword("geheim \"1\"");
    }
    // The servers of this test never outlive it, whatever failed.
    void TearDown() override {
        for (const QString& name : {QStringLiteral("db"), QStringLiteral("db2")}) {
            QFile pidFile(QDir(dir.path()).filePath(name + "/mariadbd.pid"));
            if (!pidFile.open(QIODevice::ReadOnly))
                continue;
            const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
            if (pid <= 0 || ::kill(pid, 0) != 0)
                continue;
            ::kill(pid, SIGTERM);
            for (int i = 0; i < 3000 && ::kill(pid, 0) == 0; ++i)
                ::usleep(10000);
            ::kill(pid, SIGKILL);
        }
    }

    // The data folder of the server that answers with these options' account.
    static QString DataFolderOfServer(const TOptions& o) {
        TSqlConnection connection;
        connection.Open(ServerConnectionParams(o, o.UserName(), o.UserPassword(), o.DatabaseName()));
        TSqlQuery query(connection);
        query.SetSQL("SELECT @@datadir");
        query.Open();
        return QDir::cleanPath(query.FieldValueByIndex(0).toString());
    }

    QTemporaryDir dir{QStringLiteral("/tmp/verko-srv-XXXXXX")}; // short: the socket path has a length limit
    QString folder;
    TOptions options{npVerko};
    ScriptedUserInteraction user;
    TAdminConnectionFactory admin{options, nullptr};
};

TEST_F(DBControlTest, StartsAServerInANewFolderWithItsDatabaseAndStopsIt) {
    {
        TDBControl control(options, user, admin);
        ASSERT_TRUE(control.ServerGestartet());
        EXPECT_TRUE(control.NewDatabaseCreated());

        QFile ini(QDir(folder).filePath("Verko.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        for (const QString& line :
             {QStringLiteral("port=%1").arg(options.ServerPort()), QStringLiteral("bind-address=127.0.0.1"),
              QStringLiteral("lower_case_table_names=1"), QStringLiteral("datadir=\"%1/data\"").arg(folder)})
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " missing in\n" << text.toStdString();

        // The options' account reaches the new school database over TCP with its password, and only with it.
        TSqlConnectionParams params = ServerConnectionParams(options, "root", options.UserPassword(), "verko_lokal");
        TSqlConnection connection;
        connection.Open(params);
        TSqlQuery query(connection);
        query.SetSQL("SELECT CONCAT(DBVersionMajor, '.', DBVersionMinor) FROM info");
        query.Open();
        EXPECT_EQ(query.FieldValueByIndex(0).toString(), QStringLiteral("2.12"));
        connection.Close();
        params.Password = "falsch";
        TSqlConnection wrong;
        EXPECT_THROW(wrong.Open(params), ESqlError);

        // Without an administrator account the user may keep the program open, and the server runs on.
        options.SetUserName("niemand");
        user.Answer(TUserAnswer::No);
        EXPECT_FALSE(control.StopServer(false));
        EXPECT_TRUE(control.ServerGestartet());
        ASSERT_EQ(user.Calls().size(), 1u);
        EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Programm beenden"));
        EXPECT_EQ(user.Calls()[0].defaultButton, TUserAnswer::No);
        options.SetUserName("root");

        // The options' account is a full administrator: the server stops without a question.
        EXPECT_TRUE(control.StopServer(false));
        EXPECT_FALSE(control.ServerGestartet());
        int exitCode = 0;
        QString output;
        EXPECT_FALSE(control.PingServer(folder, "127.0.0.1", 1, exitCode, output, options.ServerPort()));
        EXPECT_NE(exitCode, 0);
    }
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
}

TEST_F(DBControlTest, AServiceIsLeftAloneAndAForeignServerOnThePortIsNeverUsed) {
    // A service: no ping, no start, no folder.
    options.SetDatabaseIsService(true);
    {
        TDBControl control(options, user, admin);
        EXPECT_FALSE(control.ServerGestartet());
        EXPECT_TRUE(control.StopServer(false));
    }
    EXPECT_FALSE(QDir(folder).exists());

    // Somebody else's server answers on the port of this user's database folder: reported, never used or stopped.
    options.SetDatabaseIsService(false);
    options.SetServerPort(TestServer::Get().port);
    TLocalServerFolder(folder).WriteIniFile(options.ServerPort());
    try {
        TDBControl control(options, user, admin);
        ADD_FAILURE() << "a foreign server was taken for this user's own";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Datenbank konnte nicht gestartet werden.\r\nAuf Port %1 antwortet "
                                              "ein Datenbankserver, der nicht zur Datenbank in \"%2\" gehört.")
                                   .arg(options.ServerPort())
                                   .arg(folder));
    }
    EXPECT_FALSE(QDir(folder).exists("data"));
    TestDatabase db;
    EXPECT_EQ(db.Scalar("SELECT 1").toInt(), 1) << "the test server was stopped";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(DBControlTest, TwoUsersWithTheSamePortEachGetTheirOwnServerAndDatabase) {
    // Both first starts picked the same port; the first user's server takes it, the second gets a port of its own.
    TOptions second{npVerko};
    second.SetDatabaseIsService(false);
    second.SetDatabasePath(QDir(dir.path()).filePath("db2"));
    second.SetServerName("localhost");
    second.SetServerPort(options.ServerPort());
    second.SetDatabaseName("verko_zwei");
    second.SetUserName("verko");
    second.SetUserPassword("zwei");
    TAdminConnectionFactory secondAdmin{second, nullptr};
    {
        TDBControl first(options, user, admin);
        ASSERT_TRUE(first.ServerGestartet());
        {
            TDBControl other(second, user, secondAdmin);
            ASSERT_TRUE(other.ServerGestartet());
            EXPECT_TRUE(other.NewDatabaseCreated());
            EXPECT_NE(second.ServerPort(), options.ServerPort());
            EXPECT_EQ(DataFolderOfServer(options), folder + "/data");
            EXPECT_EQ(DataFolderOfServer(second), second.DatabasePath() + "/data");
            // A later run of the second user finds its own server running and uses it as it is.
            {
                TDBControl again(second, user, secondAdmin);
                EXPECT_FALSE(again.ServerGestartet());
            }
            // With the first user's port written into its options, the second user's start refuses that server.
            TOptions wrongPort{npVerko};
            wrongPort.SetDatabaseIsService(false);
            wrongPort.SetDatabasePath(second.DatabasePath());
            wrongPort.SetServerName("127.0.0.1");
            wrongPort.SetServerPort(options.ServerPort());
            TAdminConnectionFactory wrongAdmin{wrongPort, nullptr};
            EXPECT_THROW(TDBControl(wrongPort, user, wrongAdmin), Exception);
            // The end of the program stops its own server without a question, also without an account.
            second.SetUserName("niemand");
            EXPECT_TRUE(other.StopServer(true));
            EXPECT_FALSE(other.ServerGestartet());
        }
        int exitCode = 0;
        QString output;
        EXPECT_FALSE(first.PingServer(folder, "127.0.0.1", 1, exitCode, output, second.ServerPort()));
        EXPECT_EQ(DataFolderOfServer(options), folder + "/data") << "the first server runs on";
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(DBControlTest, AServerProcessThatIsGoneNeedsNoStopAndNoLogin) {
    TDBControl control(options, user, admin);
    ASSERT_TRUE(control.ServerGestartet());
    QFile pidFile(QDir(folder).filePath("mariadbd.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    for (int i = 0; i < 1000 && ::kill(pid, 0) == 0; ++i)
        ::usleep(10000);
    // No account would do now; the close asks nothing.
    options.SetUserName("niemand");
    EXPECT_TRUE(control.StopServer(false));
    EXPECT_FALSE(control.ServerGestartet());
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST(LocalServerFolderTest, OptionFileOfANewFolder) {
    const QString text = TLocalServerFolder::IniText("/srv/verko db", 3307, true);
    EXPECT_TRUE(text.contains("[mysqld]\n"));
    EXPECT_TRUE(text.contains("datadir=\"/srv/verko db/data\"\n"));
    EXPECT_TRUE(text.contains("port=3307\n"));
    EXPECT_TRUE(text.contains("user=root\n"));
    EXPECT_TRUE(text.contains("tmpdir=\"/srv/verko db/tmp\"\n")) << "no temporary tables in the shared /tmp";
    EXPECT_FALSE(TLocalServerFolder::IniText("/srv/verko", 3307, false).contains("user="));
}

} // namespace
} // namespace verko::test
