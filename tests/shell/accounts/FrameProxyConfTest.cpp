// The proxy settings frame on the test server: the two sets loaded, switched and saved by an administrator, the
// read-only view of other users, the administrator of another role, and the test buttons, which check the set on
// screen through the proxy of the test without writing a settings row.
#include "shell/accounts/ProgrammBenutzerDbTest.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestHttpServer.h"

#include "base/IniFile.h"
#include "model/Config.h"
#include "shell/FrameProxyConf.h"
#include "shell/UpdaterModul.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace verko::test {
namespace {

// Fixture with settings rows in the database and an updater on an options file of its own. In the
// table, Mitarbeiter 0 holds the set for all users, 1 that of the administrators, and a user id
// the user's own rows. FUpdater is declared last and so destroyed first, ahead of the options and
// FUi it was built with.
class FrameProxyConfTest : public ProgrammBenutzerDbTest {
protected:
    FrameProxyConfTest() {
        // Rights 1 and 11 for the sub-administrators as well: an administrator whose role is not role 1.
        Exec(QStringLiteral("INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (2, 1), (2, 11)"));
        // A new database carries seeded settings rows; the counts below are of this fixture's rows alone.
        Exec(QStringLiteral("DELETE FROM konfig"));
        // Each set gets a different kind, so the tests can tell which one is on screen: 0 is no
        // proxy, 1 the system's settings, 2 a manual proxy, and the tests also store -1 for
        // switched off. User 104 has proxy rows to be cleared and a "Layout" row that has to
        // survive.
        Exec(
            QStringLiteral("INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString) VALUES "
                           "('Proxy.Art', 0, '0'), ('Proxy.Art', 1, '1'), ('ProxyManuell.ProxyIP', 1, 'proxy.schule'), "
                           "('Proxy.Art', 104, '2'), ('ProxyManuell.ProxyIP', 104, 'privat'), ('Layout', 104, 'x')"));
        const QString datei = FDir.filePath(QStringLiteral("Verko.ini"));
        TIniFile ini(datei);
        // The host ends in .invalid, a reserved domain that does not resolve, so a request can
        // succeed only through the proxy the test provides.
        ini.WriteString(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"),
                        QStringLiteral("http://updates.verko.invalid/verko/"));
        // The file has to be on disk before TOptions reads it below.
        ini.UpdateFile();
        FOptions = std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + datei});
        FOptions->Read();
        FUpdater = std::make_unique<TUpdaterModul>(*FOptions, FUi);
        // Limits the wait to 5000 milliseconds, so a check that gets no answer does not hold up
        // the tests.
        FUpdater->SetZeitlimitMs(5000);
    }

    // Needs a login beforehand, because the role decides which sets can be chosen even when
    // adminModus is true. The frame gets its updater first, then loads the sets, and is switched
    // to the admin view last.
    std::unique_ptr<TframeProxyConf> Frame(bool adminModus) {
        auto frame = std::make_unique<TframeProxyConf>();
        frame->SetUpdater(FUpdater.get());
        frame->Laden();
        frame->SetAdminModus(adminModus);
        frame->resize(frame->sizeHint());
        frame->show();
        return frame;
    }
    // EXPECT_TRUE is used since ASSERT_TRUE cannot stand in a function that returns a value. The
    // message names the widget that was not found.
    template <class T> static T* Kind(QWidget& frame, const char* name) {
        T* child = frame.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Puts the whole table into one string in a fixed order, so comparing two of them reveals a
    // changed, added or removed row. IFNULL is needed because CONCAT with a null gives null, and
    // GROUP_CONCAT skips nulls: a row without a value would go unnoticed.
    QString Konfig() const {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Mitarbeiter, ':', Eigenschaft, '=', "
                                     "IFNULL(WertString, '')) ORDER BY Mitarbeiter, Eigenschaft SEPARATOR '; ') "
                                     "FROM konfig"));
    }

    QTemporaryDir FDir;
    ScriptedUserInteraction FUi;
    std::unique_ptr<TOptions> FOptions;
    std::unique_ptr<TUpdaterModul> FUpdater;
};

