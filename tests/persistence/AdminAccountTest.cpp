/*
 * Checks how administrator rights are judged and how credentials and dumps are handled on disk,
 * partly on plain strings and partly against a live test server. The fixture creates one account
 * with all rights on the test schema and one with SELECT only. Tests point the shared options at
 * one of them and then ask the factory. A scripted login answers in place of a dialog and records
 * which schema it was asked about, so a test can tell whether the options' account was enough.
 */
#include "persistence/AdminConnectionFactory.h"

#include "PersistenceTestSupport.h"
#include "base/CommandExec.h"
#include "db/SqlQuery.h"
#include "persistence/ClientOptionFile.h"
#include "persistence/FileUtils.h"
#include "support/TestDatabase.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verko::test {
namespace {

// Needs no server, as the grant lines are given as text. Each row is asked twice, for "*" and for
// "verko". The root row expects false for "verko", because a grant on *.* answers only for "*".
TEST(AdminGrantsTest, RecognisesFullAndSchemaAdministratorsInShowGrants) {
    struct Case {
        const char* name;
        QStringList grants;
        bool full;
        bool schema;
    };
    const Case cases[] = {
        {"root", {"GRANT ALL PRIVILEGES ON *.* TO `root`@`localhost` WITH GRANT OPTION"}, true, false},
        {"schema administrator", {"GRANT USAGE ON *.* TO `a`@`%`", "GRANT ALL PRIVILEGES ON `verko`.* TO `a`@`%`"},
         false, true},
        {"other case", {"grant all privileges on `VERKO`.* to `a`@`%`"}, false, true},
        {"another schema", {"GRANT ALL PRIVILEGES ON `verko_alt`.* TO `a`@`%`"}, false, false},
        {"single rights only", {"GRANT SELECT, INSERT, UPDATE ON `verko`.* TO `a`@`%`"}, false, false},
        {"no grants", {}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TAdminConnectionFactory::GrantsContainAll(c.grants, "*"), c.full) << c.name;
        EXPECT_EQ(TAdminConnectionFactory::GrantsContainAll(c.grants, "verko"), c.schema) << c.name;
    }
}

// The factory is built from db.Options() and the address of login, so both have to be declared
// before it: members are initialised in declaration order and destroyed in reverse.
class AdminAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Accounts belong to the server, not to the schema, so dropping the test database would
        // leave them behind. OR REPLACE copes with one left by an aborted run.
        db.Exec(QStringLiteral("CREATE OR REPLACE USER '%1'@'%' IDENTIFIED BY 'subpw'").arg(sub));
        db.Exec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(db.Name(), sub));
        db.Exec(QStringLiteral("CREATE OR REPLACE USER '%1'@'%' IDENTIFIED BY 'plainpw'").arg(plain));
        db.Exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'").arg(db.Name(), plain));
    }
    void TearDown() override {
        db.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(sub));
        db.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(plain));
    }
    // The factory was given this same options object, so its next call sees the new account
    // without being rebuilt.
    void UseAccount(const QString& user, const QString& password) {
        db.Options().SetUserName(user);
        db.Options().SetUserPassword(password);
    }

    OwnDatabase db;
    // The process id keeps test runs that share a server from replacing each other's accounts.
    const QString sub = QStringLiteral("verko_sub_%1").arg(getpid());
    const QString plain = QStringLiteral("verko_plain_%1").arg(getpid());
    ScriptedAdminLogin login;
    TAdminConnectionFactory factory{db.Options(), &login};
};

TEST_F(AdminAccountTest, ChecksRightsOnTheServerAndNeverRaises) {
    const TestServer& server = TestServer::Get();
    EXPECT_TRUE(factory.CheckAdmin(server.user, server.password));
    EXPECT_FALSE(factory.CheckAdmin(sub, "subpw"));
    EXPECT_TRUE(factory.CheckSubAdmin(sub, "subpw", db.Name()));
    EXPECT_FALSE(factory.CheckSubAdmin(plain, "plainpw", db.Name()));
    EXPECT_FALSE(factory.CheckSubAdmin(sub, "wrong", db.Name()));
    // Comes last because the changed port stays in the options and would make later checks fail as
    // well.
    db.Options().SetServerPort(1);
    EXPECT_FALSE(factory.CheckAdmin(server.user, server.password)) << "an unreachable server counts as no right";
}

