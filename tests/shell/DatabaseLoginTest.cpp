// The database and program-user login loop against a host that records what happens: every exception class of a
// connect attempt gets its message and either another attempt or the end; the version rules; the program-user
// attempts, and that giving up the program-user login ends everything there.
#include "shell/DatabaseLogin.h"
#include "db/SqlError.h"
#include "model/Options.h"
#include "model/PruefeDBFunktion.h"
#include "opf/OpfException.h"
#include "persistence/DBVersionException.h"
#include "persistence/DatabaseUpdate.h"
#include "shell/DatabaseLoginHost.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Plays the login's surroundings from scripts. A test fills the queues with the outcomes of
// dialogs and connects, runs SetActive and then reads what happened from calls and user. Queues
// are consumed from the front, one entry per call, and an empty dialog queue means cancel, so an
// attempt nobody scripted ends the login instead of repeating it.
class TLoginHostDouble : public IDatabaseLoginHost {
public:
    ScriptedUserInteraction user;
    std::deque<std::function<void()>> connects; // one per connect; an empty queue connects
    std::deque<bool> databaseDialogs;           // answers of the database login dialog; empty: cancel
    std::deque<bool> benutzerDialogs;           // answers of the program-user dialog; empty: cancel
    std::deque<int> benutzerIds;                // ConnectBenutzer results; empty: 0
    bool updateResult = true;
    bool restoreResult = true;
    bool adminPasswordGiven = true;
    int beendetNach = -1; // the program begins to end after this many program-user checks; -1: never
    // Runs inside AcquireDatabaseLogin before the answer is taken, so a test can look at the
    // options as they stand when the dialog would open.
    std::function<void()> onDatabaseDialog;
    // The call log in order. A few overrides, such as CheckDetailViewModified and
    // AktualisiereStatusleiste, write nothing here, so tests that compare the whole list are not
    // affected by them.
    QStringList calls;

    IUserInteraction& User() override { return user; }
    bool AcquireDatabaseLogin() override {
        calls << "AcquireDatabaseLogin";
        if (onDatabaseDialog)
            onDatabaseDialog();
        if (databaseDialogs.empty())
            return false;
        const bool ok = databaseDialogs.front();
        databaseDialogs.pop_front();
        return ok;
    }
    void ConnectDatabase() override {
        calls << "ConnectDatabase";
        if (connects.empty())
            return;
        // The entry leaves the queue before it runs because it may throw. Were it popped
        // afterwards, the exception would skip the pop and the next attempt would meet the same
        // failure again. The call is logged even earlier, so failed connects are counted too.
        auto connect = connects.front();
        connects.pop_front();
        connect();
    }
    void DisconnectDatabase() override { calls << "DisconnectDatabase"; }
    bool DatenWiederherstellen() override {
        calls << "DatenWiederherstellen";
        return restoreResult;
    }
    bool UpdateDatabase(int major, int minor) override {
        // The version is part of the log entry, so 2 and 7 become "UpdateDatabase 2.7" and tests
        // can check which version was handed over.
        calls << QStringLiteral("UpdateDatabase %1.%2").arg(major).arg(minor);
        return updateResult;
    }
    void PruefeAbgebrochenenExport() override { calls << "PruefeAbgebrochenenExport"; }
    void UseAppData() override { calls << "UseAppData"; }
    void CheckImport() override { calls << "CheckImport"; }
    void FreeAppData() override { calls << "FreeAppData"; }
    void PruefeStoredProcUndView() override { calls << "PruefeStoredProcUndView"; }
    void AktualisiereMainCaption() override { calls << "AktualisiereMainCaption"; }
    void OpenNavTree() override { calls << "OpenNavTree"; }
    void CloseNavTree() override { calls << "CloseNavTree"; }
    bool CheckDetailViewModified() override { return true; }
    bool CloseDetailView(TCloseDetailViewArt) override {
        calls << "CloseDetailView";
        return true;
    }
    void GrundaktionenFreigeben(bool) override {}
    void Terminate() override { calls << "Terminate"; }
    // Derived from the log instead of a counter of its own: with beendetNach = 3 it turns true
    // once the third ConnectBenutzer has been logged. The first comparison keeps -1 from ever
    // counting as reached.
    bool Beendet() const override { return beendetNach >= 0 && calls.count("ConnectBenutzer") >= beendetNach; }
    void LeseBenutzerliste() override { calls << "LeseBenutzerliste"; }
    bool ErsterAdministratorEinrichten() override {
        calls << "ErsterAdministratorEinrichten";
        return adminPasswordGiven;
    }
    bool AcquireBenutzerLogin() override {
        calls << "AcquireBenutzerLogin";
        if (benutzerDialogs.empty())
            return false;
        const bool ok = benutzerDialogs.front();
        benutzerDialogs.pop_front();
        return ok;
    }
    int ConnectBenutzer() override {
        calls << "ConnectBenutzer";
        // 0 is the result for a wrong name or password, so an unscripted check counts as a failed
        // attempt.
        if (benutzerIds.empty())
            return 0;
        const int id = benutzerIds.front();
        benutzerIds.pop_front();
        return id;
    }
    void ZeigeKeinGueltigesPasswort() override { calls << "ZeigeKeinGueltigesPasswort"; }
    bool CtrlGedrueckt() override { return false; }
    void WriteLogBenutzerAnmeldung(const QString& benutzer, int id) override {
        calls << QStringLiteral("WriteLogBenutzerAnmeldung %1 %2").arg(benutzer).arg(id);
    }
    void WriteLogBenutzerAbmeldung() override { calls << "WriteLogBenutzerAbmeldung"; }
    void AktualisiereStatusleiste() override {}
    void SetzeRechte() override { calls << "SetzeRechte"; }
};

