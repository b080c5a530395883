// The database login dialog, the new-password dialog and the account dialog, driven offscreen.
#include "DialogTestSupport.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/UserAdministration.h"
#include "shell/LoginForm.h"
#include "shell/NewPasswordForm.h"
#include "shell/NewUserForm.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"
#include "support/WidgetTestScope.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace verko::test {
namespace {

// The options write into a home of their own.
class LoginFormTest : public ::testing::Test {
protected:
    // Points the three variables at the temporary directory before a test writes or rereads
    // options, so nothing lands in the home of whoever runs the tests. SetChanged(false) comes
    // last: Changed() then starts out false whatever the setters before it did, and a later true
    // can only come from the dialog.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // qgetenv() gives an empty array both for an empty variable and for one that is not
            // set, so the difference is kept in a flag of its own.
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, FHome.path().toLocal8Bit());
        }
        options.SetServerName("schulserver");
        options.SetServerPort(3307);
        options.SetDatabaseName("verko");
        options.SetUserName("sekretariat");
        options.SetUserPassword("geheim1");
        options.SetAutoLogon(false);
        options.SetChanged(false);
    }
    // A variable that did not exist before is removed again instead of being left empty, since
    // programs may treat the two differently.
    void TearDown() override {
        for (const TSaved& e : FSaved) {
            if (e.set)
                qputenv(e.name, e.value);
            else
                qunsetenv(e.name);
        }
    }

    struct TSaved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<TSaved> FSaved;
    // Deleted with the fixture object, which happens after TearDown() has turned the environment
    // back to the old paths.
    QTemporaryDir FHome;
    TOptions options{npVerko};
    ScriptedUserInteraction user;
};

// Nothing but the return value and the absence of a modal dialog can be seen here, so a timer
// looks for a dialog while the call runs.
TEST_F(LoginFormTest, WithAutomaticLogonNoDialogIsShown) {
    options.SetAutoLogon(true);
    bool shown = false;
    // If a dialog did open, its event loop would run this timer, and the reject() keeps the test
    // from hanging in it.
    QTimer::singleShot(0, &verko::test::TestScope(), [&shown] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            d->reject();
        }
    });
    EXPECT_TRUE(TLoginForm::AcquireLoginInformations(nullptr, options, &user));
    // Without a dialog no event loop has run yet. The timer must fire here, before the check and
    // before the local variable it refers to goes out of scope.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

// The form is shown without exec(), so the test can go on and look at it between clicks. It
// follows one form from the plain view through the refused and the accepted expert warning to the
// cancel.
TEST_F(LoginFormTest, ShowsTheOptionsAccountWithTheExpertAreaOutOfSight) {
    TLoginForm form(options, nullptr, &user);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MySQL-Anmeldung"));
    EXPECT_EQ(Child<QLineEdit>(&form, "edtUsername")->text(), QStringLiteral("sekretariat"));
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->text(), QStringLiteral("geheim1"));
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->echoMode(), QLineEdit::Password);
    // Asks the form for its own focus child, which is known even when the window is not the active
    // one.
    EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(&form, "edtPassword"));
    EXPECT_TRUE(Child<QLabel>(&form, "lblKeineVerkoKennung")->isVisible());
    EXPECT_FALSE(Child<QLabel>(&form, "lblNichtErreichbar")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(&form, "btnDatenwiederherstellung")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(&form, "leServerName")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(&form, "leServerName")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&form, "leServerName")->text(), QStringLiteral("schulserver"));
    EXPECT_EQ(Child<QSpinBox>(&form, "lieServerPort")->value(), 3307);
    EXPECT_EQ(Child<QSpinBox>(&form, "lieServerPort")->maximum(), 99999);
    // The box is ticked although the options have automatic logon off. The user cannot see it, but
    // its state is what OK stores, as the test with the empty password shows.
    EXPECT_TRUE(Child<QCheckBox>(&form, "cbAutoLogon")->isChecked());
    // isHidden() looks at the box itself, so it tells a box hidden on its own account from one
    // that merely sits in an invisible parent. It has to hold again once the expert area is open.
    EXPECT_TRUE(Child<QCheckBox>(&form, "cbAutoLogon")->isHidden());

    // The expert warning cancelled: nothing opens.
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Experten Optionen"));
        Click(d, "btnCancel");
    });
    // OnModal() has to be called before the click: the warning is modal, and the click does not
    // return until it is closed.
    Click(&form, "btnErweitert");
    EXPECT_FALSE(Child<QLineEdit>(&form, "leServerName")->isVisible());
    OnModal([](QDialog* d) { Click(d, "btnOk"); });
    Click(&form, "btnErweitert");
    EXPECT_FALSE(Child<QPushButton>(&form, "btnErweitert")->isVisible());
    EXPECT_TRUE(Child<QPushButton>(&form, "btnDatenwiederherstellung")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(&form, "leServerName")->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(&form, "leServerName")->isEnabled());
    EXPECT_TRUE(Child<QSpinBox>(&form, "lieServerPort")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(&form, "cbAutoLogon")->isHidden());
    Click(&form, "btnAbbrechen");
    EXPECT_EQ(form.result(), mrCancel);
    // Opening the expert area and cancelling must not count as a change to the options.
    EXPECT_FALSE(options.Changed());
}

