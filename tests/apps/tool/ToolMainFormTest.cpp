// The tool's window: the role gates of the start page and the status bar's texts as tables, and the real start
// offscreen against the test server with fixture accounts (database login, program user, start page by role, the
// pages and back, the proxy settings stored, the close).
#include "tool/ToolMainForm.h"
#include "base/TextEncryption.h"
#include "model/Options.h"
#include "persistence/DBControl.h"
#include "shell/DialogTestSupport.h"
#include "shell/FrameProxyConf.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The refusal texts, compared in full, both as results of Verweigerung and as messages of the
// window.
const QString cAnonym =
    QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Daten zu anonymisieren und zu exportieren!");
const QString cAendern = QStringLiteral("Aktueller Benutzer hat keine Rechte zum Ändern der Daten");
const QString cBackup = QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Datensicherung anzulegen!");
const QString cRestore =
    QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Datensicherung einzuspielen und wiederherzustellen!");

TEST(ToolMainFormRegelnTest, TheStartPageFunctionsByRole) {
    using F = TToolMainForm;
    // The index i ties three arrays together: this one, the refusal texts and the flags of a role.
    // A new function needs an entry at the same place in each. The global changes and the proxy
    // share one text.
    const F::TStartFunktion funktionen[] = {F::sfAnonymisierer, F::sfGlobalesAendern, F::sfProxy, F::sfBackup,
                                            F::sfRestore};
    const QString verweigert[] = {cAnonym, cAendern, cAendern, cBackup, cRestore};
    // Per role: which of the five functions it may use.
    const struct {
        int rolle;
        bool erlaubt[5];
    } rollen[] = {
        {0, {false, false, false, false, false}}, {1, {true, true, true, true, true}},
        {2, {true, true, true, true, true}},      {3, {false, true, false, false, false}},
        {4, {false, false, false, false, false}}, {5, {false, true, false, false, false}},
    };
    TOptions options(npVerkoTool);
    for (const auto& rolle : rollen) {
        options.SetRollenID(rolle.rolle);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "role " << rolle.rolle << ", function " << i);
            // An empty string means that the function is allowed; otherwise the result is the text
            // to show.
            EXPECT_EQ(F::Verweigerung(funktionen[i], true, options), rolle.erlaubt[i] ? QString() : verweigert[i]);
            // Without a logged-in user even the roles 1 and 2 are refused, so the role in the
            // options does not count by itself.
            EXPECT_EQ(F::Verweigerung(funktionen[i], false, options), verweigert[i]) << "nobody logged in";
        }
    }
}

TEST(ToolMainFormRegelnTest, TheStatusBarTexts) {
    TOptions options(npVerkoTool);
    options.SetBenutzerName(QStringLiteral("Sekretariat"));
    options.SetDatabaseName(QStringLiteral("verko"));
    // Date values are calculated in days, so 10.0 / 24 is ten o'clock.
    const TDateTime jetzt = TDateTime::EncodeDate(2026, 3, 20) + 10.0 / 24;
    // The backup notice begins at 15 full days: 14 days and 23 hours leave the fourth text empty,
    // 15.0 days give the notice. Parts of a day are cut off, so 40.5 days are shown as 40. A
    // default TDateTime stands for no backup at all, and user id 0 gives an empty list instead of
    // four texts.
    const struct {
        const char* name;
        int benutzerId;
        TDateTime backup;
        QStringList texte;
    } faelle[] = {
        {"nobody logged in", 0, TDateTime(), {}},
        {"no backup yet", 10, TDateTime(), {"Sekretariat", "DB: verko", "Versionen: DB 2.12 / Ber. 0",
                                             "Noch keine Sicherung erstellt."}},
        {"14 days 23 hours", 10, jetzt - (14 + 23.0 / 24), {"Sekretariat", "DB: verko", "Versionen: DB 2.12 / Ber. 0",
                                                             ""}},
        {"15 days", 10, jetzt - 15.0, {"Sekretariat", "DB: verko", "Versionen: DB 2.12 / Ber. 0",
                                       "Letzte Sicherung vor 15 Tagen"}},
        {"the placeholder user", 999, jetzt - 40.5, {"Bitte anmelden!", "DB: verko", "Versionen: DB 2.12 / Ber. 0",
                                                     "Letzte Sicherung vor 40 Tagen"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The name in the options stays "Sekretariat" in all rows, so "Bitte anmelden!" comes from
        // the id 999 alone.
        options.SetBenutzerID(fall.benutzerId);
        EXPECT_EQ(TToolMainForm::StatusleistenTexte(options, fall.backup, jetzt), fall.texte);
    }
}

// The real window with the process's options, as the program's main block uses it.
class ToolMainFormTest : public ::testing::Test {
protected:
    // Options() is shared by the whole process, so values from an earlier case would carry over.
    // The constructor therefore sets again what the cases and the logins change, such as the
    // automatic user logon that one case turns off and the id and role left by the last login.
    ToolMainFormTest() {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetDatabaseIsService(true);
        options.SetAutoLogon(true);
        options.SetBenutzerAutoLogon(true);
        options.SetBenutzerID(-1);
        options.SetRollenID(0);
        db.Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES "
                               "(10, 0, 'Sekretariat', '%1', 3), (11, 0, 'Chefin', '%2', 1)")
                    .arg(EncryptString(QStringLiteral("geheim")), EncryptString(QStringLiteral("chefin1"))));
        db.Exec(QStringLiteral("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')"));
    }
    // The control instance is shared as well and is freed after each case. The body of the
    // destructor runs before the members go, so the test database still exists at that point.
    ~ToolMainFormTest() override { TDBControl::FreeInstance(); }
    // Screenshots of the pages, for looking at while the case runs.
    QTemporaryDir FShots;

    // Logs nobody in: it only puts name and password into the options, where the window finds them
    // when it shows. It has to be called before show().
    static void Anmelden(const char* name, const char* passwort) {
        Options().SetBenutzerName(QString::fromUtf8(name));
        Options().SetBenutzerPassword(QString::fromUtf8(passwort));
    }
    // The page now in front; the cases identify it by its object name, not by its index, so
    // reordered pages do no harm.
    static QWidget* Seite(TToolMainForm& form) { return Child<QStackedWidget>(&form, "pcMain")->currentWidget(); }

    TestDatabase db;
    ScriptedUserInteraction user;
};

