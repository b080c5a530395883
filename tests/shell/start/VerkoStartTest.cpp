// The real program's start offscreen against the test server, as main() does it: the main window, the database
// login, the program user, the logged-in window; and its end: the closing question, the layout settings and the
// logout entry. The first start on a new database sets up the administrator's password.
#include "base/AktualisierenEvent.h"
#include "base/TextEncryption.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Schuljahr.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/RegVisitors.h"
#include "shell/DetailFrame.h"
#include "shell/DialogTestSupport.h"
#include "shell/FormNewBenutzerPassword.h"
#include "shell/LehrerListeFrame.h"
#include "shell/MainForm.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include "persistence/DBControl.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <csignal>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Runs TMainForm offscreen against a test database and checks both what the window reports and
// what it leaves in the tables log, konfig and benutzer. A test first puts the login data into the
// shared Options() and the database, then builds the form; show() queues the start and the event
// loop carries it out. ScriptedUserInteraction takes the place of message boxes: answers are
// queued before the question comes, and its recorded calls show what was asked. Real dialogs are
// served by OnModal handlers, which have to be in place before the dialog opens. The password
// tests at the end reuse the fixture but connect by hand, without a window.
class VerkoStartTest : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so again for PasswortAendernTest. The folder
    // is static because the environment variables are process-wide and are not set back: it has to
    // last as long as the program, not just as long as one suite.
    static void SetUpTestSuite() {
        // The options' files of this run live in a folder of their own.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    // Options() is one object for the whole program, so values stay from test to test. The
    // connection and the user name are set here; the user's password and the automatic user login
    // are left to each test, which has to set both.
    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        // The test server is already running, so the start has no server of its own to launch. The
        // test with TStandInServer turns this off.
        options.SetDatabaseIsService(true);
        options.SetAutoLogon(true);
        options.SetBenutzerName(QStringLiteral("Admin"));
    }

    // The application data goes while the connection still exists, then the connection is closed.
    // The member db is destroyed only after TearDown, so nothing is connected to the test database
    // by then.
    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // Stores the password encrypted, the form in which the tests also read it back through
    // DecryptString. Call it before the form starts: with an empty Passwort in row 1 the start
    // takes the way of the first administrator instead of the login.
    void SetAdminPassword(const QString& password) {
        db.Exec(QStringLiteral("UPDATE benutzer SET Passwort = '%1' WHERE Id = 1").arg(EncryptString(password)));
    }

    // An audit-log row that the purge after the login deletes (older than the 24 months kept).
    void AlterLogEintrag() {
        // BenutzerId 0 keeps this row out of the counts of user 1's login and logout entries.
        db.Exec(QStringLiteral("INSERT INTO log (BenutzerId, Statment, DateTime) VALUES (0, 'alt', '2001-02-03')"));
    }

    // The argument starts with the table name and may go on with a condition: "log" counts the
    // whole table, "log WHERE BenutzerId = 1" only that user's rows.
    QVariant Count(const QString& where) { return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + where); }

    // GoogleTest builds a new fixture object for each test, so each test has a TestDatabase of its
    // own.
    TestDatabase db;
};

