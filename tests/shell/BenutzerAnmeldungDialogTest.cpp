// The program-user login dialog and the password dialog driven offscreen: the password rules, the order of the
// checks, what "Ok" keeps in the options, the tool view.
#include "model/Options.h"
#include "shell/DialogTestSupport.h"
#include "shell/FormBenutzerAnmeldung.h"
#include "shell/FormNewBenutzerPassword.h"
#include "support/UserInput.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The text of the message box that the next exec() shows, which is then closed.
void MerkeMeldung(QString& text) {
    // This must be called before the step that opens the box, because exec() does not return until
    // the box is closed. The string is captured by reference and has to outlive the box. A dialog
    // that is no QMessageBox leaves the text untouched but is still rejected, so the blocked call
    // can go on.
    OnModal([&text](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text = box->text();
        dialog->reject();
    });
}

TEST(BenutzerAnmeldungDialogTest, PasswordRules) {
    // A row gives a password in UTF-8 and the message expected for it. An empty message stands for
    // acceptance, so one field drives both the expected return value and the expected text.
    struct Case {
        const char* password;
        QString meldung; // empty: accepted
    };
    const QString kurz = QStringLiteral("Das Passwort muss mindestens 4 Zeichen lang sein");
    const QString gleich = QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein.");
    // The message box shows the text's CRLF as one line break.
    const QString zeichen = QString::fromUtf8("Das Passwort enthält Zeichen, die nicht gespeichert werden können: %1"
                                              "\nBitte verwenden Sie nur Buchstaben, Ziffern und Sonderzeichen des "
                                              "westeuropäischen Zeichensatzes.");
    // "aaaa" is long enough and fails only for its equal characters, while one different character
    // lets "aaab" pass. The empty password gets the length message. "Kennwört€" passes although
    // the euro sign is not in Latin-1. Refused characters are listed with spaces between them, and
    // one that occurs twice is named once, even where it takes two UTF-16 units in a QString, as
    // in the last row.
    const Case cases[] = {{"aaaa", gleich},
                          {"abc", kurz},
                          {"aaab", QString()},
                          {"", kurz},
                          {"1111111", gleich},
                          {"Kennwört€", QString()},
                          {"hasło12", zeichen.arg(QString::fromUtf8("ł"))},
                          {"пароль", zeichen.arg(QString::fromUtf8("п а р о л ь"))},
                          {"pw\xF0\x9F\x94\x91\xF0\x9F\x94\x91x", zeichen.arg(QString::fromUtf8("\xF0\x9F\x94\x91"))}};
    for (const Case& c : cases) {
        QString meldung;
        // A handler is set only where a refusal is expected. For an accepted password meldung
        // stays empty, which is also what the comparison at the end of the loop expects.
        if (!c.meldung.isEmpty())
            MerkeMeldung(meldung);
        EXPECT_EQ(TFormNewBenutzerPassword::PasswordOK(QString::fromUtf8(c.password)), c.meldung.isEmpty())
            << c.password;
        EXPECT_EQ(meldung, c.meldung) << c.password;
    }
}

// Both entries are too short and also differ. Getting the mismatch text, and not the one about
// four characters, shows which check comes first.
TEST(BenutzerAnmeldungDialogTest, DifferentNewPasswordsAreRefusedBeforeAnyLengthCheck) {
    TFormNewBenutzerPassword form;
    form.SetBenutzerName(QStringLiteral("Admin"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Neues Verko-Passwort für \"Admin\""));
    Child<QLineEdit>(&form, "edtPassword")->setText(QStringLiteral("ab"));
    Child<QLineEdit>(&form, "edtPassConfirm")->setText(QStringLiteral("cd"));
    QString meldung;
    MerkeMeldung(meldung);
    form.show();
    Click(&form, "btnOk");
    // Events still queued after the click are worked off before the checks, so a close that was
    // only posted by then would be noticed by the visibility check.
    QCoreApplication::processEvents();
    EXPECT_EQ(meldung, QStringLiteral("Die eingegebenen Passwörter stimmen nicht überein. Geben Sie Ihr Passwort in "
                                      "beide Textfelder ein."));
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
}

// Each test gets its own options object, read from an empty Verko.ini in a temporary folder. The
// names and passwords that matter are then set by the test itself, so nothing carries over from
// one test to the next.
class AnmeldungDialogTest : public ::testing::Test {
protected:
    // The ASSERT macros return from the enclosing function and so cannot stand in a constructor. A
    // fatal failure in SetUp() also keeps the test body from running with a null options pointer.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("Verko.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        options =
            std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + dir.filePath("Verko.ini")});
        options->Read();
    }
    // Members are destroyed in reverse order, so the options go first, while the folder with their
    // ini file still exists.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
};