// The account has role 3, which may use the global changes but none of the other four functions.
// The case follows it from the start through the refusals to the allowed page and back.
TEST_F(ToolMainFormTest, AnOrdinaryUserStartsTheToolAndReachesTheGlobalChangesOnly) {
    Anmelden("Sekretariat", "geheim");
    TToolMainForm form(Options(), &user);
    // FormCreate logs in to the database; the program user is a separate step that follows with
    // show(). If this fails, there is no window worth testing, hence the ASSERT.
    ASSERT_TRUE(form.FormCreate()) << user.Transcript().toStdString();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko-Tool (Schulnummer: %1)").arg(Options().Schulnummer()));
    EXPECT_FALSE(form.BenutzerActive()) << "the program user logs in when the window shows";
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    EXPECT_EQ(form.BenutzerID(), 10);
    // The fixture set the role to 0, so the 3 was read from the account.
    EXPECT_EQ(Options().RollenID(), 3);
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));
    EXPECT_TRUE(form.statusBar()->isVisible());
    EXPECT_EQ(Child<QLabel>(&form, "sbMainPanel1")->text(), QStringLiteral("Sekretariat"));
    EXPECT_EQ(Child<QLabel>(&form, "sbMainPanel2")->text(), QStringLiteral("DB: ") + db.Name());
    EXPECT_EQ(Child<QLabel>(&form, "sbMainPanel4")->text(), QStringLiteral("Noch keine Sicherung erstellt."));
    form.grab().save(FShots.filePath(QStringLiteral("start.png")));

    // The administrators' functions are refused and change nothing.
    for (const char* button : {"btnAnonymisierer", "btnProxy", "btnBackup", "btnRestoreAuto"})
        Click(&form, button);
    // One message per click, in the order of the clicks. cAendern appears once, for the proxy,
    // since the button for the global changes was not pressed.
    EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList({cAnonym, cAendern, cBackup, cRestore}));
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));

    Click(&form, "btnGlobalesAendern");
    ASSERT_EQ(Seite(form)->objectName(), QStringLiteral("tsGlobalesAendern"));
    auto* tabs = Child<QTabWidget>(&form, "pcGlobalesAendern");
    QStringList titel;
    for (int i = 0; i < tabs->count(); ++i)
        titel << tabs->tabText(i);
    // The ampersands mark the shortcut keys and belong to the text that tabText returns.
    EXPECT_EQ(titel, QStringList({"&Straßennamen", "&Postleitzahlen", "Be&merkungen", "Bankdaten"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Searched below the current tab, not the whole form, so a box of the same name on another tab
    // is not picked up.
    auto* orte = tabs->currentWidget()->findChild<QComboBox*>("lcbOrt");
    ASSERT_TRUE(orte);
    // The single entry is Hannover, the one place the fixture inserts.
    EXPECT_EQ(orte->count(), 1) << "the places were read when the tab showed";
    // Nothing is selected in advance, even with a single place to choose from.
    EXPECT_EQ(orte->currentIndex(), -1);
    form.grab().save(FShots.filePath(QStringLiteral("globales-aendern.png")));
    tabs->setCurrentIndex(1);
    form.grab().save(FShots.filePath(QStringLiteral("plz.png")));
    Click(&form, "btnZurueckGlobalesAendern");
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));

    EXPECT_TRUE(form.close()) << "no local server of the tool's own to stop";
    EXPECT_FALSE(form.TerminateRequested());
}

