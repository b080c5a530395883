// The tool's data module on the test server: the database login loop with the real login dialog, the version
// check, the program-user query with fixture accounts and the place list.
#include "base/TextEncryption.h"
#include "model/Options.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "tool/ToolDatenModul.h"

#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Each case gets its own test database, valid options and a module that reports to a scripted
// user. A case alters the one setting it is about before it calls ConnectToDatabase; the module
// reads the options at that call, so changes made after its construction still count.
class ToolDatenModulTest : public ::testing::Test {
protected:
    ToolDatenModulTest() : options(npVerkoTool) {
        const TestServer& server = db.Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetAutoLogon(true);
        // The hook for the local server is replaced by a counter, so a case can check that it ran.
        daten.OnDBControl = [this] { ++dbControl; };
    }

    // The accounts of the fixture; the schema's "Admin" (1) has no password yet.
    void Konten() {
        // Passwords are stored encrypted, as the login query expects them. The three-argument
        // arg() fills the markers in one pass, so a percent sign in an encrypted text is not taken
        // for a marker. 'Ehemalig' is marked deleted although its role is 1, so a refused login
        // cannot be put down to a weak role.
        db.Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES "
                               "(10, 0, 'Sekretariat', '%1', 3), (11, 0, 'Leser', '%2', 4), "
                               "(12, 1, 'Ehemalig', '%3', 1)")
                    .arg(EncryptString(QStringLiteral("geheim")), EncryptString(QStringLiteral("lesen")),
                         EncryptString(QStringLiteral("alt"))));
    }

    // The order of the members matters: daten is built from options and user, which must exist
    // before it, and it is destroyed before them and before the database it is connected to.
    TestDatabase db;
    TOptions options;
    ScriptedUserInteraction user;
    TToolDatenModul daten{options, user};
    int dbControl = 0;
};

TEST_F(ToolDatenModulTest, AFailedAutomaticLoginShowsTheErrorAndThenTheLoginDialog) {
    // With automatic logon on, the first attempt uses this wrong password without asking. It
    // fails, the error is shown, and the second attempt takes what the dialog delivers.
    options.SetUserPassword(QStringLiteral("falsch"));
    const QString richtig = db.Server().password;
    // Registered before the call, because ConnectToDatabase does not return until the modal dialog
    // is closed.
    OnModal([richtig](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("LoginForm"));
        Child<QLineEdit>(dialog, "edtPassword")->setText(richtig);
        Click(dialog, "btnOk");
    });
    ASSERT_TRUE(daten.ConnectToDatabase()) << user.Transcript().toStdString();
    // One call of the hook for two login attempts: it belongs to the call of ConnectToDatabase,
    // not to the single attempt.
    EXPECT_EQ(dbControl, 1) << "the local server is looked after first";
    EXPECT_EQ(user.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Verbindung mit der Datenbank konnte nicht hergestellt werden.")});
    EXPECT_TRUE(daten.MyConnection().IsOpen());
    EXPECT_EQ(daten.MyConnection().Params().Database, db.Name());
    // The password typed in the dialog has replaced the wrong one in the options.
    EXPECT_EQ(options.UserPassword(), richtig);
}

TEST_F(ToolDatenModulTest, ACancelledLoginEndsTheProgram) {
    options.SetAutoLogon(false);
    // Stands in for the real dialog; false means the user cancelled, which ends the loop with a
    // warning instead of another attempt.
    daten.OnLoginDialog = [] { return false; };
    EXPECT_FALSE(daten.ConnectToDatabase());
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{QStringLiteral("Sie haben die Anmeldung an die Datenbank abgebrochen.\rDas Programm wird "
                                         "nun beendet.")});
    EXPECT_FALSE(options.AutoLogon());
    EXPECT_FALSE(daten.MyConnection().IsOpen());
}