// The error is set on the options before the form is built from them. The two labels then swap
// places compared with the normal case: the hint about the unreachable server is shown and the one
// about the account is not.
TEST_F(LoginFormTest, AnUnreachableServerDisablesTheAccount) {
    options.SetSocketError(true);
    TLoginForm form(options, nullptr, &user);
    form.show();
    for (const char* name : {"edtUsername", "edtPassword"})
        EXPECT_FALSE(Child<QLineEdit>(&form, name)->isEnabled()) << name;
    EXPECT_FALSE(Child<QPushButton>(&form, "btnKennwortAendern")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(&form, "lblNichtErreichbar")->isVisible());
    EXPECT_FALSE(Child<QLabel>(&form, "lblKeineVerkoKennung")->isVisible());
    // A disabled field cannot take the focus, so the usual start in the password field must not
    // happen here.
    EXPECT_NE(form.focusWidget(), Child<QLineEdit>(&form, "edtPassword"));
}

// An empty password asks once more; confirmed, it is kept, and the changed values are written.
TEST_F(LoginFormTest, AnEmptyPasswordIsKeptOnlyAfterTheWarning) {
    TLoginForm form(options, nullptr, &user);
    form.show();
    Child<QLineEdit>(&form, "edtUsername")->setText("verwaltung");
    Child<QLineEdit>(&form, "edtPassword")->clear();
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Datensicherheit"));
        Click(d, "btnCancel");
    });
    Click(&form, "btnOk");
    EXPECT_TRUE(form.isVisible());
    // The name typed into the form is still only in its field: nothing is copied to the options
    // before the warning has been accepted, not even values that have nothing to do with the
    // password.
    EXPECT_EQ(options.UserName(), QStringLiteral("sekretariat"));
    OnModal([](QDialog* d) { Click(d, "btnOk"); });
    Click(&form, "btnOk");
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(options.UserName(), QStringLiteral("verwaltung"));
    EXPECT_TRUE(options.UserPassword().isEmpty());
    EXPECT_TRUE(options.AutoLogon()) << "the hidden ticked box switches automatic logon on";
    EXPECT_EQ(options.ServerName(), QStringLiteral("schulserver"));
    // A second options object reads what was written, so this checks the stored values and not
    // just the ones in memory.
    TOptions reread(npVerko);
    reread.Read();
    EXPECT_EQ(reread.UserName(), QStringLiteral("verwaltung"));
    // Both warnings were dialogs of their own, answered through OnModal(), and did not go through
    // the user interaction.
    EXPECT_TRUE(user.Calls().empty());
}

// The stored form of the password holds Windows-1252 only: a password beyond it is refused in the dialog, which
// stays open with nothing stored; one within it (umlauts, the euro sign) is kept.
TEST_F(LoginFormTest, APasswordTheFileCannotHoldIsRefusedWhereItIsEntered) {
    TLoginForm form(options, nullptr, &user);
    form.show();
    auto* password = Child<QLineEdit>(&form, "edtPassword");
    // The four escaped bytes are one character outside the Basic Multilingual Plane, which takes
    // two QChars in a QString. The message below lists it as one, so the check has to go by whole
    // characters; going by QChar would show two broken halves.
    password->setText(QString::fromUtf8("Пароль\xF0\x9F\x94\x91"));
    Click(&form, "btnOk");
    EXPECT_TRUE(form.isVisible());
    // The focus returns to the field that has to be corrected.
    EXPECT_EQ(form.focusWidget(), password);
    EXPECT_EQ(options.UserPassword(), QStringLiteral("geheim1"));
    EXPECT_FALSE(options.Changed());
    ASSERT_EQ(user.Texts(TUserCallKind::Warn).size(), 1);
    EXPECT_EQ(user.Texts(TUserCallKind::Warn).first(),
              QString::fromUtf8("Das Passwort enthält Zeichen, die nicht gespeichert werden können: П а р о л ь "
                                "\xF0\x9F\x94\x91\r\nBitte verwenden Sie nur Buchstaben, Ziffern und Sonderzeichen "
                                "des westeuropäischen Zeichensatzes."));

    // The same form is used again, so a refusal must not keep a later valid entry from being
    // accepted. The euro sign is in Windows-1252 but not in Latin-1, and reading it back shows
    // that the stored form keeps it.
    password->setText(QString::fromUtf8("Kennwört €"));
    Click(&form, "btnOk");
    EXPECT_EQ(form.result(), mrOk);
    TOptions reread(npVerko);
    reread.Read();
    EXPECT_EQ(reread.UserPassword(), QString::fromUtf8("Kennwört €"));
}