// The way without dialogs: the password in the options matches the stored one and the automatic
// login is on, so the queued start runs through to the logged-in window.
TEST_F(VerkoStartTest, StartsToTheLoggedInMainWindowAndEndsWithLayoutAndLogout) {
    SetAdminPassword(QStringLiteral("geheim12"));
    TOptions& options = Options();
    options.SetBenutzerPassword(QStringLiteral("geheim12"));
    options.SetBenutzerAutoLogon(true);
    AlterLogEintrag();
    ScriptedUserInteraction user;
    {
        // The form lives in an inner block so that it is destroyed before the logout entry and the
        // layout settings are counted below.
        TMainForm form(options, &user);
        form.show();
        // The start is only queued until here; without this call the form would not be active yet.
        QCoreApplication::processEvents();
        ASSERT_TRUE(form.Active()) << user.Transcript().toStdString();
        EXPECT_EQ(Count(QStringLiteral("log WHERE Statment = 'alt'")).toInt(), 0) << "the repairs after the login ran";
        EXPECT_TRUE(form.BenutzerActive());
        EXPECT_EQ(form.BenutzerID(), 1);
        EXPECT_FALSE(form.TerminateRequested());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko"));
        EXPECT_TRUE(form.findChild<QWidget*>("VirtualObjectTree"));
        EXPECT_TRUE(form.findChild<QWidget*>("ClientPanel"));
        EXPECT_EQ(Count(QStringLiteral("log WHERE BenutzerId = 1 AND Statment LIKE 'Verko-Anmeldung%'")).toInt(), 1);

        // The answer has to be queued first, because close() asks its question before it returns.
        // The single recorded call below proves two things: the start asked nothing, and the close
        // asked once.
        user.Answer(TUserAnswer::Yes);
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(form.Active());
        ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
        EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Programm beenden"));
    }
    EXPECT_EQ(Count(QStringLiteral("log WHERE BenutzerId = 1 AND Statment LIKE 'Verko-Abmeldung%'")).toInt(), 1);
    // The settings belong to the logged-in user, number 1. Four rows for the four names mean that
    // each setting was written once.
    EXPECT_EQ(Count(QStringLiteral("konfig WHERE Mitarbeiter = 1 AND Eigenschaft IN "
                                   "('MainTreeWidth', 'WindowState', 'ToolbarAnsicht', 'SortOrder')"))
                  .toInt(),
              4);
}

// The empty Passwort in the new database leads to the administrator's dialog, and the login dialog
// follows it. Each handler installs the next one before it clicks, so the chain is ready when the
// next dialog opens.
TEST_F(VerkoStartTest, FirstStartOnANewDatabaseGivesTheAdministratorAPassword) {
    TOptions& options = Options();
    options.SetBenutzerPassword(QString());
    options.SetBenutzerAutoLogon(false);
    ScriptedUserInteraction user;
    TMainForm form(options, &user);
    form.show(); // queues the start, which the dialogs below wait in
    // The administrator's password first, then the login dialog, which offers it.
    OnModal([](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), QStringLiteral("FormErsterAdministrator"));
        Child<QLineEdit>(dialog, "edtPassword")->setText(QStringLiteral("Anfang1"));
        Child<QLineEdit>(dialog, "edtPassConfirm")->setText(QStringLiteral("Anfang1"));
        // Has to stand before the click on btnOk below: the login dialog comes up as a result of
        // that click, and without a handler nobody would close it.
        OnModal([](QDialog* login) {
            ASSERT_EQ(login->objectName(), QStringLiteral("FormBenutzerAnmeldung"));
            EXPECT_EQ(Child<QLineEdit>(login, "edtUsername")->text(), QStringLiteral("Admin"));
            EXPECT_EQ(Child<QLineEdit>(login, "edtPassword")->text(), QStringLiteral("Anfang1"));
            Click(login, "btnOk");
        });
        Click(dialog, "btnOk");
    });
    // Both dialogs open and close within this call, so the login is complete when it returns.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    EXPECT_EQ(form.BenutzerID(), 1);
    // The column holds the encrypted text, so the comparison needs the decrypted value.
    EXPECT_EQ(DecryptString(db.Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 1")).toString()),
              QStringLiteral("Anfang1"));
}