// Gives the tests options backed by an ini file in a temporary directory, so no settings of the
// machine are read or changed. Tests that loop over cases create their own host double for each
// case but share these options.
class DatabaseLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        options =
            std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + dir.filePath("Verko.ini")});
        // The file is created empty before Read, so reading finds a file that exists but has no
        // entries.
        QFile file(dir.filePath("Verko.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        options->Read();
        // This name comes back in the login entry of the log, as in "WriteLogBenutzerAnmeldung
        // Admin 7".
        options->SetBenutzerName(QStringLiteral("Admin"));
    }

    // Declared before options so that it is destroyed after them: the directory is still there
    // while the options are torn down.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TLoginHostDouble host;
};

// Fills the five strings that the database exceptions take; just the message matters to the tests.
// The class has to be named in the call, since it cannot be deduced from the argument.
template <class E> E DbError(const QString& message) {
    return E(QStringLiteral("MySQL"), QStringLiteral("verko"), QStringLiteral("verko"), QStringLiteral("x"), message);
}

// The closing message when the database dialog is cancelled. In the retry cases below it proves
// that a second dialog was offered and turned down.
const QString kCancelled =
    QStringLiteral("Sie haben die Anmeldung an die Datenbank abgebrochen.\r\nDas Programm wird nun beendet.");