// Edits both sets in one go and saves them together. Switching between the sets has to keep what
// was typed, since the widgets show only one of them at a time.
TEST_F(FrameProxyConfTest, AdministratorSwitchesKeepsTypedValuesAndSavesBothSets) {
    Login(QStringLiteral("Anna"));
    const auto frame = Frame(true);
    // A picture to look at when VERKO_SCREENSHOT_DIR names a folder.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        frame->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/FrameProxyConf.png"));
    EXPECT_EQ(Kind<QLabel>(*frame, "pnlCaption")->text(), QStringLiteral("   alle Benutzer:"));
    EXPECT_TRUE(Kind<QRadioButton>(*frame, "rbKeinProxy")->isChecked());
    EXPECT_TRUE(Kind<QPushButton>(*frame, "btnTest")->isEnabled());
    // The address can be typed only with the manual kind chosen; the set loaded here is of kind 0.
    EXPECT_FALSE(Kind<QLineEdit>(*frame, "edtProxy")->isEnabled());
    ASSERT_TRUE(Kind<QRadioButton>(*frame, "rbAdministratoren")->isEnabled());

    // All users: a manual proxy with a port that is no number (the old one stays).
    Kind<QRadioButton>(*frame, "rbManuell")->click();
    EXPECT_TRUE(Kind<QLineEdit>(*frame, "edtProxy")->isEnabled());
    EXPECT_FALSE(Kind<QPushButton>(*frame, "btnTest")->isEnabled());
    Kind<QLineEdit>(*frame, "edtProxy")->setText(QStringLiteral("10.0.0.8"));
    // "80a" is not accepted as a port. This shows only after switching away and back, when the
    // field reads 80 again.
    Kind<QLineEdit>(*frame, "edtPort")->setText(QStringLiteral("80a"));
    Kind<QLineEdit>(*frame, "edtBenutzername")->setText(QStringLiteral("schule"));
    Kind<QLineEdit>(*frame, "edtPasswort")->setText(QStringLiteral("pw-alle"));

    // Administrators: their loaded set, then the system's settings with a typed password.
    Kind<QRadioButton>(*frame, "rbAdministratoren")->click();
    EXPECT_EQ(Kind<QLabel>(*frame, "pnlCaption")->text(), QStringLiteral("   Administratoren:"));
    EXPECT_TRUE(Kind<QRadioButton>(*frame, "rbIE")->isChecked());
    // The address of the administrators' set is loaded and shown although its kind is 1, which
    // does not use it.
    EXPECT_EQ(Kind<QLineEdit>(*frame, "edtProxy")->text(), QStringLiteral("proxy.schule"));
    // The manual kind is chosen only to type a password, then left again. The typed password must
    // not reach the database, which is checked after the save.
    Kind<QRadioButton>(*frame, "rbManuell")->click();
    Kind<QLineEdit>(*frame, "edtPasswort")->setText(QStringLiteral("getippt"));
    Kind<QRadioButton>(*frame, "rbIE")->click();

    // Back to the first set: its kind and address come from what was typed before, as the database
    // still holds kind 0 for it.
    Kind<QRadioButton>(*frame, "rbAlleBenutzer")->click();
    EXPECT_TRUE(Kind<QRadioButton>(*frame, "rbManuell")->isChecked());
    EXPECT_EQ(Kind<QLineEdit>(*frame, "edtProxy")->text(), QStringLiteral("10.0.0.8"));
    EXPECT_EQ(Kind<QLineEdit>(*frame, "edtPort")->text(), QStringLiteral("80"));

    frame->Speichern();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'Proxy.Art' AND "
                                    "Mitarbeiter = 0")),
              QStringLiteral("2"));
    // The password is stored encrypted, so it is decrypted for the comparison.
    EXPECT_EQ(DecryptString(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = "
                                                  "'ProxyManuell.ProxyPasswort' AND Mitarbeiter = 0"))),
              QStringLiteral("pw-alle"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'Proxy.Art' AND "
                                    "Mitarbeiter = 1")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IFNULL(WertString, '') FROM konfig WHERE Eigenschaft = "
                                    "'ProxyManuell.ProxyPasswort' AND Mitarbeiter = 1")),
              QString())
        << "no password is stored for kind 1";
    // The users' own proxy rows are gone, their other rows stay.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Eigenschaft) FROM konfig WHERE Mitarbeiter = 104")),
              QStringLiteral("Layout"));
    // Saving also updates the running updater. Anna is an administrator, so set 1 with the
    // system's settings applies to her, not the manual proxy just saved for all users.
    EXPECT_EQ(FUpdater->UpdaterComp(), ucIE);
}