// No server answers on port 1: the change fails with the login dialog's message, and the password field stays.
TEST_F(LoginFormTest, AFailedPasswordChangeIsShown) {
    options.SetServerName("127.0.0.1");
    options.SetServerPort(1);
    TLoginForm form(options, nullptr, &user);
    form.show();
    // Runs inside the click below, while the new-password dialog is open. That dialog gets the old
    // password from the login form, so only the new one and its repetition are filled in.
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neues Kennwort"));
        EXPECT_EQ(Child<QLineEdit>(d, "edtAltesKennwort")->text(), QStringLiteral("geheim1"));
        Child<QLineEdit>(d, "edtPassword")->setText("anders2");
        Child<QLineEdit>(d, "edtPassConfirm")->setText("anders2");
        Click(d, "btnOk");
    });
    Click(&form, "btnKennwortAendern");
    ASSERT_EQ(user.Calls().size(), 1u);
    // Only the fixed opening is compared, and whatever follows it is left open. The whole text is
    // printed if the check fails.
    EXPECT_TRUE(user.Calls()[0].text.startsWith("Das Ändern des Kennworts war nicht möglich. Das angegebene alte "
                                                "Passwort ist nicht korrekt. "))
        << user.Calls()[0].text.toStdString();
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->text(), QStringLiteral("geheim1"));
    Click(&form, "btnAbbrechen");
}

TEST(NewPasswordForm, ChecksTheRepetitionAndTheRules) {
    struct Case {
        const char* password;
        const char* confirm;
        const char* warning; // "" accepted
    };
    // Each refused row breaks one rule and keeps clear of the ones above it: "abcde" is repeated
    // correctly but has 5 characters, "xxxxxx" has the 6 needed but only one letter. "abcdeß" also
    // has 6 characters, though 7 bytes in UTF-8, so the length has to be counted after the
    // conversion to QString.
    const Case cases[] = {
        {"abcdef", "abcdeg",
         "Die eingegebenen Kennwörter stimmen nicht überein. Geben Sie Ihr Kennwort in beide Textfelder ein."},
        {"abcde", "abcde", "Das Passwort muss mindestens 6 Zeichen lang sein"},
        {"xxxxxx", "xxxxxx", "Das Passwort darf keine Folge gleicher Zeichen sein."},
        {"abcdeß", "abcdeß", "Das Passwort darf keine Sonderzeichen(äöüÄÖÜß§%) enthalten."},
        {"ab1%cd", "ab1%cd", ""},
    };
    for (const Case& c : cases) {
        // A new script and a new form for each row, so the list of warnings holds those of this
        // row alone.
        ScriptedUserInteraction user;
        TNewPasswordForm form(nullptr, &user);
        form.show();
        Child<QLineEdit>(&form, "edtPassword")->setText(QString::fromUtf8(c.password));
        Child<QLineEdit>(&form, "edtPassConfirm")->setText(QString::fromUtf8(c.confirm));
        Click(&form, "btnOk");
        if (*c.warning) {
            EXPECT_TRUE(form.isVisible()) << c.password;
            EXPECT_EQ(user.Texts(TUserCallKind::Warn), QStringList{QString::fromUtf8(c.warning)}) << c.password;
            ASSERT_FALSE(user.Calls().empty());
            EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Neues Passwort"));
            // A refused form is still open and is closed here before the next row shows its own.
            form.reject();
        } else {
            EXPECT_EQ(form.result(), mrOk) << c.password;
            EXPECT_TRUE(user.Calls().empty()) << c.password;
        }
    }
}