TEST_F(DatabaseLoginTest, EachExceptionClassOfAConnectGetsItsMessageAndRetriesOrEnds) {
    const QString failed = QStringLiteral("Datenbankverbindung fehlgeschlagen");
    const QString update = QStringLiteral("\r\n\r\nBitte aktualisieren Sie Ihre Version von Verko.");
    // retry tells whether the login offers the dialog again after the message. Without it the
    // program ends straight after the first failure.
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString caption;
        QString text;
        bool retry;
    };
    const Case cases[] = {
        {"function missing", [] { throw EVerkoDBFunctionNotExist(QStringLiteral("F fehlt")); },
         QStringLiteral("Datenbank nicht fehlerfrei"),
         QStringLiteral("F fehlt\r\n\r\nBitte kontaktieren sie den Verko-Support unter Angabe dieser Fehlermeldung."),
         false},
        {"newer schema", [] { throw EVerkoDBVersionDifferent(QStringLiteral("V neu"), 3, 0); }, failed,
         QStringLiteral("V neu") + update, false},
        {"newer program", [] { throw EVerkoExeVersionDifferent(QStringLiteral("P neu"), 3, 0, 0); }, failed,
         QStringLiteral("P neu") + update, false},
        {"account refused", [] { throw DbError<EtiOPFDBExceptionUserNamePassword>(QStringLiteral("1045")); }, failed,
         QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden,\r\nda der Benutzername oder "
                        "das Passwort falsch waren.\r\n\r\nGeben Sie bitte den korrekten Benutzernamen und das "
                        "richtige Passwort an."),
         true},
        {"database missing", [] { throw DbError<EtiOPDDBCanNotFindException>(QStringLiteral("1049")); }, failed,
         QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden,\r\nda die Datenbank nicht "
                        "gefunden werden konnte.\r\n\r\nGeben Sie bitte im Anmeldedialog unter \"Erweitert...\" "
                        "\r\nden korrekten Datenbanknamen an."),
         true},
        {"server unreachable", [] { throw DbError<EtiOPFDBExceptionCanNotConnect>(QStringLiteral("kein Server")); },
         failed, QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden.\r\nkein Server"), true},
        {"update failed", [] { throw EVerkoDBUpdateException(QStringLiteral("Skript kaputt"), QString()); }, failed,
         QStringLiteral("Es ist ein Fehler beim Update der Datenbank aufgetreten.\r\nSkript kaputt"), true},
        {"anything else", [] { throw Exception(QStringLiteral("irgendwas")); }, failed,
         QStringLiteral("Es ist ein Fehler bei der Verbindung zur Datenbank aufgetreten.\r\nirgendwas"), true},
    };
    // Traced for "account refused": the dialog answers true, the connect throws, the warning
    // appears, the second dialog finds an empty queue and cancels, kCancelled is shown and
    // Terminate follows. That makes two AcquireDatabaseLogin calls. For "newer schema" the first
    // warning leads directly to Terminate, with one call.
    for (const Case& c : cases) {
        TLoginHostDouble double_;
        double_.databaseDialogs = {true}; // the first attempt; a second one is cancelled
        double_.connects = {c.raise};
        TDatabaseLogin login(double_, *options);
        login.SetActive(true);
        const std::vector<TUserCall>& messages = double_.user.Calls();
        // An assertion that stops the test, because messages[0] is read right after it.
        ASSERT_GE(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].caption, c.caption) << c.name;
        EXPECT_EQ(messages[0].text, c.text) << c.name;
        EXPECT_EQ(messages[0].kind, TUserCallKind::Warn) << c.name;
        EXPECT_EQ(double_.calls.count("AcquireDatabaseLogin"), c.retry ? 2 : 1) << c.name;
        if (c.retry) {
            EXPECT_EQ(messages.back().text, kCancelled) << c.name;
        }
        // Both roads end the program exactly once, whether the failure was final or the retry was
        // cancelled.
        EXPECT_EQ(double_.calls.count("Terminate"), 1) << c.name;
        EXPECT_FALSE(login.Active()) << c.name;
        EXPECT_FALSE(double_.calls.contains("UseAppData")) << c.name;
    }
}

// Needs neither host nor options, as the text is made by a static function from the exception
// alone.
TEST(DatabaseLoginText, AServerThatCannotBeReachedIsSaidInGermanWithTheClientsTextAsDetail) {
    const QString text = QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden.\r\n");
    // An empty expected text means that the exception is not a lost or refused connection. Of the
    // SQL errors, 2006 and 2013 count as connection failures, while 1064 is a fault of the
    // statement and yields nothing.
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString expected;
    } cases[] = {
        {"framework connect", [] { throw DbError<EtiOPFDBExceptionCanNotConnect>(QStringLiteral("Can't connect")); },
         text + QStringLiteral("Can't connect")},
        {"statement, server gone", [] { throw ESqlError(QStringLiteral("MySQL server has gone away"), 2006); },
         text + QStringLiteral("MySQL server has gone away")},
        {"statement, connection lost", [] { throw ESqlError(QStringLiteral("Lost connection"), 2013); },
         text + QStringLiteral("Lost connection")},
        {"statement error of its own", [] { throw ESqlError(QStringLiteral("Syntax"), 1064); }, QString()},
        {"wrong account", [] { throw DbError<EtiOPFDBExceptionUserNamePassword>(QStringLiteral("1045")); }, QString()},
        {"anything else", [] { throw Exception(QStringLiteral("irgendwas")); }, QString()},
    };
    for (const Case& c : cases) {
        // The exception is thrown and caught as std::exception, so the function gets a base
        // reference and has to recognise the class, and the code of an ESqlError, at run time.
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(TDatabaseLogin::VerbindungsfehlerText(e), c.expected) << c.name;
        }
    }
}