TEST_F(ToolMainFormTest, AnAdministratorKeepsTheProxySettings) {
    Anmelden("Chefin", "chefin1");
    TToolMainForm form(Options(), &user);
    ASSERT_TRUE(form.FormCreate()) << user.Transcript().toStdString();
    form.show();
    QCoreApplication::processEvents();
    // The rest of the case needs the rights of role 1, so a failed login ends it here.
    ASSERT_EQ(form.BenutzerID(), 11) << user.Transcript().toStdString();

    Click(&form, "btnProxy");
    ASSERT_EQ(Seite(form)->objectName(), QStringLiteral("tsProxyConf")) << user.Transcript().toStdString();
    auto* frame = Child<TframeProxyConf>(&form, "frameProxyConf");
    EXPECT_TRUE(frame->AdminModus());
    EXPECT_TRUE(Child<QRadioButton>(frame, "rbAdministratoren")->isEnabled()) << "the administrators' own set";
    // Button and field are operated by direct calls here. setText would fill even a disabled
    // field, so this case does not show that a user could type there; the last case of the fixture
    // does that with typed input.
    Child<QRadioButton>(frame, "rbManuell")->click();
    Child<QLineEdit>(frame, "edtProxy")->setText(QStringLiteral("proxy.schule.local"));
    verko::test::Screenshot(form, QStringLiteral("proxy"));
    Click(&form, "btnProxySpeichern");
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // Read from the table, not from the frame, to show that the value was really stored. The row
    // has Mitarbeiter = 0 although user 11 is logged in, so the setting is not kept under the user
    // who saved it.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Mitarbeiter = 0 AND "
                                       "Eigenschaft = 'ProxyManuell.ProxyIP'"))
                  .toString(),
              QStringLiteral("proxy.schule.local"));
    Click(&form, "btnZurueckProxyConf");
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));
    // The same button that refused role 3 opens its page for role 1.
    Click(&form, "btnAnonymisierer");
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsAnonymisierer"));
    Click(&form, "btnZurueckAnonymisierer");
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));
}

TEST_F(ToolMainFormTest, ThreeFailedLoginsEndTheTool) {
    Anmelden("Sekretariat", "falsch");
    // Without the automatic logon the user has to be asked, so the dialogs can be counted from the
    // first attempt.
    Options().SetBenutzerAutoLogon(false);
    TToolMainForm form(Options(), &user);
    int dialoge = 0;
    // Stands in for the login dialog and fails each time. The counter shows that the window gives
    // up after the third attempt and does not ask on.
    form.OnBenutzerLogin = [&dialoge] {
        ++dialoge;
        return false;
    };
    // Succeeds despite the wrong user password, because the database login uses its own valid
    // credentials.
    ASSERT_TRUE(form.FormCreate());
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialoge, 3);
    EXPECT_FALSE(form.BenutzerActive());
    // The request to end is already set here, while the window itself is checked after the next
    // round of events, which lets a pending close take effect.
    EXPECT_TRUE(form.TerminateRequested());
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible()) << "the window closed without asking";
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Verko-Tool wird beendet, da die Anmeldung fehlgesschlagen ist.")});
}

// The same path as in the administrator's case, but through the input helpers instead of direct
// calls, so it also depends on the field accepting typed text.
TEST_F(ToolMainFormTest, TheProxyTypedOnThePageTheButtonOpenedIsSavedByTheButton) {
    Anmelden("Chefin", "chefin1");
    TToolMainForm form(Options(), &user);
    ASSERT_TRUE(form.FormCreate()) << user.Transcript().toStdString();
    // Typed keys need a field with the focus, and Qt gives that in the active window, so a plain
    // show() is not enough here.
    ShowActive(form);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.BenutzerID(), 11) << user.Transcript().toStdString();
    SaveShot(form, QStringLiteral("tool-start"));
    ClickButton(Child<QPushButton>(&form, "btnProxy"));
    ASSERT_EQ(Seite(form)->objectName(), QStringLiteral("tsProxyConf")) << user.Transcript().toStdString();
    auto* frame = Child<TframeProxyConf>(&form, "frameProxyConf");
    ClickButton(Child<QRadioButton>(frame, "rbManuell"));
    ClickAndType(Child<QLineEdit>(frame, "edtProxy"), QStringLiteral("proxy.schule.local"));
    SaveShot(form, QStringLiteral("tool-proxy"));
    ClickButton(Child<QPushButton>(&form, "btnProxySpeichern"));
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    // The stored text must equal the typed one in full; a lost or doubled key would show here.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT WertString FROM konfig WHERE Mitarbeiter = 0 AND "
                                       "Eigenschaft = 'ProxyManuell.ProxyIP'"))
                  .toString(),
              QStringLiteral("proxy.schule.local"));
    ClickButton(Child<QPushButton>(&form, "btnZurueckProxyConf"));
    EXPECT_EQ(Seite(form)->objectName(), QStringLiteral("tsStart"));
}

} // namespace
} // namespace verko::test