// A stand-in for the local server's programs in the database folder's "bin": "mariadbd" waits until it is ended,
// "mariadb-admin" answers a ping only once the test lets it ("up" exists) and ends the stand-in on "shutdown". The
// database itself is the test server, which the options' port names.
class TStandInServer {
public:
    // Script and test talk through two files in the folder: server.pid, written by "mariadbd" when
    // it starts, and up, created by Answer(). The checks here are EXPECT because GoogleTest's
    // ASSERT macros return from the function, which a constructor does not allow.
    TStandInServer() {
        QDir().mkpath(Path("bin"));
        // exec replaces the shell but keeps its process id, so the number written to server.pid is
        // that of the sleeping process and a kill reaches it directly. The 300 seconds limit its
        // life if nothing ends it, and are well above the 60 seconds the test waits.
        Script("bin/mariadbd", QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 300\n").arg(Path("server.pid")));
        // The loop leaves the last argument in $last, so options before the command do not matter:
        // "--port=1 ping" gives "ping". A ping exits with 0 once up exists and with 1 before;
        // shutdown kills the process of server.pid; any other command exits with 2.
        Script("bin/mariadb-admin",
               QStringLiteral("#!/bin/sh\nfor last; do :; done\n"
                              "if [ \"$last\" = ping ]; then [ -e '%1' ] && exit 0; exit 1; fi\n"
                              "if [ \"$last\" = shutdown ]; then kill $(cat '%2'); exit 0; fi\nexit 2\n")
                   .arg(Path("up"), Path("server.pid")));
        // The installation's own option file: used as it stands, nothing is installed.
        QFile ini(Path("Verko.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[mysqld]\n");
    }
    // Ends the process if a failed test left it running; after a normal shutdown the signal finds
    // nothing to end. The check for a number above 0 matters, since kill() with 0 would hit the
    // test's own process group. FDir is removed after this body, so server.pid can still be read.
    ~TStandInServer() {
        if (const qint64 pid = Pid(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
    QString Folder() const { return FDir.path(); }
    // An empty file is enough, as the script tests only that it exists. From the next ping on, the
    // server counts as up.
    void Answer() {
        QFile up(Path("up"));
        EXPECT_TRUE(up.open(QIODevice::WriteOnly));
    }
    // Gives 0 as long as the file is missing or still empty, which callers take as "not started
    // yet".
    qint64 Pid() const {
        QFile file(Path("server.pid"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
    // Signal 0 sends nothing and only asks whether the process exists. An ended process whose
    // parent has not collected it yet still passes that test, so the state in /proc is read too:
    // it follows the name in brackets, as in "4711 (sleep) Z", and Z means ended.
    bool Running() const {
        const qint64 pid = Pid();
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z");
    }

private:
    QString Path(const char* name) const { return FDir.filePath(QLatin1String(name)); }
    // Returns void so that ASSERT_TRUE can be used. The execute permission is needed to start the
    // script as a program, and the file is closed on return, before anything runs it.
    void Script(const char* name, const QString& text) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir FDir{QStringLiteral("/tmp/verko-standin-XXXXXX")};
};

// A close during the start is refused but remembered: close() returns false, the start goes on,
// and the window then closes without a second request, this time with the usual question.
TEST_F(VerkoStartTest, ACloseDuringTheStartWaitsForItAndThenEndsTheProgramAndItsServer) {
    SetAdminPassword(QStringLiteral("geheim12"));
    TOptions& options = Options();
    options.SetBenutzerPassword(QStringLiteral("geheim12"));
    options.SetBenutzerAutoLogon(true);
    TStandInServer server;
    // Overrides SetUp: this run starts and stops its own server programs from the folder. Host and
    // port stay those of the test server, so the database behind the connection is the real one.
    options.SetDatabaseIsService(false);
    options.SetDatabasePath(server.Folder());
    // Freed before the run and again after it, so that no instance is carried over between this
    // folder and the settings of the other tests.
    TDBControl::FreeInstance();
    ScriptedUserInteraction user;
    // Both flags begin with the value the checks below reject, so the test also fails if the timer
    // handler never gets as far as the close.
    bool closedInStart = true;
    bool askedInStart = true;
    {
        TMainForm form(options, &user);
        form.show();
        // While the started server is slow to answer, the user closes the window: nothing is asked, the window
        // stays.
        QTimer poll;
        poll.setInterval(100);
        // Runs while the start waits for the server, which is why it can close the window in the
        // middle of it. It does nothing until server.pid holds a number, that is, until the start
        // has really launched the server.
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (server.Pid() <= 0)
                return;
            // Stopped first, so that the close is tried only once even if events are processed
            // during it.
            poll.stop();
            EXPECT_TRUE(form.ImStart());
            closedInStart = form.close();
            // Noted before the answer is queued and the server is released, so it covers the
            // refused close alone. The Yes is meant for the question that comes after the start.
            askedInStart = !user.Calls().empty();
            user.Answer(TUserAnswer::Yes);
            server.Answer();
        });
        poll.start();
        QElapsedTimer timer;
        timer.start();
        // The time limit turns a window that never closes into a failed check below instead of an
        // endless loop.
        while (form.isVisible() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_FALSE(closedInStart);
        EXPECT_FALSE(askedInStart);
        // After the start had settled, the close went its normal way: the question, the log-off, the server.
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.Active());
        // One call for two closes: the refused one during the start asked nothing.
        ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
        EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Programm beenden"));
    }
    EXPECT_FALSE(server.Running()) << "the local server of this run was stopped";
    EXPECT_EQ(Count(QStringLiteral("log WHERE BenutzerId = 1 AND Statment LIKE 'Verko-Abmeldung%'")).toInt(), 1);
    TDBControl::FreeInstance();
    // SetUp does not set the path, so it has to be cleared here; later tests would otherwise get
    // the path of a folder that is removed with the server object.
    options.SetDatabasePath(QString());
}

// Two starts on the same database. The first answers the question after the cancel with Yes and
// gets a second chance, the second answers No and ends; in between the database is put back to the
// state without a password.
TEST_F(VerkoStartTest, CancellingTheFirstAdministratorsPasswordAsksAgainOrEndsWithoutALogin) {
    TOptions& options = Options();
    options.SetBenutzerPassword(QString());
    options.SetBenutzerAutoLogon(false);
    const auto abbrechen = [](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), QStringLiteral("FormErsterAdministrator"));
        Click(dialog, "btnCancel");
    };
    {
        // "Ja": the password is asked again and the start goes on to the login.
        ScriptedUserInteraction user;
        // Queued before the start, because the question follows directly on the cancel.
        user.Answer(TUserAnswer::Yes);
        TMainForm form(options, &user);
        form.show();
        OnModal([abbrechen](QDialog* dialog) {
            // The question comes from the scripted user; the dialog shows again after it.
            OnModal([](QDialog* again) {
                ASSERT_EQ(again->objectName(), QStringLiteral("FormErsterAdministrator"));
                Child<QLineEdit>(again, "edtPassword")->setText(QStringLiteral("Zweiter1"));
                Child<QLineEdit>(again, "edtPassConfirm")->setText(QStringLiteral("Zweiter1"));
                // OK alone is enough here, as the login dialog already offers the name and the
                // password just given.
                OnModal([](QDialog* login) { Click(login, "btnOk"); });
                Click(again, "btnOk");
            });
            // Cancelled only now that the handler for the repeated dialog is in place, since
            // question and dialog both follow from this click.
            abbrechen(dialog);
        });
        QCoreApplication::processEvents();
        ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
        ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
        EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Verko-Administrator einrichten"));
        user.Answer(TUserAnswer::Yes);
        form.close();
    }
    // The same steps as TearDown, needed here because the second start must not find the data and
    // connection of the first. The emptied password then brings up the administrator's dialog once
    // more.
    FreeAppData();
    TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    db.Exec(QStringLiteral("UPDATE benutzer SET Passwort = '' WHERE Id = 1"));
    {
        // "Nein": the program ends with a clear message; no login dialog is offered.
        ScriptedUserInteraction user;
        user.Answer(TUserAnswer::No);
        TMainForm form(options, &user);
        form.show();
        OnModal(abbrechen);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.Active());
        EXPECT_TRUE(form.TerminateRequested());
        EXPECT_EQ(user.Texts(TUserCallKind::Warn),
                  QStringList{"Der Verko-Administrator hat kein Passwort erhalten.\r\nBeim nächsten Start wird es "
                              "erneut erfragt.\r\nDas Programm wird nun beendet."});
        // The program has already announced its end, so the close goes through without an answer
        // being queued. The two calls counted below are the question after the cancel and the
        // warning.
        EXPECT_TRUE(form.close());
        EXPECT_EQ(user.Calls().size(), 2u) << "no close question: " << user.Transcript().toStdString();
    }
    // Still empty, which is what makes the next start ask again as the message promises.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 1")).toString(), QString());
}

// The administrator has a password, so the login dialog is the first to appear, and cancelling it
// ends the start. The old log row serves as a probe: it would vanish if the work after the login
// ran all the same.
TEST_F(VerkoStartTest, AGivenUpProgramUserLoginLeavesTheWindowInactiveAndWritesNothing) {
    SetAdminPassword(QStringLiteral("geheim12"));
    TOptions& options = Options();
    options.SetBenutzerPassword(QString());
    options.SetBenutzerAutoLogon(false);
    AlterLogEintrag();
    ScriptedUserInteraction user;
    {
        TMainForm form(options, &user);
        form.show();
        OnModal([](QDialog* login) { Click(login, "btnCancel"); });
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.Active());
        EXPECT_TRUE(form.TerminateRequested());
        // The program said it ends: the close that the quitting application sends asks nothing.
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("log")).toInt(), 1) << "no purge, no login entry";
    EXPECT_EQ(Count(QStringLiteral("log WHERE Statment = 'alt'")).toInt(), 1);
    // A normal end after a login stores the layout for user 1; without a login nothing may be
    // stored.
    EXPECT_EQ(Count(QStringLiteral("konfig WHERE Mitarbeiter = 1")).toInt(), 0);
}

// A school year with one branch and two groups; the tree shows them under the school-year list.
TEST_F(VerkoStartTest, TheTreeShowsTheSchoolAndARefreshFindsTheSelectedNodeAgain) {
    SetAdminPassword(QStringLiteral("geheim12"));
    TOptions& options = Options();
    options.SetBenutzerPassword(QStringLiteral("geheim12"));
    options.SetBenutzerAutoLogon(true);
    // Set here because the shared options keep what an earlier test chose, and the tree must show
    // the year inserted below.
    options.SetSchuljahr(QString());
    options.SetNurLaufendesSchuljahr(false);
    // The rows depend on each other and are inserted in that order: branch 11 joins school form 31
    // and year 10, groups 111 and 112 belong to the branch, and record 7001 puts pupil 601 into
    // group 111. So 5a has one child and 5b none. The pupil shares the id of the person.
    db.Exec(QStringLiteral("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, "
                           "'HS')"));
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                           "(10, 0, '2015/16', 1)"));
    db.Exec(QStringLiteral("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, "
                           "10)"));
    db.Exec(QStringLiteral("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
                           "(111, '5a', 5, 11), (112, '5b', 5, 11)"));
    db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES "
                           "(601, 'Anna', 'Muster', 'w')"));
    db.Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (601)"));
    db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES "
                           "(7001, 601, 111, 0)"));
    ScriptedUserInteraction user;
    TMainForm form(options, &user);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    TVirtualObjectTree& tree = form.Tree();
    ASSERT_EQ(tree.RootNodeCount(), 1);
    // Searches by class and id together, because an id alone is not unique across classes: 601 is
    // both a person and a pupil. Gives null if the group is not in the tree, which the check after
    // the deletion uses.
    const auto gruppe = [&tree](int id) {
        return tree.FindNode([id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String("TGruppe") &&
                   node->Object()->OID().AsInteger() == id;
        });
    };
    // A group's node holds its pupils' year records, captioned with the pupil.
    TObjectTreeNode* fuenfA = gruppe(111);
    ASSERT_TRUE(fuenfA);
    // Has the model create the children of the node before they are counted.
    tree.Model().InitChildren(fuenfA);
    ASSERT_EQ(fuenfA->ChildCount(), 1);
    EXPECT_TRUE(tree.Model().data(tree.Model().IndexOf(fuenfA->Child(0))).toString().contains("Muster"))
        << tree.Model().data(tree.Model().IndexOf(fuenfA->Child(0))).toString().toStdString();
    TObjectTreeNode* fuenfB = gruppe(112);
    ASSERT_TRUE(fuenfB);
    ASSERT_TRUE(tree.SetCurrentNode(fuenfB));

    // The refresh may replace nodes and objects, so the result is checked by class and id and not
    // against the pointer fuenfB from before.
    form.Aktualisieren(true);
    TtiObject* wieder = tree.CurrentObject();
    ASSERT_TRUE(wieder) << "the refresh selects the node of the same group again";
    EXPECT_EQ(wieder->ClassName(), QStringLiteral("TGruppe"));
    EXPECT_EQ(wieder->OID().AsInteger(), 112);

    // The group goes elsewhere: the refresh that other windows post after bulk changes reads the tree anew, selects
    // nothing and says nothing.
    db.Exec(QStringLiteral("DELETE FROM gruppe WHERE Id = 112"));
    // Posted like the event of another window; Qt takes over the event object. sendPostedEvents
    // then delivers just this kind at once, so the checks can follow directly.
    QCoreApplication::postEvent(&form, new QEvent(kAktualisierenEvent));
    QCoreApplication::sendPostedEvents(&form, kAktualisierenEvent);
    // Holds both when nothing is selected and when an object of another class is; only a selected
    // group would fail.
    EXPECT_FALSE(tree.CurrentObject() && tree.CurrentObject()->ClassName() == QLatin1String("TGruppe"));
    EXPECT_TRUE(gruppe(111));
    EXPECT_FALSE(gruppe(112));

    // The teachers list shows its summary frame in the detail area.
    TObjectTreeNode* lehrer = tree.FindNode([](TObjectTreeNode* node) {
        return node->Object() && node->Object()->ClassName() == QLatin1String("TLehrerListe");
    });
    ASSERT_TRUE(lehrer);
    ASSERT_TRUE(tree.SetCurrentNode(lehrer));
    EXPECT_TRUE(qobject_cast<TLehrerListeFrame*>(form.DetailViewHost().Frame()));
    // For looking at the window: VERKO_SCREENSHOT names the picture file.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT")) {
        tree.expandAll();
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
    }
    // The wait display hides the pointer while the program is busy; Ctrl+Shift+M brings it back at once.
    form.SetzeWarteanzeige(true);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_TRUE(form.findChild<QLabel*>("Image1")->isVisibleTo(&form));
    // Removes the blank pointer while the wait display is still switched on. Switching the display
    // off afterwards has to cope with a pointer that is already back, which the next checks
    // confirm.
    form.findChild<QAction*>("actZeigerZeigen")->trigger();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    form.SetzeWarteanzeige(false);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_FALSE(form.findChild<QLabel*>("Image1")->isVisibleTo(&form));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    user.Answer(TUserAnswer::Yes);
    form.close();
}