TEST_F(DatabaseLoginTest, AFailedAutomaticLoginShowsTheDialogNextAndMarksARefusedServerUnreachable) {
    options->SetAutoLogon(true);
    // Two rounds are scripted: the first goes on to the refused connect, the second cancels and so
    // ends the login.
    host.databaseDialogs = {true, false};
    QList<bool> unreachableAtDialog;
    // The flag has to be sampled at each dialog, since it is cleared again when the login ends. It
    // is false before the first connect and true at the dialog after the refusal.
    host.onDatabaseDialog = [&] { unreachableAtDialog << options->SocketError(); };
    host.connects = {[] {
        // The global code is set before the throw, as it goes with the exception to mark the
        // server as unreachable. The login has to put it back to 0, which is checked below;
        // otherwise the state would reach later attempts and tests.
        ConnectErrorCode = cConnectErrorServerUnreachable;
        throw DbError<EtiOPFDBExceptionCanNotConnect>(QStringLiteral("refused"));
    }};
    TDatabaseLogin login(host, *options);
    login.SetActive(true);
    EXPECT_EQ(unreachableAtDialog, (QList<bool>{false, true}));
    EXPECT_FALSE(options->AutoLogon());
    EXPECT_EQ(ConnectErrorCode, 0);
    EXPECT_FALSE(options->SocketError()) << "the flag is cleared when the login ends";
}

TEST_F(DatabaseLoginTest, VersionRules) {
    const QString unfinished = QStringLiteral("Eine Datenwiederherstellung oder -aktualisierung wurde unvollständig "
                                              "durchgeführt.\r\nNur mit einer fehlerfreien Datenbank ist die Arbeit "
                                              "mit Verko möglich.\r\n\r\nDas Programm wird nun beendet.");
    // One row describes one road through a connect that raises EVerkoDBVersionDifferent. The
    // version -1.-1 stands for an unfinished restore and leads to a question, an older version
    // leads to an update without a question, and a newer one ends the program. The members with
    // defaults come last so that rows may leave them out.
    struct Case {
        const char* name;
        int major, minor;
        TUserAnswer restoreAnswer; // None: no question expected
        bool updateResult;
        QStringList expectedCalls; // the calls of interest, in order
        bool active;
        // The result of DatenWiederherstellen; false means that the restore did not run, and then
        // no second connect follows.
        bool restoreRuns = true;
        // With 1 the connect after an update or restore succeeds, because the queue is empty by
        // then. With 2 it raises the same version again, which has to end the program instead of
        // starting another restore.
        int raises = 1;           // connects that raise the version
        QString lastWarning = {}; // the message that ends the road, when it ends
    };
    // Traced for "older schema is updated": the first connect raises 2.7, UpdateDatabase gets 2.7
    // and returns true, the second connect finds an empty queue and succeeds, and the data is
    // taken into use. With updateResult false the road stops after the update with Terminate.
    const Case cases[] = {
        {"incomplete restore, the restore does not run, ends without an update",
         -1,
         -1,
         TUserAnswer::Yes,
         true,
         {"ConnectDatabase", "DatenWiederherstellen", "Terminate"},
         false,
         false,
         1,
         unfinished},
        {"incomplete restore, still unfinished after the restore, ends without an update",
         -1,
         -1,
         TUserAnswer::Yes,
         true,
         {"ConnectDatabase", "DatenWiederherstellen", "ConnectDatabase", "Terminate"},
         false,
         true,
         2,
         unfinished},
        {"older schema is updated",
         2,
         7,
         TUserAnswer::None,
         true,
         {"ConnectDatabase", "UpdateDatabase 2.7", "ConnectDatabase", "PruefeAbgebrochenenExport", "UseAppData",
          "CheckImport"},
         true},
        {"update that does not run ends",
         2,
         7,
         TUserAnswer::None,
         false,
         {"ConnectDatabase", "UpdateDatabase 2.7", "Terminate"},
         false},
        {"incomplete restore, answer No, ends",
         -1,
         -1,
         TUserAnswer::No,
         true,
         {"ConnectDatabase", "Terminate"},
         false,
         true,
         1,
         unfinished},
        {"incomplete restore, answer Yes, restores",
         -1,
         -1,
         TUserAnswer::Yes,
         true,
         {"ConnectDatabase", "DatenWiederherstellen", "ConnectDatabase", "PruefeAbgebrochenenExport", "UseAppData",
          "CheckImport"},
         true},
        {"newer schema ends", 3, 0, TUserAnswer::None, true, {"ConnectDatabase", "Terminate"}, false},
    };
    for (const Case& c : cases) {
        TLoginHostDouble double_;
        // One answer is enough even for the roads that connect twice: the connect after an update
        // or restore must not ask again, as a second dialog would find the queue empty and cancel.
        double_.databaseDialogs = {true};
        // The program-user login is scripted to succeed at once, so that Active depends on the
        // version rules alone.
        double_.benutzerDialogs = {true};
        double_.benutzerIds = {1};
        double_.updateResult = c.updateResult;
        const int major = c.major, minor = c.minor;
        double_.restoreResult = c.restoreRuns;
        for (int i = 0; i < c.raises; ++i)
            double_.connects.push_back(
                [major, minor] { throw EVerkoDBVersionDifferent(QStringLiteral("Version"), major, minor); });
        if (c.restoreAnswer != TUserAnswer::None)
            double_.user.Answer(c.restoreAnswer);
        TDatabaseLogin login(double_, *options);
        login.SetActive(true);
        // Reduces the log to the calls that tell the roads apart and keeps their order.
        // DisconnectDatabase does not begin with "Connect" and drops out, whereas ConnectBenutzer
        // passes the prefix test and is removed after the loop.
        QStringList ofInterest;
        for (const QString& call : double_.calls)
            if (call.startsWith("Connect") || call.startsWith("Update") || call == "DatenWiederherstellen" ||
                call == "PruefeAbgebrochenenExport" || call == "UseAppData" || call == "CheckImport" ||
                call == "Terminate")
                ofInterest << call;
        ofInterest.removeAll("ConnectBenutzer");
        EXPECT_EQ(ofInterest, c.expectedCalls) << c.name << "\n" << double_.user.Transcript().toStdString();
        EXPECT_EQ(login.Active(), c.active) << c.name;
        if (!c.lastWarning.isEmpty()) {
            // With no warnings the index is -1, for which value() returns an empty string; the
            // comparison then fails with a message instead of reading outside the list.
            const QStringList warnings = double_.user.Texts(TUserCallKind::Warn);
            EXPECT_EQ(warnings.value(warnings.size() - 1), c.lastWarning) << c.name;
        }
    }
}