// The schema administrator as the options' account: restore and update take it as it is, the server shutdown asks.
TEST_F(AdminAccountTest, TheOptionsAccountIsUsedWhenItQualifiesElseTheLoginIsAsked) {
    UseAccount(sub, "subpw");
    QString user, password;
    EXPECT_TRUE(factory.GetAuthorizedSubUser(user, password));
    EXPECT_EQ(user, sub);
    EXPECT_TRUE(login.Schemas.isEmpty());

    // The account holds everything on its schema but nothing on *.*, so the login is asked for
    // "*", and it gives no account yet.
    EXPECT_FALSE(factory.GetAuthorizedUser(user, password));
    EXPECT_EQ(login.Schemas, QStringList{"*"});

    login.Give = true;
    login.UserName = "chosen";
    login.Password = "secret";
    UseAccount(plain, "plainpw");
    // The account "chosen" is created nowhere in this test, so the pair comes back just as the
    // login gave it.
    EXPECT_TRUE(factory.GetAuthorizedSubUser(user, password));
    EXPECT_EQ(user, QStringLiteral("chosen"));
    EXPECT_EQ(password, QStringLiteral("secret"));
    EXPECT_EQ(login.Schemas.last(), db.Name());
    EXPECT_EQ(db.Options().UserName(), plain) << "an account from the login is not stored";

    login.Give = false;
    EXPECT_EQ(factory.GetConnection(false), nullptr);
    UseAccount(sub, "subpw");
    // With true the schema administrator is not enough and the refusing login leaves null; with
    // false the same account yields a connection.
    EXPECT_EQ(factory.GetConnection(true), nullptr);
    const std::unique_ptr<TSqlConnection> connection = factory.GetConnection(false);
    ASSERT_NE(connection, nullptr);
    // The connection is only prepared, so the caller has to open it.
    EXPECT_FALSE(connection->IsOpen());
    EXPECT_EQ(connection->Params().Database, QStringLiteral("mysql"));
    EXPECT_EQ(connection->Params().User, sub);
}

// The password reaches the client program through the option file, whatever characters it holds.
TEST_F(AdminAccountTest, OptionFileCarriesAnyPasswordAndIsPrivateAndWiped) {
    // Quotes, backslash, #, semicolon, equals sign, blank and tab can all carry meaning in an
    // option file; the umlaut tests the encoding.
    const QString tricky = QStringLiteral("a\"b\\c#d 'e;f=g\tü");
    {
        TSqlConnection admin;
        admin.Open(db.Params(QString()));
        TSqlQuery query(admin);
        query.SetSQL(QStringLiteral("ALTER USER :User@'%' IDENTIFIED BY :Password"));
        query.SetParamAsString("User", sub);
        query.SetParamAsString("Password", tricky);
        query.ExecSQL();
    }
    QString fileName;
    {
        TClientOptionFile file(sub, tricky);
        fileName = file.FileName();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(fileName).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(fileName).path()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        const TestServer& server = TestServer::Get();
        // MySQL client programs accept an option naming a defaults file only as the first
        // argument, so it must lead the list.
        QStringList arguments{file.Argument()};
        arguments << ClientConnectionArguments(server.host, server.port) << QStringLiteral("status");
        EXPECT_NO_THROW(ExecuteCommand(FindServerProgram({"mariadb-admin", "mysqladmin"}), arguments));
    }
    EXPECT_FALSE(QFileInfo::exists(fileName));
}

TEST(DateiSicherLoeschenTest, OverwritesEveryByteBeforeDeleting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.sql");
    const QString link = dir.filePath("link");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 10000 bytes are no multiple of 4096, so an overwrite that handled whole blocks only
        // would leave a tail of x.
        file.write(QByteArray(10000, 'x'));
    }
    // A second name of the same file shows what was written into it after the first is gone.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(DateiSicherLoeschen(path, 1));
    EXPECT_FALSE(QFileInfo::exists(path));
    QFile second(link);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray(10000, char(0xC1))) << "the last run writes 0xC1 over the whole size";

    const QString empty = dir.filePath("empty");
    // The temporary QFile closes at the end of the statement and leaves a file of length zero,
    // which must be deleted too.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_TRUE(DateiSicherLoeschen(empty, 1));
    EXPECT_FALSE(QFileInfo::exists(empty));
    // A missing file gives -1, which keeps it apart from an empty one with size 0.
    EXPECT_EQ(DateiGroesse(empty), -1);
}

} // namespace
} // namespace verko::test