class NewUserFormTest : public ::testing::Test {
protected:
    // The order of the three members matters: the factory is built from the options and the
    // administration from both, and members are constructed in the order they are declared and
    // destroyed in reverse.
    TOptions options{npVerko};
    TAdminConnectionFactory factory{options, nullptr};
    TUserAdministration admin{options, factory};
};

TEST_F(NewUserFormTest, ChecksTheEntriesInOrder) {
    struct Case {
        const char* name;
        const char* host;
        const char* password;
        const char* confirm;
        const char* caption;
        const char* warning;
    };
    // Each row gets past the check that stopped the row before it, which pins the order: name,
    // host, missing password, repetition, password rule. With all four fields empty only the name
    // is asked for, and "neu" with "%" gets as far as the password.
    const Case cases[] = {
        {"", "", "", "", "Benutzername", "Es muss ein Benutzername angegeben werden."},
        {"neu", "", "", "", "Hostname", "Es muss ein Hostname angegeben werden."},
        {"neu", "%", "", "", "Neuer Benutzer",
         "Es muss ein Kennwort angegeben werden. Geben Sie Ihr Kennwort in beide Textfelder ein."},
        {"neu", "%", "abcdef", "abcdeg", "Neuer Benutzer",
         "Die eingegebenen Kennwörter stimmen nicht überein. Geben Sie Ihr Kennwort in beide Textfelder ein."},
        {"neu", "%", "aaaaaa", "aaaaaa", "Neues Passwort", "Das Passwort darf keine Folge gleicher Zeichen sein."},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction user;
        TNewUserForm form(admin, nullptr, &user);
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Neuer MySQL-Benutzer"));
        // Resetting a password makes sense only for an existing account, so the button stays out
        // of sight for a new one.
        EXPECT_FALSE(Child<QPushButton>(&form, "btnPass")->isVisible());
        Child<QLineEdit>(&form, "edtUserName")->setText(c.name);
        Child<QLineEdit>(&form, "edtHostName")->setText(c.host);
        Child<QLineEdit>(&form, "edtPassword")->setText(c.password);
        Child<QLineEdit>(&form, "edtPassConfirm")->setText(c.confirm);
        Click(&form, "btnOk");
        EXPECT_TRUE(form.isVisible()) << c.warning;
        // Exactly one warning for each click: the first failed check ends the examination, even
        // when later entries are wrong too.
        ASSERT_EQ(user.Calls().size(), 1u) << c.warning;
        // The password rule brings the caption "Neues Passwort", the same as in the new-password
        // dialog. A wrong repetition is captioned "Neuer Benutzer" here, unlike there.
        EXPECT_EQ(user.Calls()[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(user.Calls()[0].text, QString::fromUtf8(c.warning));
        form.reject();
    }
}

TEST_F(NewUserFormTest, EditingHidesThePasswordUntilResetAndLocksAProtectedAccount) {
    const TUser root("root", "localhost", true);
    ScriptedUserInteraction user;
    // The answers are used up in the order they are queued: No for the first click on the reset
    // button, Yes for the second.
    user.Answer(TUserAnswer::No).Answer(TUserAnswer::Yes);
    TNewUserForm form(admin, nullptr, &user);
    form.Bearbeiten(root, true);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MySQL-Benutzer bearbeiten"));
    // A placeholder stands in the disabled field, so the form never shows the account's real
    // password. After the reset the field must be empty, or the placeholder could end up as part
    // of the new password.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->text(), QStringLiteral("<Passwort>"));
    EXPECT_FALSE(Child<QLineEdit>(&form, "edtPassword")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&form, "edtUserName")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(&form, "cbAdministrative")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(&form, "cbAdministrative")->isChecked());
    Click(&form, "btnPass");
    EXPECT_FALSE(Child<QLineEdit>(&form, "edtPassword")->isEnabled()) << "No keeps the password";
    Click(&form, "btnPass");
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtPassword")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtPassword")->text().isEmpty());
    // The reset works once. The button is then disabled, and PasswordReset() tells the caller that
    // the password field now holds a new value.
    EXPECT_FALSE(Child<QPushButton>(&form, "btnPass")->isEnabled());
    EXPECT_TRUE(form.PasswordReset());
    Child<QLineEdit>(&form, "edtPassword")->setText("neu123");
    Child<QLineEdit>(&form, "edtPassConfirm")->setText("neu123");
    Click(&form, "btnOk");
    EXPECT_EQ(form.result(), mrOk);
}