TEST_F(DatabaseLoginTest, ProgramUserAttemptsRepeatUntilTheRightPasswordAndLogTheLogin) {
    // Automatic login lets the first attempt skip the dialog, which is why one dialog answer
    // covers two attempts.
    options->SetBenutzerAutoLogon(true);
    host.databaseDialogs = {true};
    host.benutzerDialogs = {true};
    // The first check returns 0, a wrong password, and the second returns 7, the id of the user
    // who is then logged in.
    host.benutzerIds = {0, 7};
    TDatabaseLogin login(host, *options);
    login.SetActive(true);
    EXPECT_TRUE(login.Active());
    EXPECT_TRUE(login.BenutzerActive());
    EXPECT_EQ(login.BenutzerID(), 7);
    EXPECT_TRUE(login.NormalDestroy());
    EXPECT_FALSE(options->BenutzerAutoLogon()) << "a wrong password with automatic login switches it off";
    // The failure gives two messages of different kinds: the warning about the password, and the
    // notice that automatic login has been switched off.
    EXPECT_EQ(host.user.Texts(TUserCallKind::Warn),
              QStringList{"Der Verko-Benutzername existiert nicht oder das Passwort ist falsch!"});
    EXPECT_EQ(host.user.Texts(TUserCallKind::Inform),
              QStringList{"Die automatische Verko-Anmeldung wurde aufgrund des unkorrekten Passwortes deaktiviert."});
    // No dialog in the first attempt (automatic login), one after the failure.
    EXPECT_EQ(host.calls.count("AcquireBenutzerLogin"), 1);
    EXPECT_TRUE(host.calls.contains("WriteLogBenutzerAnmeldung Admin 7"));
    EXPECT_TRUE(host.calls.contains("OpenNavTree"));
    EXPECT_TRUE(host.calls.contains("PruefeStoredProcUndView"));
}

