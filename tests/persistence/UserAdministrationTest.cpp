/*
 * Covers the administration of database accounts on two levels. The rules on protected accounts
 * and passwords are static functions and are checked from tables without a server. The other tests
 * create, change and remove real accounts on the test server through TUserAdministration, then
 * compare its user list with what a fresh login under the account can do. The fixture supplies the
 * options, the connection factory and a temporary home, and drops the accounts before and after
 * each test because they belong to the server and not to the test's database.
 */
#include "persistence/UserAdministration.h"

#include "db/SqlQuery.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "support/TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Three rules meet here. Root is recognised in any case, at localhost and at hosts containing "%",
// but not at a plain address. The configured user is protected at "%" and compared with its case.
// The account of the administration connection is protected wherever its host part covers the
// given host.
TEST(UserAdministrationRules, ProtectedAccounts) {
    struct Case {
        const char* name;
        const char* user;
        const char* host;
        bool geschuetzt;
    };
    // Configured user "verko", administration connection "admin@%".
    const Case cases[] = {
        {"root at localhost", "root", "localhost", true},
        {"ROOT at localhost", "ROOT", "localhost", true},
        {"root at %", "root", "%", true},
        {"root at a % pattern", "root", "%.schule.de", true},
        {"root at another host", "root", "192.168.1.5", false},
        {"configured user at %", "verko", "%", true},
        {"configured user at a host", "verko", "localhost", false},
        {"configured user in other case at %", "VERKO", "%", false},
        {"the administration connection", "admin", "%", true},
        {"its name at another host", "admin", "localhost", true},
        {"another account", "sekretariat", "%", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUserAdministration::IstGeschuetzt(c.user, c.host, "verko", "admin@%"), c.geschuetzt) << c.name;
    // With "admin@pc1" as the connection, protection is limited to that host, whereas "admin@%" in
    // the table above also covered localhost.
    EXPECT_TRUE(TUserAdministration::IstGeschuetzt("admin", "pc1", "verko", "admin@pc1"));
    EXPECT_FALSE(TUserAdministration::IstGeschuetzt("admin", "pc2", "verko", "admin@pc1"));
}

TEST(UserAdministrationRules, PasswordRules) {
    struct Case {
        const char* password;
        const char* fehler;
    };
    // An empty text means that the password is accepted. "aaaaaa" has the six characters needed,
    // so the repetition alone is the reason for its refusal; "abcdeü" is long enough too and fails
    // for its umlaut.
    const Case cases[] = {
        {"aaaaaa", "Das Passwort darf keine Folge gleicher Zeichen sein."},
        {"abcde", "Das Passwort muss mindestens 6 Zeichen lang sein"},
        {"", "Das Passwort muss mindestens 6 Zeichen lang sein"},
        {"abcdeü", "Das Passwort darf keine Sonderzeichen(äöüÄÖÜß§%) enthalten."},
        {"ab§cdef", "Das Passwort darf keine Sonderzeichen(äöüÄÖÜß§%) enthalten."},
        {"ab1%cd", ""},
    };
    // The literals are decoded from UTF-8 so that "ü" and "§" arrive as one character each and not
    // as two bytes.
    for (const Case& c : cases)
        EXPECT_EQ(TUserAdministration::PasswordFehler(QString::fromUtf8(c.password)).toStdString(), c.fehler)
            << c.password;
}

// Accounts on the test server under names of this test's database, so that parallel runs do not meet; the options
// name the test server's administrator and write into a home of their own.
class UserAdministrationTest : public ::testing::Test {
protected:
    // The environment is saved before it is overwritten, and the options are filled only after the
    // home has been redirected.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // qgetenv gives an empty value both for an unset variable and for an empty one, so
            // whether it was set is kept separately for TearDown.
            FSavedEnv.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, FHome.path().toLocal8Bit());
        }
        const TestServer& server = db.Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        // An earlier run that was broken off may have left accounts under the same names, and
        // creating them again would then fail.
        Cleanup();
    }
    // Runs after a failed ASSERT as well, so neither the accounts nor the changed environment
    // outlive the test.
    void TearDown() override {
        Cleanup();
        for (const TSavedEnv& e : FSavedEnv) {
            if (e.set)
                qputenv(e.name, e.value);
            else
                qunsetenv(e.name);
        }
    }

    // With a database named "t1", the suffix "a" gives "vk_t1_a". Both values go into one arg
    // call, so a "%1" inside the first would not be taken for a placeholder.
    QString Name(const char* suffix) const { return QStringLiteral("vk_%1_%2").arg(db.Name(), suffix); }
    // The list has to hold every suffix the tests use, including names an account only gets by a
    // rename such as "b". A test that brings in a new suffix must add it here, or its account
    // stays on the server.
    void Cleanup() {
        for (const QString& name : {Name("a"), Name("b"), Name("c"), Name("q'\"\\x")})
            DropAccount(name);
        // The role's name is placed in the statement unquoted, so it has to be a plain identifier;
        // roles are removed with DROP ROLE and not with DROP USER.
        db.Exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(Name("role")));
    }
    // Works over a connection of its own as the server's administrator and without a default
    // schema. The name is a parameter because one of the names holds quotes and a backslash. Only
    // the account at host "%" is dropped, so tests must not leave accounts at other hosts.
    void DropAccount(const QString& name) {
        TSqlConnection connection;
        connection.Open(ServerConnectionParams(options, db.Server().user, db.Server().password, QString()));
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("DROP USER IF EXISTS :User@'%'"));
        query.SetParamAsString(QStringLiteral("User"), name);
        query.ExecSQL();
    }
    // Logs in with the account and reads from the school schema; the server's refusal as its text.
    QString LogIn(const QString& user, const QString& password) const {
        try {
            TSqlConnection connection;
            connection.Open(ServerConnectionParams(options, user, password, db.Name()));
            TSqlQuery query(connection);
            // Counting gives one row even for an empty table, so the answer depends on the
            // account's rights and not on the data. A login that succeeds without the right to
            // read the schema is thus reported as a refusal too.
            query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM schuljahr"));
            query.Open();
            return QStringLiteral("ok");
        } catch (const ESqlError& e) {
            return e.Message();
        }
    }
    // Gives one string per row of the server's answer, for the account at host "%".
    QStringList Grants(const QString& user) const {
        QStringList grants;
        TSqlConnection connection;
        connection.Open(ServerConnectionParams(options, db.Server().user, db.Server().password, QString()));
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SHOW GRANTS FOR :User@'%'"));
        query.SetParamAsString(QStringLiteral("User"), user);
        query.Open();
        for (; !query.Eof(); query.Next())
            grants << query.FieldValueByIndex(0).toString();
        return grants;
    }
    // Finds the account by its exact name at host "%" and gives nullptr if it is not listed. The
    // object belongs to the administration's list, so the tests look it up anew after a change
    // instead of keeping the pointer. The loop goes on after a hit in order to notice an account
    // listed twice.
    const TUser* Listed(const TUserAdministration& admin, const QString& user) const {
        int found = 0;
        const TUser* result = nullptr;
        for (const auto& u : admin.Users()) {
            if (u->UserName() == user && u->HostName() == QLatin1String("%")) {
                ++found;
                result = u.get();
            }
        }
        EXPECT_LE(found, 1) << user.toStdString() << " is listed more than once";
        return result;
    }

    struct TSavedEnv {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<TSavedEnv> FSavedEnv;
    // Destroyed after TearDown has run, so the environment no longer points into the folder when
    // it is removed.
    QTemporaryDir FHome;
    TestDatabase db;
    // Must stay declared before the factory, which is initialised from it; members are initialised
    // in the order of their declaration.
    TOptions options{npVerko};
    TAdminConnectionFactory factory{options, nullptr};
};

