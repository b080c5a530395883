/*
 * Exercises the password dialog for archives, the login for an administrative database account and
 * the database status window. The dialogs receive a ScriptedUserInteraction, which collects their
 * messages, so a test can check wording and number without a message box blocking it. Dialogs
 * opened through a static function run modally, and their clicks are registered with OnModal
 * beforehand; the others are shown directly and driven by clicks or keys.
 */
#include "DialogTestSupport.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "shell/AdminLoginForm.h"
#include "shell/DBStatusForm.h"
#include "shell/FormZipPassword.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::ClickAndType;
using verko::test::KeyIntoFocus;
using verko::test::OnModal;
using verko::test::SaveShot;
using verko::test::ScriptedUserInteraction;
using verko::test::ShowActive;
using verko::test::TUserCallKind;

TEST(FormZipPassword, RefusesShortAndRepeatedPasswords) {
    struct Case {
        const char* password;
        const char* warning;
    };
    // PasswordOK returns the warning, or an empty text for an accepted password. "abca" passes
    // although a character occurs twice, since only a password made of one repeated character
    // counts as a sequence. "üüüü" takes two bytes per character in UTF-8, so the comparison has
    // to work on characters and not on bytes.
    const Case cases[] = {
        {"aaaa", "Das Passwort darf keine Folge gleicher Zeichen sein."},
        {"abc", "Das Passwort muss mindestens 4 Zeichen lang sein"},
        {"", "Das Passwort muss mindestens 4 Zeichen lang sein"},
        {"abca", ""},
        {"üüüü", "Das Passwort darf keine Folge gleicher Zeichen sein."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFormZipPassword::PasswordOK(QString::fromUtf8(c.password)).toStdString(), c.warning) << c.password;
}

TEST(FormZipPassword, ZipModeChecksBothFieldsAndOffersNoPassword) {
    ScriptedUserInteraction user;
    TFormZipPassword form(zmZip, "Datensicherung", nullptr, &user);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Passwort für Datensicherung:"));
    form.show();
    // Wide enough for its whole title beside the title bar's buttons.
    EXPECT_GE(form.width(), form.fontMetrics().horizontalAdvance(form.windowTitle()) + 160);
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/zippasswort.png"));
    Child<QLineEdit>(&form, "edtPassword")->setText("abcd");
    // Both entries are long enough and differ only in the last character, so the refusal can come
    // only from comparing the two fields.
    Child<QLineEdit>(&form, "edtPasswordConfirm")->setText("abce");
    Click(&form, "btnOk");
    EXPECT_TRUE(form.isVisible()) << "a mismatch closed the dialog";
    Child<QLineEdit>(&form, "edtPasswordConfirm")->setText("abcd");
    Click(&form, "btnOk");
    EXPECT_EQ(form.result(), mrOk);
    // Exactly one warning after two clicks on OK: the mismatch gave it and the matching pair added
    // none.
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{"Die eingegebenen Passwörter stimmen nicht überein. Geben Sie Ihr Passwort in beide "
                          "Textfelder ein."});
    EXPECT_EQ(user.Calls()[0].caption, form.windowTitle());

    // A previous value shows what each way out does to the caller's variable: "no password"
    // returns 5 and empties it, while cancelling returns 2 and leaves "alt" as it was.
    QString password = "alt";
    OnModal([](QDialog* d) { Click(d, "btnKeinPasswort"); });
    EXPECT_EQ(TFormZipPassword::InputPassword(nullptr, zmZip, "CSV-Export", password), 5);
    EXPECT_TRUE(password.isEmpty());
    password = "alt";
    OnModal([](QDialog* d) { Click(d, "btnAbbrechen"); });
    EXPECT_EQ(TFormZipPassword::InputPassword(nullptr, zmZip, "CSV-Export", password), 2);
    EXPECT_EQ(password, QStringLiteral("alt"));
    // Unzip: one field, any text.
    OnModal([](QDialog* d) {
        EXPECT_FALSE(Child<QLineEdit>(d, "edtPasswordConfirm")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(d, "btnKeinPasswort")->isVisible());
        // A single character would be too short when creating an archive. When unpacking it is
        // accepted, because the password was already fixed with the archive.
        Child<QLineEdit>(d, "edtPassword")->setText("x");
        Click(d, "btnOk");
    });
    EXPECT_EQ(TFormZipPassword::InputPassword(nullptr, zmUnzip, "Datensicherung", password), 1);
    EXPECT_EQ(password, QStringLiteral("x"));
}