TEST_F(ToolDatenModulTest, TheVersionCheckAcceptsOnlyTheExpectedVersion) {
    // The marker takes the version as major.minor, for example 2.10.
    const QString mismatch = QStringLiteral("Ihre aktuelle Datenbank-Version %1 ist nicht kompatibel zu diesem "
                                            "Programm.\r\rBitte verwenden Sie nur die zum Verko-Hauptprogramm passende "
                                            "Version dieses Programms, \rbzw. verwenden Sie das Verko-Hauptprogramm, um "
                                            "Ihre Datenbank zu aktualisieren!");
    struct TFall {
        const char* name;
        const char* sql;
        bool verbunden;
        QString fehler;
    };
    // The rows share one database and build on each other. The second changes just the minor
    // number, so the major 2 of the first row gives 2.10. The DROP has to stay last, since an
    // UPDATE after it would find no table.
    const TFall faelle[] = {
        {"equal", "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 12", true, QString()},
        {"minor differs", "UPDATE info SET DBVersionMinor = 10", false, mismatch.arg(QStringLiteral("2.10"))},
        {"major differs", "UPDATE info SET DBVersionMajor = 3, DBVersionMinor = 11", false,
         mismatch.arg(QStringLiteral("3.11"))},
        {"info unreadable", "DROP TABLE info", false,
         QStringLiteral("Fehler beim Verbinden mit der Datebank.\r\rDetails:\r")},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        db.Exec(QString::fromLatin1(fall.sql));
        // A new user and module per row keep the messages of one row out of the next and start
        // each without an open connection.
        ScriptedUserInteraction ui;
        TToolDatenModul modul(options, ui);
        modul.OnDBControl = [] {};
        EXPECT_EQ(modul.ConnectToDatabase(), fall.verbunden);
        EXPECT_EQ(modul.MyConnection().IsOpen(), fall.verbunden);
        const QStringList fehler = ui.Texts(TUserCallKind::Error);
        if (fall.fehler.isEmpty()) {
            EXPECT_TRUE(fehler.isEmpty()) << ui.Transcript().toStdString();
        } else {
            // Stops here if there is not exactly one message, as fehler[0] needs it. Only the
            // start is compared, because after "Details:" comes text that the row does not fix.
            ASSERT_EQ(fehler.size(), 1) << ui.Transcript().toStdString();
            EXPECT_TRUE(fehler[0].startsWith(fall.fehler)) << fehler[0].toStdString();
        }
        // Counts the table in the current schema: 0 after the DROP, otherwise 1. A module that
        // created the missing table again would turn the 0 into 1.
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                           "DATABASE() AND table_name = 'info'"))
                      .toInt(),
                  QString::fromLatin1(fall.sql).startsWith(QLatin1String("DROP")) ? 0 : 1)
            << "the tool never updates the schema";
    }
}

TEST_F(ToolDatenModulTest, TheProgramUserIsFoundByNameAndEncryptedPassword) {
    Konten();
    ASSERT_TRUE(daten.ConnectToDatabase());
    struct TFall {
        const char* name;
        const char* benutzer;
        const char* passwort;
        int ergebnis;
        int rolle;
    };
    // A positive result is the id of the account, -1 means no match, and -2 an account without a
    // password when none was given. "Geheim" differs from the stored password only in its capital
    // letter, so case counts. The deleted account is refused although its password is right.
    const TFall faelle[] = {
        {"right", "Sekretariat", "geheim", 10, 3},
        {"another role", "Leser", "lesen", 11, 4},
        {"wrong password", "Sekretariat", "Geheim", -1, 0},
        {"unknown name", "Niemand", "geheim", -1, 0},
        {"no password stored, none given", "Admin", "", -2, 0},
        {"no password stored, one given", "Admin", "irgendwas", -1, 0},
        {"deleted account", "Ehemalig", "alt", -1, 0},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        options.SetBenutzerID(-1);
        // No account has role 99, so the 0 expected after a failed login shows that
        // ConnectBenutzer resets the role itself.
        options.SetRollenID(99);
        options.SetBenutzerName(QString::fromUtf8(fall.benutzer));
        options.SetBenutzerPassword(QString::fromUtf8(fall.passwort));
        EXPECT_EQ(daten.ConnectBenutzer(), fall.ergebnis);
        EXPECT_EQ(options.RollenID(), fall.rolle);
        // The -2 is handed to the caller only; the options hold -1 after any failure.
        EXPECT_EQ(options.BenutzerID(), fall.ergebnis > 0 ? fall.ergebnis : -1);
    }
}

TEST_F(ToolDatenModulTest, ThePlaceListShowsPostalCodeNameAndPartOfPlace) {
    // A part of place that is NULL and one that is empty must both leave out the brackets.
    db.Exec(QStringLiteral("INSERT INTO ort (Id, Name, Ortsteil, PLZ) VALUES (70, 'Hannover', 'Linden', '30449'), "
                           "(71, 'Celle', NULL, '29221'), (72, 'Celle', '', '29223')"));
    ASSERT_TRUE(daten.ConnectToDatabase());
    QStringList texte;
    QList<int> ids;
    for (const TOrtEintrag& ort : daten.HoleOrtsListe()) {
        texte << ort.Text;
        ids << ort.Id;
    }
    // The order is that of the ids. Sorted by name or by postal code, Hannover would come last.
    EXPECT_EQ(texte, QStringList({"30449 Hannover (Linden)", "29221 Celle", "29223 Celle"}));
    EXPECT_EQ(ids, QList<int>({70, 71, 72}));
}

} // namespace
} // namespace verko::test