// A frame that binds one edit to the school year's designation through its controller.
class TSchuljahrTestFrame : public TDetailFrame {
public:
    explicit TSchuljahrTestFrame(IUserInteraction* user) : TDetailFrame(user) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(9, 30, 9, 9); // the label above the edit
        edtBezeichnung = new TObjectAwareLabeledEdit(this);
        edtBezeichnung->setObjectName("edtBezeichnung");
        edtBezeichnung->EditLabel()->setText(QStringLiteral("&Bezeichnung"));
        // Controller and field name tie the edit to one property of the object shown. This is the
        // frame's own controller, so the object arrives with ShowDetailView and no further call is
        // needed, unlike in the list frame below.
        edtBezeichnung->SetController(&ObjectAwarenessController());
        edtBezeichnung->SetFieldName(QStringLiteral("Bezeichnung"));
        layout->addWidget(edtBezeichnung);
        layout->addStretch();
    }
    TObjectAwareLabeledEdit* edtBezeichnung;

protected:
    const QMetaObject& ContentClass() const override { return TSchuljahr::staticMetaObject; }
    QString ModifiedQuestion() const override {
        return QStringLiteral("Es wurden Daten des Schuljahres geändert. Wollen Sie die Änderungen speichern?");
    }
};

// A frame that shows the school year as the one row of a list tree and edits its designation in place.
class TSchuljahrListeTestFrame : public TDetailFrame {
public:
    // The tree gets a controller of its own because its data object is a list, while the frame
    // itself shows a single school year.
    explicit TSchuljahrListeTestFrame(IUserInteraction* user) : TDetailFrame(user), listController(this) {
        auto* layout = new QVBoxLayout(this);
        vstSchuljahre = new TObjectAwareVirtualStringTree(this);
        vstSchuljahre->setObjectName("vstSchuljahre");
        vstSchuljahre->SetColumns({QStringLiteral("Bezeichnung")});
        // A node without an object leaves the text as it was passed in.
        vstSchuljahre->OnGetText = [this](TObjectAwareVirtualIdTree&, PVirtualNode node, int, QString& text) {
            if (TtiObject* row = vstSchuljahre->GetNodeObject(node))
                text = GetPropValueAsText(*row, QStringLiteral("Bezeichnung"));
        };
        // The link edits the same property that OnGetText displays, so the cell shows the new
        // value once the edit has ended.
        vstSchuljahre->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, PVirtualNode node, int,
                                               std::shared_ptr<IVTEditLink>& link) {
            link = std::make_shared<TStringEditLink>(vstSchuljahre->GetNodeObject(node), QStringLiteral("Bezeichnung"));
        };
        vstSchuljahre->SetController(&listController);
        layout->addWidget(vstSchuljahre);
        // The school year belongs to the main window's data; a list that owned it would delete it
        // together with this frame.
        zeilen.SetOwnsObjects(false);
    }
    // Fills the list before the controller gets it. Meant to be called once for each frame, as a
    // second call would add a second row.
    void Zeige(TSchuljahr* schuljahr) {
        zeilen.Add(static_cast<TtiObject*>(schuljahr));
        listController.SetDataObject(&zeilen);
    }
    TObjectAwarenessController listController;
    TtiObjectList zeilen;
    TObjectAwareVirtualStringTree* vstSchuljahre;