TEST_F(DatabaseLoginTest, GivingUpTheProgramUserLoginEndsTheLoopWithNothingMoreDone) {
    // notice tells whether ZeigeKeinGueltigesPasswort is expected, which happens for the id -2
    // alone.
    struct Case {
        const char* name;
        std::deque<bool> dialogs;
        std::deque<int> ids;
        bool notice;
    };
    // The rows give up at different points. The first finds no dialog answer at all. The second
    // passes one dialog, gets 0 for the password and cancels the next dialog. In the third -2 ends
    // the login without another attempt.
    const Case cases[] = {
        {"cancelled at once", {}, {}, false},
        {"cancelled after a wrong password", {true}, {0}, false},
        {"user without password", {true}, {-2}, true},
    };
    for (const Case& c : cases) {
        TLoginHostDouble double_;
        double_.databaseDialogs = {true};
        double_.benutzerDialogs = c.dialogs;
        double_.benutzerIds = c.ids;
        TDatabaseLogin login(double_, *options);
        login.SetActive(true);
        EXPECT_FALSE(login.Active()) << c.name;
        EXPECT_FALSE(login.BenutzerActive()) << c.name;
        EXPECT_FALSE(login.NormalDestroy()) << c.name << ": no layout settings are written at the end";
        // -1 means that no program user is logged in; neither the 0 nor the -2 of a failed check
        // may remain as the id.
        EXPECT_EQ(login.BenutzerID(), -1) << c.name;
        EXPECT_EQ(double_.calls.contains("ZeigeKeinGueltigesPasswort"), c.notice) << c.name;
        // indexOf gives -1 for a call that never came, so a value from 0 up proves that the
        // database connection was closed again.
        const int disconnect = int(double_.calls.indexOf("DisconnectDatabase"));
        EXPECT_GE(disconnect, 0) << c.name;
        EXPECT_EQ(double_.calls.count("Terminate"), 1) << c.name;
        // These steps belong to a completed login. "Admin 0" is the entry that would appear if the
        // failed id 0 were carried on as a user.
        for (const char* after : {"AktualisiereMainCaption", "OpenNavTree", "PruefeStoredProcUndView",
                                  "WriteLogBenutzerAnmeldung Admin 0", "SetzeRechte"})
            EXPECT_FALSE(double_.calls.contains(after)) << c.name << ": " << after;
        EXPECT_EQ(double_.calls.last(), "Terminate") << c.name << ": nothing after the give-up";
    }
}

TEST_F(DatabaseLoginTest, NoLoginIsOfferedWhenTheFirstAdministratorGotNoPassword) {
    host.databaseDialogs = {true};
    // Dialog and id are scripted to succeed, so a login would go through if it were offered. The
    // missing calls therefore come from the administrator step and not from a lack of answers.
    host.benutzerDialogs = {true};
    host.benutzerIds = {1};
    host.adminPasswordGiven = false;
    TDatabaseLogin login(host, *options);
    login.SetActive(true);
    EXPECT_FALSE(login.Active());
    EXPECT_EQ(login.BenutzerID(), -1);
    EXPECT_FALSE(host.calls.contains("AcquireBenutzerLogin"));
    EXPECT_FALSE(host.calls.contains("ConnectBenutzer"));
    EXPECT_EQ(host.calls.last(), "Terminate");
}

TEST_F(DatabaseLoginTest, NoLoginLoopRunsOnOnceTheProgramEnds) {
    // Dialogs that return at once without a cancel (as in an application that quits) and a wrong password each
    // time: the loop ends with the program instead of spinning.
    host.databaseDialogs = {true};
    // Fifty answers are far more than the three attempts expected. The queue still has an end, so
    // a loop that ignored Beendet would be cancelled there and fail the count below instead of
    // hanging the test.
    host.benutzerDialogs = std::deque<bool>(50, true);
    host.benutzerIds = std::deque<int>(50, 0);
    host.beendetNach = 3;
    TDatabaseLogin login(host, *options);
    login.SetActive(true);
    // Beendet turns true with the third check, so a fourth must not follow.
    EXPECT_EQ(host.calls.count("ConnectBenutzer"), 3);
    EXPECT_FALSE(login.Active());
    EXPECT_EQ(host.calls.last(), "Terminate");
}

TEST_F(DatabaseLoginTest, LogOffWritesTheLogoutEntryAndIgnoresItsFailure) {
    host.databaseDialogs = {true};
    host.benutzerDialogs = {true};
    host.benutzerIds = {3};
    TDatabaseLogin login(host, *options);
    login.SetActive(true);
    ASSERT_TRUE(login.Active());
    // Drops the entries of the login, so that the comparison below covers the log-off alone.
    host.calls.clear();
    login.SetActive(false);
    EXPECT_FALSE(login.Active());
    // The order matters: the views close before the data they show is freed, and the logout entry
    // is written while the database is still connected.
    EXPECT_EQ(host.calls, (QStringList{"CloseDetailView", "CloseNavTree", "FreeAppData", "WriteLogBenutzerAbmeldung",
                                       "DisconnectDatabase"}));
}

} // namespace
} // namespace verko::test
