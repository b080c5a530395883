// The account list window driven offscreen against the test server: what it lists, and removing through its
// command. The accounts carry the test database's name, so that parallel runs do not meet.
#include "shell/UserAdminForm.h"
#include "db/SqlQuery.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "shell/DialogTestSupport.h"
#include "shell/LoginForm.h"
#include "shell/ModalDialog.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Gives the test server's administrator, and counts how often it was asked.
class TServerAdminPrompt : public IAdminLoginPrompt {
public:
    // Fills both reference arguments with the test server's own credentials and reports success
    // without opening a dialog; the unnamed middle argument is ignored.
    bool AcquireLoginInformations(QString& userName, const QString&, QString& password) override {
        ++Asked;
        userName = TestServer::Get().user;
        password = TestServer::Get().password;
        return true;
    }
    int Asked = 0;
};

// GoogleTest builds a new fixture for each test, so options, answers and database start fresh. The
// accounts and the role belong to the whole server, not to db, so TearDown() has to drop them
// itself.
class UserAdminFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here should write the options; if it does, then into a home of its own.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // The old value is read before qputenv() replaces it. The flag is kept beside it
            // because a variable that was set but empty must be restored as empty, while one that
            // was missing must be unset again.
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, FHome.path().toLocal8Bit());
        }
        const TestServer& server = db.Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        // CREATE USER and CREATE ROLE fail when the name already exists, so anything left under
        // these names goes first.
        Cleanup();
        // Account "a" is the one the tests remove or give a new password. "cfg" is the bystander
        // in the first test and the configured account in the protected one.
        RunAsServerAdmin(QStringLiteral("CREATE USER :User@'%' IDENTIFIED BY 'geheim1'"), Name("a"));
        RunAsServerAdmin(QStringLiteral("CREATE USER :User@'%' IDENTIFIED BY 'geheim1'"), Name("cfg"));
        // The role name is written straight into the statement; the empty user tells
        // RunAsServerAdmin() to bind no parameter.
        RunAsServerAdmin(QStringLiteral("CREATE ROLE %1").arg(Name("role")), QString());
    }
    // Runs before the members are destroyed, so db still supplies the names and the administrator
    // for Cleanup(), and FHome still exists until the variables have their old values back.
    void TearDown() override {
        Cleanup();
        for (const TSaved& e : FSaved) {
            if (e.set)
                qputenv(e.name, e.value);
            else
                qunsetenv(e.name);
        }
    }

    // For a database called test1 and the suffix "a" this gives vk_test1_a. The name goes unquoted
    // into CREATE ROLE, so it has to be a valid plain identifier.
    QString Name(const char* suffix) const { return QStringLiteral("vk_%1_%2").arg(db.Name(), suffix); }
    // IF EXISTS lets this run both before the accounts exist and after a test has already removed
    // one.
    void Cleanup() {
        for (const char* suffix : {"a", "cfg"})
            RunAsServerAdmin(QStringLiteral("DROP USER IF EXISTS :User@'%'"), Name(suffix));
        RunAsServerAdmin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(Name("role")), QString());
    }
    // Logs in with the administrator from db.Server(), not with the user in options, because two
    // tests put an ordinary account there.
    void RunAsServerAdmin(const QString& sql, const QString& user) {
        TSqlConnection connection;
        connection.Open(ServerConnectionParams(options, db.Server().user, db.Server().password, QString()));
        TSqlQuery query(connection);
        query.SetSQL(sql);
        if (!user.isEmpty())
            query.SetParamAsString(QStringLiteral("User"), user);
        query.ExecSQL();
    }
    // Opens a real connection, so the server itself decides. Only ESqlError counts as a refusal.
    // The result cannot tell a wrong password from another SQL error, which is why the test also
    // checks a login that must work.
    bool LogsIn(const QString& userName, const QString& password) {
        try {
            TSqlConnection connection;
            connection.Open(ServerConnectionParams(options, userName, password, QString()));
            return true;
        } catch (const ESqlError&) {
            return false;
        }
    }
    // Reads the server's own table rather than the window's list. It filters by name only, so 0
    // means the name is gone at every host.
    int AccountsOnServer(const QString& user) {
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'").arg(user)).toInt();
    }

    // Joins the first two columns to "name@host"; a row with an empty host ends in "@".
    static QStringList Listed(QDialog* window) {
        QStringList rows;
        auto* tree = Child<QTreeWidget>(window, "vstUser");
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(0) + QLatin1Char('@') + tree->topLevelItem(i)->text(1);
        return rows;
    }
    // Picks the first row with this name, whatever its host. A missing row is reported here and
    // returned as false, so callers can stop with ASSERT_TRUE before the command acts on another
    // row.
    static bool Select(QDialog* window, const QString& userName) {
        auto* tree = window->findChild<QTreeWidget*>("vstUser");
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == userName) {
                tree->setCurrentItem(tree->topLevelItem(i));
                return true;
            }
        }
        ADD_FAILURE() << userName.toStdString() << " is not listed";
        return false;
    }

    struct TSaved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<TSaved> FSaved;
    QTemporaryDir FHome;
    TestDatabase db;
    TOptions options{npVerko};
    ScriptedUserInteraction user;
};