// No server answers on port 1: every account lacks the rights, and the dialog says so and stays open.
TEST(AdminLoginForm, AnAccountWithoutRightsIsRefusedAndTheDialogStaysOpen) {
    TOptions options(npVerko);
    options.SetServerName("127.0.0.1");
    options.SetServerPort(1);
    TAdminConnectionFactory factory(options, nullptr);
    ScriptedUserInteraction user;
    TAdminLoginForm form(factory, nullptr, &user);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MySQL: Root-Anmeldung"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // Entered before showing, to prove that the show itself clears the field.
    Child<QLineEdit>(&form, "edtUsername")->setText("vorher");
    form.show();
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtUsername")->text().isEmpty()) << "the fields are emptied on showing";
    EXPECT_EQ(Child<QLineEdit>(&form, "edtPassword")->echoMode(), QLineEdit::Password);
    Child<QLineEdit>(&form, "edtUsername")->setText("root");
    Child<QLineEdit>(&form, "edtPassword")->setText("falsch");
    Click(&form, "btnOk");
    EXPECT_TRUE(form.isVisible());
    // Asserted before Calls()[0] is read, which would be invalid if no message had come.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("administrativer Benutzer"));
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Bitte geben Sie den Benutzernamen und das Passwort eines "
                                                   "administrativen MySQL-Benutzers ein."));
    Click(&form, "btnAbbrechen");
    EXPECT_EQ(form.result(), mrCancel);
}

TEST(AdminLoginForm, TheTypedAccountIsCheckedByEnterAndEscapeCancels) {
    TOptions options(npVerko);
    options.SetServerName("127.0.0.1");
    options.SetServerPort(1);
    TAdminConnectionFactory factory(options, nullptr);
    ScriptedUserInteraction user;
    TAdminLoginForm form(factory, nullptr, &user);
    // The keys below go to whichever widget has the focus, so the window has to be active first.
    ShowActive(form);
    SaveShot(form, QStringLiteral("rootanmeldung"));
    ClickAndType(Child<QLineEdit>(&form, "edtUsername"), QStringLiteral("root"));
    ClickAndType(Child<QLineEdit>(&form, "edtPassword"), QStringLiteral("falsch"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "no server answers: the dialog stays";
    // Adds up errors, warnings and notices, so precisely one message is required while its kind is
    // left open.
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size() + user.Texts(TUserCallKind::Warn).size() +
                  user.Texts(TUserCallKind::Inform).size(),
              1)
        << user.Transcript().toStdString();
    // The refused login must leave the dialog usable: Escape still closes it, with the cancel
    // result.
    KeyIntoFocus(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
}

TEST(DBStatusForm, OneWindowShowsTheLatestText) {
    TDBStatusForm::ShowDBStatus("Datenbank wird gestartet...");
    TDBStatusForm* form = TDBStatusForm::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Verko-Datenbank"));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    TDBStatusForm::ShowDBStatus("Datenbank wird heruntergefahren...");
    // The same pointer as before: a second text reuses the open window instead of creating
    // another.
    EXPECT_EQ(TDBStatusForm::Current(), form);
    EXPECT_EQ(Child<QLabel>(form, "lblStatus")->text(), QStringLiteral("Datenbank wird heruntergefahren..."));
    TDBStatusForm::HideDBStatus();
    // After hiding there is no current window, so the pointer taken above must not be used any
    // more; the label is therefore read before this step.
    EXPECT_EQ(TDBStatusForm::Current(), nullptr);
}

} // namespace