// Follows one account through its whole life. After each step the list shows what the program
// believes and a new login shows what the server really does, with the old name or password tried
// as well as the new one.
TEST_F(UserAdministrationTest, AnAccountIsCreatedRenamedGivenANewPasswordAndRemoved) {
    TUserAdministration admin(options, factory);
    ASSERT_TRUE(admin.Verbinden());
    // The test server's administrator therefore has to be an account at host "%".
    EXPECT_EQ(admin.CurrentUser(), db.Server().user + "@%");

    admin.BenutzerAnlegen(Name("a"), "%", "geheim1", false);
    const TUser* created = Listed(admin, Name("a"));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->Super());
    EXPECT_TRUE(admin.IstEntfernbar(*created));
    EXPECT_EQ(LogIn(Name("a"), "geheim1"), QStringLiteral("ok"));
    // An ordinary account can read the school schema, as the login above shows, yet must not pass
    // the check for full rights on it.
    EXPECT_FALSE(factory.CheckSubAdmin(Name("a"), "geheim1", db.Name())) << "an ordinary account got all rights";

    // The fields are the new name and host, whether the password changes, the new password and the
    // administrative flag. With the third field false, the empty password is not applied, as the
    // login with "geheim1" below confirms.
    TUserAenderung rename{Name("b"), "%", false, QString(), false};
    admin.BenutzerAendern(*created, rename);
    EXPECT_EQ(Listed(admin, Name("a")), nullptr);
    const TUser* renamed = Listed(admin, Name("b"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(LogIn(Name("b"), "geheim1"), QStringLiteral("ok")) << "the rename kept password and rights";
    EXPECT_NE(LogIn(Name("a"), "geheim1"), QStringLiteral("ok"));

    TUserAenderung password{Name("b"), "%", true, QStringLiteral("neu2pw"), false};
    admin.BenutzerAendern(*renamed, password);
    EXPECT_EQ(LogIn(Name("b"), "neu2pw"), QStringLiteral("ok"));
    EXPECT_NE(LogIn(Name("b"), "geheim1"), QStringLiteral("ok"));
    EXPECT_EQ(options.UserName(), db.Server().user) << "another account's change reached the options";

    // The flag alone: revoke and one grant; the password stays as it was.
    TUserAenderung administrative{Name("b"), "%", false, QString(), true};
    admin.BenutzerAendern(*Listed(admin, Name("b")), administrative);
    ASSERT_NE(Listed(admin, Name("b")), nullptr);
    EXPECT_TRUE(Listed(admin, Name("b"))->Super());
    EXPECT_TRUE(factory.CheckAdmin(Name("b"), "neu2pw"));
    // Taking the flag away does not lead back to the state after creation: CheckSubAdmin refused
    // the new account above, but must accept this one, which keeps full rights on the school
    // schema while CheckAdmin fails.
    TUserAenderung schemaOnly{Name("b"), "%", false, QString(), false};
    admin.BenutzerAendern(*Listed(admin, Name("b")), schemaOnly);
    EXPECT_FALSE(Listed(admin, Name("b"))->Super());
    EXPECT_FALSE(factory.CheckAdmin(Name("b"), "neu2pw"));
    EXPECT_TRUE(factory.CheckSubAdmin(Name("b"), "neu2pw", db.Name()));

    admin.BenutzerEntfernen(*Listed(admin, Name("b")));
    EXPECT_EQ(Listed(admin, Name("b")), nullptr);
    EXPECT_NE(LogIn(Name("b"), "neu2pw"), QStringLiteral("ok"));
}

// The account is judged in three ways: by the flag in the list, by a check that logs in with its
// password and by the grants the server itself reports.
TEST_F(UserAdministrationTest, AnAdministrativeAccountGetsEveryRightWithGrantOption) {
    TUserAdministration admin(options, factory);
    admin.BenutzerAnlegen(Name("c"), "%", "chef12", true);
    ASSERT_NE(Listed(admin, Name("c")), nullptr);
    EXPECT_TRUE(Listed(admin, Name("c"))->Super());
    EXPECT_TRUE(factory.CheckAdmin(Name("c"), "chef12"));
    // The rows are joined first, so it does not matter which grant carries the option.
    EXPECT_TRUE(Grants(Name("c")).join(' ').contains("WITH GRANT OPTION"));
}

// Names and passwords are values, not SQL: quotes and backslashes arrive as typed.
TEST_F(UserAdministrationTest, QuotesInNameAndPasswordAreStoredAsEntered) {
    // In memory the suffix is the five characters q, single quote, double quote, backslash and x.
    // It is spelt as in Cleanup, so the account is removed even if the test stops halfway.
    const QString name = Name("q'\"\\x");
    const QString password = QStringLiteral("a'b\"c\\d; DROP USER x");
    TUserAdministration admin(options, factory);
    admin.BenutzerAnlegen(name, "%", password, false);
    // Finding the name unchanged in the list shows that it survives the way back from the server
    // as well as the way there.
    ASSERT_NE(Listed(admin, name), nullptr);
    EXPECT_EQ(LogIn(name, password), QStringLiteral("ok"));
    admin.BenutzerEntfernen(*Listed(admin, name));
    EXPECT_EQ(Listed(admin, name), nullptr);
}

TEST_F(UserAdministrationTest, RolesAndSystemAccountsAreNotListedAndNoAccountTwice) {
    db.Exec(QStringLiteral("CREATE ROLE %1").arg(Name("role")));
    TUserAdministration admin(options, factory);
    admin.BenutzerAnlegen(Name("a"), "%", "geheim1", false);
    // A second schema grant: a join over the schema grants would list the account twice.
    db.Exec(QStringLiteral("GRANT SELECT ON mysql.* TO '%1'@'%'").arg(Name("a")));
    // The grant above went straight to the server past the administration object, so its list has
    // to be read again to take it in.
    admin.LeseBenutzerliste();
    QStringList names;
    for (const auto& u : admin.Users())
        names << u->Account();
    EXPECT_EQ(names.count(Name("a") + "@%"), 1);
    EXPECT_TRUE(names.contains(db.Server().user + "@%"));
    for (const QString& account : names) {
        // Comparing the beginning catches the role whatever host part is attached to its name.
        EXPECT_FALSE(account.startsWith(Name("role"))) << account.toStdString();
        EXPECT_FALSE(account.startsWith("mariadb.sys@")) << account.toStdString();
        EXPECT_FALSE(account.startsWith("PUBLIC@")) << account.toStdString();
    }
    const TUser* self = Listed(admin, db.Server().user);
    ASSERT_NE(self, nullptr);
    EXPECT_FALSE(admin.IstEntfernbar(*self)) << "the administration connection's own account";
    // The refusal must come as an exception and leave the account in place, since the fixture
    // itself logs in with it to clean up.
    EXPECT_THROW(admin.BenutzerEntfernen(*self), ESqlError);

    // The same name at "%" blocks every host; the edited row itself does not count.
    const TUser* a = Listed(admin, Name("a"));
    // The name is given in capitals and the host is "pc7", yet the entry at "%" must be found:
    // case does not matter for the name, and "%" covers the host.
    EXPECT_EQ(admin.FindeVorhandenen(Name("a").toUpper(), "pc7", nullptr), a);
    // Passing the edited row as the exception keeps an account from colliding with itself when it
    // is saved under an unchanged name.
    EXPECT_EQ(admin.FindeVorhandenen(Name("a"), "%", a), nullptr);
    EXPECT_EQ(admin.FindeVorhandenen(Name("b"), "%", nullptr), nullptr);
}

// The configured account changes its own password with the old one; the options keep theirs.
TEST_F(UserAdministrationTest, OwnPasswordNeedsTheOldOne) {
    TUserAdministration admin(options, factory);
    admin.BenutzerAnlegen(Name("a"), "%", "geheim1", false);
    // A second set of options in which the new account "a" is the configured user; the fixture's
    // options still name the administrator.
    TOptions own(npVerko);
    own.SetServerName(options.ServerName());
    own.SetServerPort(options.ServerPort());
    own.SetDatabaseName(db.Name());
    own.SetUserName(Name("a"));
    own.SetUserPassword("geheim1");
    try {
        TUserAdministration::ChangeOwnPassword(own, "falsch1", "anders2");
        ADD_FAILURE() << "a wrong old password was accepted";
    } catch (const Exception& e) {
        // Only the opening sentence is compared, and the full text is shown if it differs.
        EXPECT_TRUE(e.Message().startsWith("Das angegebene alte Passwort ist nicht korrekt. ")) << e.what();
    }
    // Works with "geheim1" as the old password, which also shows that the refused attempt changed
    // nothing.
    TUserAdministration::ChangeOwnPassword(own, "geheim1", "anders2");
    EXPECT_EQ(LogIn(Name("a"), "anders2"), QStringLiteral("ok"));
    // The server now expects "anders2" while these options still hold the former password:
    // ChangeOwnPassword leaves the update of the options to its caller.
    EXPECT_EQ(own.UserPassword(), QStringLiteral("geheim1"));

    // A reset of the configured account's password goes into the options.
    own.SetUserName(Name("a"));
    // The factory was built from the fixture's options, whose user is the administrator, while the
    // options given here name "a" as the configured user. The reset below therefore concerns the
    // configured account.
    TUserAdministration ownAdmin(own, factory);
    ASSERT_TRUE(ownAdmin.Verbinden());
    ownAdmin.LeseBenutzerliste();
    TUserAenderung reset{Name("a"), "%", true, QStringLiteral("dritt3"), false};
    ownAdmin.BenutzerAendern(*Listed(ownAdmin, Name("a")), reset);
    // Unlike ChangeOwnPassword, the administrative change writes the new password into the options
    // when it concerns the configured user. The first test shows the opposite case, where another
    // account's change leaves them alone.
    EXPECT_EQ(own.UserPassword(), QStringLiteral("dritt3"));
    EXPECT_EQ(LogIn(Name("a"), "dritt3"), QStringLiteral("ok"));
}

} // namespace
} // namespace verko::test