// The window lists the new account and no role; removing asks first, a "no" keeps the account, a "yes" drops it on
// the server and from the list.
TEST_F(UserAdminFormTest, ListsAccountsWithoutRolesAndRemovesAfterTheQuestion) {
    // No prompt is given, since options already hold the server's administrator.
    TAdminConnectionFactory factory(options, nullptr);
    TUserAdminForm form(options, factory, nullptr, &user);
    const QString account = Name("a");
    // Registered before ShowModal(), because ShowModal() returns only after the window closes; the
    // checks run while it is open.
    OnModal([&](QDialog* window) {
        EXPECT_EQ(Child<QLabel>(window, "lblCurrentDatabaseValue")->text(), db.Name() + "@" + db.Server().host);
        EXPECT_TRUE(Child<QLabel>(window, "lblCurrentUserValue")->text().startsWith(db.Server().user + "@"));
        const QStringList rows = Listed(window);
        EXPECT_TRUE(rows.contains(account + "@%")) << rows.join(", ").toStdString();
        // Roles have no host in the server's table, so one would show up as its name followed by a
        // bare "@".
        EXPECT_FALSE(rows.contains(Name("role") + "@")) << "a role is listed";
        EXPECT_FALSE(rows.join(",").contains("mariadb.sys")) << "the system account is listed";

        ASSERT_TRUE(Select(window, account));
        EXPECT_TRUE(Child<QAction>(window, "actBenutzerEntfernen")->isEnabled());
        // The answer is queued before the trigger because the question comes up while trigger() is
        // running.
        user.Answer(TUserAnswer::No);
        Child<QAction>(window, "actBenutzerEntfernen")->trigger();
        ASSERT_EQ(user.Texts(TUserCallKind::Ask),
                  QStringList{QStringLiteral("Soll der Benutzer %1@%2 wirklich entfernt werden?").arg(account, "%")});
        EXPECT_EQ(user.Calls().back().defaultButton, TUserAnswer::No);
        EXPECT_EQ(AccountsOnServer(account), 1) << "the answer no removed the account";
        EXPECT_TRUE(Listed(window).contains(account + "@%"));

        ASSERT_TRUE(Select(window, account));
        user.Answer(TUserAnswer::Yes);
        Child<QAction>(window, "actBenutzerEntfernen")->trigger();
        EXPECT_EQ(AccountsOnServer(account), 0);
        EXPECT_FALSE(Listed(window).contains(account + "@%"));
        EXPECT_TRUE(Listed(window).contains(Name("cfg") + "@%")) << "another account went with it";
        Click(window, "btnSchliessen");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), 2) << user.Transcript().toStdString();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
}