TEST_F(AnmeldungDialogTest, AnEmptyPasswordConfirmedByTheWarningIsKeptAndOkCloses) {
    options->SetBenutzerName(QStringLiteral("Admin"));
    options->SetBenutzerPassword(QStringLiteral("alt"));
    // The flag starts with the opposite of the expected result, so the check after the call proves
    // that the dialog has set it. The tests that cancel start with false for the same reason.
    bool cancelled = true;
    // The handler is set up before AcquireLoginInformations, which blocks in the modal dialog. The
    // steps in it run while that call is still waiting.
    OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, "edtPassword"))
            << "a known name focuses the password";
        Child<QLineEdit>(dialog, "edtPassword")->clear();
        Child<QLineEdit>(dialog, "edtUsername")->setText(QStringLiteral("Gast"));
        // The inner handler has to be in place before the click on Ok, since the click is what
        // brings up the warning. Confirming the warning lets the login finish with an empty
        // password.
        OnModal([dialog](QDialog* warning) {
            EXPECT_EQ(warning->windowTitle(), QStringLiteral("Datensicherheit"));
            // The warning belongs to the always-on-top login dialog and stays above it.
            EXPECT_EQ(warning->parentWidget(), dialog);
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(warning->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            Click(warning, "btnOk");
        });
        Click(dialog, "btnOk");
    });
    // The return value is true for Ok and for Cancel alike in these tests; cancelled is what tells
    // them apart. The third argument is false for the full dialog and true for the tool view.
    EXPECT_TRUE(TFormBenutzerAnmeldung::AcquireLoginInformations(nullptr, cancelled, false, *options));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(options->BenutzerName(), QStringLiteral("Gast"));
    EXPECT_EQ(options->BenutzerPassword(), QString());
}

TEST_F(AnmeldungDialogTest, APasswordTheOptionsCannotStoreIsRefusedAndTheDialogStaysOpen) {
    options->SetBenutzerName(QStringLiteral("Admin"));
    options->SetStoreBenutzerPassword(true);
    options->SetBenutzerPassword(QStringLiteral("alt"));
    bool cancelled = false;
    OnModal([](QDialog* dialog) {
        auto* password = Child<QLineEdit>(dialog, "edtPassword");
        password->setText(QString::fromUtf8("hasło"));
        QString meldung;
        MerkeMeldung(meldung);
        Click(dialog, "btnOk");
        QCoreApplication::processEvents();
        // The line break directly after the ł is part of the expected start, so the check also
        // shows that no other character of "hasło" is named.
        EXPECT_TRUE(meldung.startsWith(QString::fromUtf8("Das Passwort enthält Zeichen, die nicht gespeichert werden "
                                                         "können: ł\n")))
            << meldung.toStdString();
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        EXPECT_EQ(dialog->focusWidget(), password);
        // The refusal leaves the dialog open, so the test must close it to let the waiting call
        // return. Cancel also shows that the refused text never replaces the stored "alt".
        Click(dialog, "btnCancel");
    });
    EXPECT_TRUE(TFormBenutzerAnmeldung::AcquireLoginInformations(nullptr, cancelled, false, *options));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(options->BenutzerPassword(), QStringLiteral("alt"));
}

TEST_F(AnmeldungDialogTest, CancelKeepsTheOptionsAndTheToolViewHidesThePreferences) {
    options->SetBenutzerName(QStringLiteral("Admin"));
    bool cancelled = false;
    OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Verko-Tool-Anmeldung")) << "no empty brackets without a school number";
        EXPECT_FALSE(Child<QWidget>(dialog, "edtChangePwd")->isVisible());
        EXPECT_FALSE(Child<QWidget>(dialog, "btnErweitert")->isVisible());
        EXPECT_FALSE(Child<QWidget>(dialog, "cbAutoLogon")->isVisible());
        EXPECT_TRUE(Child<QWidget>(dialog, "lblVerkoTool")->isVisible());
        // A picture is saved only when the variable names a folder; ordinary runs write nothing.
        if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
            dialog->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/anmeldung.png"));
        // A changed name is typed before Cancel so that the last check can tell whether the input
        // leaked into the options: "Admin" must still be there, not "Anders".
        Child<QLineEdit>(dialog, "edtUsername")->setText(QStringLiteral("Anders"));
        Click(dialog, "btnCancel");
    });
    EXPECT_TRUE(TFormBenutzerAnmeldung::AcquireLoginInformations(nullptr, cancelled, true, *options));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(options->BenutzerName(), QStringLiteral("Admin"));
}

TEST_F(AnmeldungDialogTest, TheTypedNameAndPasswordAreKeptByEnter) {
    options->SetBenutzerName(QStringLiteral("Admin"));
    options->SetBenutzerPassword(QStringLiteral("alt"));
    bool cancelled = true;
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("benutzeranmeldung"));
        // The password is typed without choosing a field first. This relies on the dialog focusing
        // the password when a name is already known, which the first test of this fixture checks.
        RetypeIntoFocus(QStringLiteral("neu-42"));
        ClickAndType(Child<QLineEdit>(dialog, "edtUsername"), QStringLiteral("Sekretariat"));
        KeyIntoFocus(Qt::Key_Return);
        // If Enter did not close the dialog, the waiting call would never return. The failure is
        // recorded without stopping, and reject() then ends the dialog so that the run goes on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Enter is not Ok";
            dialog->reject();
        }
    });
    EXPECT_TRUE(TFormBenutzerAnmeldung::AcquireLoginInformations(nullptr, cancelled, false, *options));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(options->BenutzerName(), QStringLiteral("Sekretariat"));
    EXPECT_EQ(options->BenutzerPassword(), QStringLiteral("neu-42"));
}

} // namespace
} // namespace verko::test