protected:
    const QMetaObject& ContentClass() const override { return TSchuljahr::staticMetaObject; }
    QString ModifiedQuestion() const override {
        return QStringLiteral("Es wurden Daten des Schuljahres geändert. Wollen Sie die Änderungen speichern?");
    }
};

// Ctrl+S must not rely on a change of focus to fetch the typed text. Both halves check the same
// order, first with a bound edit and then with a cell editor: typed text is not in the object, the
// key writes it there, and the database gets it.
TEST_F(VerkoStartTest, CtrlSWritesTheTextBeingTypedOrTheOpenCellEditIntoTheObjectBeforeItSaves) {
    SetAdminPassword(QStringLiteral("geheim12"));
    TOptions& options = Options();
    options.SetBenutzerPassword(QStringLiteral("geheim12"));
    options.SetBenutzerAutoLogon(true);
    options.SetSchuljahr(QString());
    options.SetNurLaufendesSchuljahr(false);
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                           "(10, 0, '2015/16', 1)"));
    ScriptedUserInteraction user;
    TMainForm form(options, &user);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    TVirtualObjectTree& tree = form.Tree();
    TObjectTreeNode* node = tree.FindNode(
        [](TObjectTreeNode* n) { return n->Object() && n->Object()->ClassName() == QLatin1String("TSchuljahr"); });
    ASSERT_TRUE(node);
    auto* schuljahr = static_cast<TSchuljahr*>(node->Object());
    auto* frame = new TSchuljahrTestFrame(&user);
    form.DetailViewHost().ShowDetailView(schuljahr, frame, node, nullptr);
    // A widget has the focus only in the active window, and offscreen nobody activates it. Without
    // this the focus checks further down would fail.
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    frame->edtBezeichnung->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->edtBezeichnung->text(), QStringLiteral("2015/16"));

    // Puts the cursor at the end without selecting, so the keys append: "2015/16" becomes "2015/16
    // neu" rather than being overwritten.
    frame->edtBezeichnung->end(false);
    QTest::keyClicks(frame->edtBezeichnung, QStringLiteral(" neu"));
    EXPECT_EQ(schuljahr->Bezeichnung(), QStringLiteral("2015/16")) << "typed text is not in the object yet";
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
    QTest::keyClick(frame->edtBezeichnung, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(schuljahr->Bezeichnung(), QStringLiteral("2015/16 neu"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Bezeichnung FROM schuljahr WHERE Id = 10")).toString(),
              QStringLiteral("2015/16 neu"))
        << "saved with the typed text";
    EXPECT_TRUE(frame->edtBezeichnung->hasFocus()) << "the save does not move the focus";
    EXPECT_FALSE(form.DetailViewHost().DetailView()->IstGeaendert());

    // The same in the cell editor of a list tree: the edit ends, the tree gets its exit, then the save.
    auto* liste = new TSchuljahrListeTestFrame(&user);
    // Shows the same school year in the second frame; from here on the first frame is no longer
    // used.
    form.DetailViewHost().ShowDetailView(schuljahr, liste, node, nullptr);
    // Comes after ShowDetailView, which does not fill the list's own controller; without this call
    // there would be no row to edit.
    liste->Zeige(schuljahr);
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    TObjectAwareVirtualStringTree& zeilen = *liste->vstSchuljahre;
    zeilen.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(zeilen.EditNode(zeilen.GetFirst(), 0));
    auto* editor = qobject_cast<QLineEdit*>(zeilen.GetEditorWidget());
    ASSERT_TRUE(editor && editor->hasFocus());
    editor->end(false);
    QTest::keyClicks(editor, QStringLiteral(" neu"));
    // Still the value saved in the first half, so the second " neu" can only come from the cell
    // editor.
    EXPECT_EQ(schuljahr->Bezeichnung(), QStringLiteral("2015/16 neu")) << "typed text is not in the object yet";

    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(schuljahr->Bezeichnung(), QStringLiteral("2015/16 neu neu"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Bezeichnung FROM schuljahr WHERE Id = 10")).toString(),
              QStringLiteral("2015/16 neu neu"))
        << "saved with the typed text";
    EXPECT_FALSE(zeilen.IsEditing());
    EXPECT_FALSE(zeilen.DisableIsEmptyDeleteOnNextExit()) << "the exit took the setting";
    // Ending the edit removes the editor, so the focus has to return to the tree for the user to
    // go on with the keyboard.
    EXPECT_TRUE(zeilen.hasFocus());
    EXPECT_FALSE(form.DetailViewHost().DetailView()->IstGeaendert());
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    user.Answer(TUserAnswer::Yes);
    form.close();
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// Tests the password change directly, without the main window. Verbinden() does by hand the part
// of the start that the change needs, and the inherited TearDown undoes it.
class PasswortAendernTest : public VerkoStartTest {
protected:
    // The visitors stay registered for the whole program, so they are added only if no earlier
    // test or window has done it. The user list needs the connection and is read last; a test that
    // wants a password calls SetAdminPassword before this.
    void Verbinden() {
        if (!TtiOPFManager::Get().VisitorManager().IsGroupRegistered(cStandardTaskRead))
            RegisterVisitors();
        const TOptions& options = Options();
        TtiOPFManager::Get().ConnectDatabase(options.ConnectionString(), options.UserName(), options.UserPassword(),
                                             cMySQLPersistenceLayerName);
        AppData().LeseBenutzerliste();
    }
    QString GespeichertesPasswort() {
        return DecryptString(db.Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 1")).toString());
    }
};

// An empty old password equals the empty stored one, so a plain comparison would let anyone set a
// password here. The change has to refuse the account before that, with a message of its own.
TEST_F(PasswortAendernTest, AnAccountWithoutPasswordCannotBeGivenOneByThePasswordChange) {
    Verbinden();
    try {
        TFormNewBenutzerPassword::AenderePasswort(QStringLiteral("Admin"), QString(), QStringLiteral("Uebernahme1"),
                                                  Options());
        // FAIL returns from the test and throws nothing, so the handler below sees only what the
        // change itself raised.
        FAIL() << "the change was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Benutzer hat noch kein Passwort. Das Passwort vergibt Ihnen der "
                                              "Verko-Administrator."));
    }
    EXPECT_EQ(GespeichertesPasswort(), QString());
}

TEST_F(PasswortAendernTest, TheOldPasswordMustMatchExactlyAndTheNameInAnyCase) {
    SetAdminPassword(QStringLiteral("geheim12"));
    Verbinden();
    struct Case {
        const char* name;
        QString benutzer;
        QString alt;
        QString fehler; // empty: the change succeeds
    };
    // The order matters: the successful case changes the stored password and has to stay last,
    // because the cases before it expect "geheim12" to be still there. "Geheim12" differs from it
    // only in the first letter.
    const Case cases[] = {
        {"unknown user", QStringLiteral("Niemand"), QStringLiteral("geheim12"),
         QStringLiteral("Der Benutzername existiert nicht")},
        {"wrong old password", QStringLiteral("Admin"), QStringLiteral("Geheim12"),
         QStringLiteral("Das angegebene alte Passwort war nicht korrekt!")},
        {"name in other case", QStringLiteral("aDMIN"), QStringLiteral("geheim12"), QString()},
    };
    for (const Case& c : cases) {
        QString fehler;
        try {
            TFormNewBenutzerPassword::AenderePasswort(c.benutzer, c.alt, QStringLiteral("neu4711"), Options());
        } catch (const Exception& e) {
            fehler = e.Message();
        }
        EXPECT_EQ(fehler, c.fehler) << c.name;
        // A refused change must leave the old password in the database, so the expected value
        // follows from whether the case has an error text.
        EXPECT_EQ(GespeichertesPasswort(), c.fehler.isEmpty() ? QStringLiteral("neu4711") : QStringLiteral("geheim12"))
            << c.name;
    }
    // After the successful last case the new password is also in the options and the application
    // data, which would otherwise still hold the old one.
    EXPECT_EQ(Options().BenutzerPassword(), QStringLiteral("neu4711"));
    EXPECT_EQ(AppData().BenutzerPasswort(), QStringLiteral("neu4711"));
}

} // namespace
} // namespace verko::test