// The configured account at "%" is protected: the options name an account without administrative rights, the
// administrator comes from the login prompt, and the window neither offers nor performs the removal of the
// configured account. The command asks nothing (an unscripted question would fail the test).
TEST_F(UserAdminFormTest, AProtectedAccountIsRefusedAndStays) {
    options.SetUserName(Name("cfg"));
    options.SetUserPassword(QStringLiteral("geheim1"));
    TServerAdminPrompt prompt;
    TAdminConnectionFactory factory(options, &prompt);
    TUserAdminForm form(options, factory, nullptr, &user);
    const QString account = Name("cfg");
    OnModal([&](QDialog* window) {
        ASSERT_TRUE(Select(window, account));
        EXPECT_FALSE(Child<QAction>(window, "actBenutzerEntfernen")->isEnabled());
        // Called directly, since a disabled action ignores trigger(); the method has to refuse by
        // itself as well.
        form.BenutzerEntfernen();
        EXPECT_EQ(AccountsOnServer(account), 1);
        EXPECT_TRUE(Listed(window).contains(account + "@%"));
        Click(window, "btnSchliessen");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // Listing the accounts and the refused removal together ask for the administrator just once.
    EXPECT_EQ(prompt.Asked, 1) << "the configured account has no administrative rights";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

// The login dialog's password change on the server: the account logs in with the new password only, and the
// dialog's password field is emptied for the new one.
TEST_F(UserAdminFormTest, TheLoginDialogChangesTheAccountsPasswordOnTheServer) {
    const QString account = Name("a");
    options.SetUserName(account);
    options.SetUserPassword(QStringLiteral("geheim1"));
    options.SetAutoLogon(false);
    TLoginForm form(options, nullptr, &user);
    form.show();
    // The password change opens its own modal dialog over the login form, so its steps are
    // registered before the button that opens it is clicked.
    OnModal([](QDialog* d) {
        // The old password comes filled in from options, so the test types only the new one,
        // twice.
        EXPECT_EQ(Child<QLineEdit>(d, "edtAltesKennwort")->text(), QStringLiteral("geheim1"));
        Child<QLineEdit>(d, "edtPassword")->setText("anders2");
        Child<QLineEdit>(d, "edtPassConfirm")->setText("anders2");
        Click(d, "btnOk");
    });
    Click(&form, "btnKennwortAendern");
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    EXPECT_TRUE(LogsIn(account, QStringLiteral("anders2")));
    EXPECT_FALSE(LogsIn(account, QStringLiteral("geheim1")));
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->text(), QString());
    Click(&form, "btnAbbrechen");
}

// The account chosen by a click, removed by the entry of the context menu at it, and the window closed by its
// button.
TEST_F(UserAdminFormTest, TheClickedAccountIsRemovedByTheContextMenuEntry) {
    TAdminConnectionFactory factory(options, nullptr);
    TUserAdminForm form(options, factory, nullptr, &user);
    const QString account = Name("a");
    OnModal([&](QDialog* window) {
        ShowActive(*window);
        SaveShot(*window, QStringLiteral("benutzerverwaltung"));
        auto* tree = Child<QTreeWidget>(window, "vstUser");
        QTreeWidgetItem* zeile = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == account)
                zeile = tree->topLevelItem(i);
        ASSERT_TRUE(zeile);
        // The index is used only until the menu entry is clicked; the row it points at is gone
        // after that.
        const QModelIndex index = tree->indexFromItem(zeile, 0);
        ClickCell(*tree, index);
        user.Answer(TUserAnswer::Yes);
        ContextMenuOnCell(*tree, index);
        ClickMenuEntry(QStringLiteral("Benutzer entfernen"));
        EXPECT_EQ(AccountsOnServer(account), 0);
        EXPECT_FALSE(Listed(window).contains(account + "@%"));
        ClickButton(Child<QPushButton>(window, "btnSchliessen"));
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask),
              QStringList{QStringLiteral("Soll der Benutzer %1@%2 wirklich entfernt werden?").arg(account, "%")});
}

} // namespace
} // namespace verko::test