// Bert has proxy rows of his own with kind 2, yet the frame shows kind 0 from the set for all
// users.
TEST_F(FrameProxyConfTest, OtherUsersSeeTheSetForAllUsersReadOnlyAndSaveNothing) {
    Login(QStringLiteral("Bert"));
    const auto frame = Frame(false);
    for (const char* name : {"rbAlleBenutzer", "rbAdministratoren", "rbDeaktiviert", "rbKeinProxy", "rbIE", "rbManuell",
                             "btnTest", "btnProxyTestIE", "edtProxy", "btnProxyTestManuell"})
        EXPECT_FALSE(Kind<QWidget>(*frame, name)->isEnabled()) << name;
    EXPECT_TRUE(Kind<QRadioButton>(*frame, "rbKeinProxy")->isChecked());
    // setText() works on a disabled field, so the screen now differs from the database.
    // Speichern() has to refuse by the mode and not depend on the fields being locked.
    Kind<QLineEdit>(*frame, "edtProxy")->setText(QStringLiteral("anders"));
    frame->Speichern();
    // Three rows as in the fixture: one for set 0 and two for set 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM konfig WHERE Mitarbeiter IN (0, 1)")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'ProxyManuell.ProxyIP' AND "
                                    "Mitarbeiter = 1")),
              QStringLiteral("proxy.schule"));
}

// Sofia has rights 1 and 11 through the fixture, but her role is 2. That is enough for the set for
// all users and not for the administrators' set.
TEST_F(FrameProxyConfTest, AdministratorOfAnotherRoleSavesOnlyTheSetForAllUsers) {
    Login(QStringLiteral("Sofia"));
    const auto frame = Frame(true);
    EXPECT_FALSE(Kind<QRadioButton>(*frame, "rbAdministratoren")->isEnabled());
    EXPECT_TRUE(Kind<QRadioButton>(*frame, "rbDeaktiviert")->isEnabled());
    Kind<QRadioButton>(*frame, "rbDeaktiviert")->click();
    EXPECT_FALSE(Kind<QPushButton>(*frame, "btnTest")->isEnabled());
    EXPECT_FALSE(Kind<QPushButton>(*frame, "btnProxyTestIE")->isEnabled());
    frame->Speichern();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'Proxy.Art' AND "
                                    "Mitarbeiter = 0")),
              QStringLiteral("-1"));
    // Saving must not touch the set she could not open, so it keeps the kind 1 of the fixture.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Eigenschaft = 'Proxy.Art' AND "
                                    "Mitarbeiter = 1")),
              QStringLiteral("1"));
}

TEST_F(FrameProxyConfTest, TestButtonsCheckTheSetOnScreenAndWriteNoRow) {
    Login(QStringLiteral("Anna"));
    TTestHttpServer proxy;
    // The proxy asks for a login, so the check passes only if the name and password typed below
    // are really sent.
    proxy.ProxyLogin("schule", "pw-test");
    proxy.Antwort(QStringLiteral("/"), 200);
    const auto frame = Frame(true);
    // Taken after loading, so the later comparisons cover just the button clicks and the changes
    // on screen.
    const QString vorher = Konfig();

    Kind<QRadioButton>(*frame, "rbManuell")->click();
    Kind<QLineEdit>(*frame, "edtProxy")->setText(QStringLiteral("127.0.0.1"));
    // The port is known only at run time, when the test server has opened it.
    Kind<QLineEdit>(*frame, "edtPort")->setText(QString::number(proxy.Port()));
    Kind<QLineEdit>(*frame, "edtBenutzername")->setText(QStringLiteral("schule"));
    Kind<QLineEdit>(*frame, "edtPasswort")->setText(QStringLiteral("pw-test"));
    Kind<QPushButton>(*frame, "btnProxyTestManuell")->click();
    // Read straight after the click: the check has finished by the time click() returns.
    EXPECT_EQ(Kind<QLabel>(*frame, "lblTestManuell")->text(), QStringLiteral("OK."));
    ASSERT_FALSE(proxy.Anfragen.isEmpty());
    // A proxy gets the full URL in the request. Only the root of the host is asked for, not the
    // path of the configured link.
    EXPECT_EQ(proxy.Anfragen.last().ziel, "http://updates.verko.invalid/");
    EXPECT_EQ(Konfig(), vorher);
    // The values stay on screen.
    EXPECT_EQ(Kind<QLineEdit>(*frame, "edtProxy")->text(), QStringLiteral("127.0.0.1"));

    // Without a proxy the invented host cannot be reached: the error text is shown.
    Kind<QRadioButton>(*frame, "rbKeinProxy")->click();
    Kind<QPushButton>(*frame, "btnTest")->click();
    EXPECT_FALSE(Kind<QLabel>(*frame, "lblTestKeinProxy")->text().isEmpty());
    EXPECT_NE(Kind<QLabel>(*frame, "lblTestKeinProxy")->text(), QStringLiteral("OK."));
    // The earlier "OK." is gone, so an old result cannot be taken for the outcome of the current
    // kind.
    EXPECT_TRUE(Kind<QLabel>(*frame, "lblTestManuell")->text().isEmpty());
    EXPECT_EQ(Konfig(), vorher);
    // Success and failure are both shown in the labels next to the buttons, never in a message
    // box.
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