// The question hangs on the change of state and not only on a mouse click, as setChecked() is
// enough to raise it. After No the form takes the tick back itself.
TEST_F(NewUserFormTest, TickingAdministrativeAccessAsksFirst) {
    ScriptedUserInteraction user;
    user.Answer(TUserAnswer::No).Answer(TUserAnswer::Yes);
    TNewUserForm form(admin, nullptr, &user);
    form.show();
    auto* box = Child<QCheckBox>(&form, "cbAdministrative");
    box->setChecked(true);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    // Two ticks, two questions: taking the tick back after No must not ask again.
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Warnung"));
    EXPECT_EQ(user.Calls()[0].messageKind, TUserMessageKind::Warning);
    EXPECT_EQ(user.Calls()[0].defaultButton, TUserAnswer::No);
}

TEST_F(LoginFormTest, TheAccountTypedIntoTheFieldsIsStoredByEnter) {
    TLoginForm form(options, nullptr, &user);
    ShowActive(form);
    SaveShot(form, QStringLiteral("mysqlanmeldung"));
    // Unlike the form's own focusWidget(), this one needs the window to be active, hence
    // ShowActive(). The keys below go to whatever has the focus, so the test stops here if that is
    // another widget.
    ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "edtPassword"));
    RetypeIntoFocus(QString::fromUtf8("Kennwört1"));
    ClickAndType(Child<QLineEdit>(&form, "edtUsername"), QStringLiteral("verwaltung"));
    // Pressed while the cursor is in the user name field, so Enter has to work as OK from there
    // and not just from the password field.
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Enter is OK";
    EXPECT_EQ(form.result(), mrOk);
    TOptions reread(npVerko);
    reread.Read();
    EXPECT_EQ(reread.UserName(), QStringLiteral("verwaltung"));
    EXPECT_EQ(reread.UserPassword(), QString::fromUtf8("Kennwört1"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST(NewPasswordForm, TheTypedRepetitionIsCheckedAndEnterTakesTheNewPassword) {
    ScriptedUserInteraction user;
    TNewPasswordForm form(nullptr, &user);
    ShowActive(form);
    SaveShot(form, QStringLiteral("neueskennwort"));
    // Stops here if the focus is elsewhere, because the password is typed without naming a field.
    ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "edtPassword"));
    TypeIntoFocus(QStringLiteral("ab1%cd"));
    ClickAndType(Child<QLineEdit>(&form, "edtPassConfirm"), QStringLiteral("ab1%ce"));
    KeyIntoFocus(Qt::Key_Return);
    ASSERT_TRUE(form.isVisible()) << "a repetition that differs is refused";
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{"Die eingegebenen Kennwörter stimmen nicht überein. Geben Sie Ihr Kennwort in beide "
                          "Textfelder ein."});
    // Only the repetition is typed again, so the refusal must have left the first field with its
    // "ab1%cd".
    ClickAndType(Child<QLineEdit>(&form, "edtPassConfirm"), QStringLiteral("ab1%cd"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.NeuesKennwort(), QStringLiteral("ab1%cd"));
}

TEST_F(NewUserFormTest, TheTypedAccountAndTheClickedBoxAreTakenByTheButton) {
    ScriptedUserInteraction user;
    // Queued before the box is clicked, because the question comes up during the click.
    user.Answer(TUserAnswer::Yes);
    TNewUserForm form(admin, nullptr, &user);
    ShowActive(form);
    SaveShot(form, QStringLiteral("neuerbenutzer"));
    ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&form, "edtUserName"));
    TypeIntoFocus(QStringLiteral("lehrkraft"));
    // In MySQL the host "%" matches any host, so it has to pass as a valid entry.
    ClickAndType(Child<QLineEdit>(&form, "edtHostName"), QStringLiteral("%"));
    ClickAndType(Child<QLineEdit>(&form, "edtPassword"), QStringLiteral("ab1%cd"));
    ClickAndType(Child<QLineEdit>(&form, "edtPassConfirm"), QStringLiteral("ab1%cd"));
    ClickButton(Child<QCheckBox>(&form, "cbAdministrative"));
    EXPECT_TRUE(Child<QCheckBox>(&form, "cbAdministrative")->isChecked()) << "after the question answered Yes";
    ClickButton(Child<QPushButton>(&form, "btnOk"));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.UserName(), QStringLiteral("lehrkraft"));
    EXPECT_EQ(form.HostName(), QStringLiteral("%"));
    EXPECT_EQ(form.Password(), QStringLiteral("ab1%cd"));
    EXPECT_TRUE(form.Administrative());
}

} // namespace
} // namespace verko::test
