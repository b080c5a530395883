/*
 * Runs the login dialog: it fills the fields from a TOptions object, lets the user edit them and
 * writes the differences back when Ok is accepted. AcquireLoginInformations builds the form on the
 * stack, switches it to the tool view if asked and runs it modally. The stored values are loaded
 * by the first showEvent, so the view has to be chosen before that. OkClick does the checks and
 * saves before it closes with mrOk, while Abbrechen closes without saving. The password change
 * runs in a dialog of its own that works on the same options object.
 */
#include "shell/FormBenutzerAnmeldung.h"

#include "base/Exception.h"
#include "base/TextEncryption.h"
#include "model/Options.h"
#include "shell/FormNewBenutzerPassword.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

TFormBenutzerAnmeldung::TFormBenutzerAnmeldung(QWidget* owner) : TFormBenutzerAnmeldung(owner, Options()) {}

// FOptions is a reference, so the options object passed in must outlive the dialog. The
// constructor without options delegates here with the result of Options().
TFormBenutzerAnmeldung::TFormBenutzerAnmeldung(QWidget* owner, TOptions& options)
    : TModalDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowStaysOnTopHint),
      FOptions(options) {
    Build();
}

void TFormBenutzerAnmeldung::Build() {
    setObjectName("FormBenutzerAnmeldung");
    setWindowTitle(QStringLiteral("Verko-Anmeldung"));
    setProperty("HelpContext", 3);

    auto* key = new QLabel(this);
    key->setObjectName("imgKey");
    key->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    FUsername = new QLineEdit(this);
    FUsername->setObjectName("edtUsername");
    FPassword = new QLineEdit(this);
    FPassword->setObjectName("edtPassword");
    FPassword->setEchoMode(QLineEdit::Password);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    // Ok is wired by hand and not through AddResultButton, because OkClick must be able to keep
    // the dialog open when a check fails.
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnCancel"), mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    FChangePwd = new QPushButton(QStringLiteral("Passwort ändern..."), this);
    FChangePwd->setObjectName("edtChangePwd");
    connect(FChangePwd, &QPushButton::clicked, this, [this] { ChangePwdClick(); });
    FErweitert = new QPushButton(QStringLiteral("Erweitert >>"), this);
    FErweitert->setObjectName("btnErweitert");
    connect(FErweitert, &QPushButton::clicked, this, [this] { ErweitertClick(); });
    FVerkoTool = new QLabel(QStringLiteral("!!Verko-Benutzer mit Admin-Rechten \r\nnotwendig!!"), this);
    FVerkoTool->setObjectName("lblVerkoTool");
    QFont bold = FVerkoTool->font();
    bold.setBold(true);
    FVerkoTool->setFont(bold);
    FVerkoTool->hide();

    // Both check boxes sit in one panel, so a single show() in ErweitertClick reveals them
    // together.
    FErweitertPanel = new QWidget(this);
    FErweitertPanel->setObjectName("pnlErweitert");
    FStorePassword = new QCheckBox(QStringLiteral("Passwort speichern"), FErweitertPanel);
    FStorePassword->setObjectName("cbStorePassword");
    FStorePassword->setToolTip(QStringLiteral("Legt fest, ob das Programm sich das Kennwort merken soll. Das "
                                              "Speichern von Kennwörtern ist mit Sicherheitsrisiken verbunden."));
    FAutoLogon = new QCheckBox(QStringLiteral("automatisches Anmelden"), FErweitertPanel);
    FAutoLogon->setObjectName("cbAutoLogon");
    FAutoLogon->setToolTip(QStringLiteral("Legt fest, ob das Programm den Benutzer beim Start automatisch anmelden "
                                          "soll. Dies Option ist nur sinnvoll in Verbindung mit gespeicherten "
                                          "Kennwörtern."));
    auto* panelLayout = new QVBoxLayout(FErweitertPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(FStorePassword);
    panelLayout->addWidget(FAutoLogon);
    // The preferences lie out of sight until "Erweitert >>" is pressed.
    FErweitertPanel->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(key, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Verko-Benutzername"), this), 0, 1);
    grid->addWidget(FUsername, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Passwort"), this), 1, 1);
    grid->addWidget(FPassword, 1, 2);
    grid->addWidget(ok, 0, 3);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(FChangePwd, 2, 1);
    // The notice starts in the same grid cell as the password button. That works because
    // SetVerkoToolView hides the button when it shows the notice, so the two are not visible
    // together.
    grid->addWidget(FVerkoTool, 2, 1, 1, 2);
    grid->addWidget(FErweitert, 2, 3);
    grid->addWidget(FErweitertPanel, 3, 1, 1, 3);
    // Ties the window to the layout's size hint: it grows by itself when ErweitertClick shows the
    // panel, and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormBenutzerAnmeldung::showEvent(QShowEvent* event) {
    // A window can get more than one show event. The flag limits loading to the first, as a repeat
    // would overwrite what the user has typed and append the school number to the title again.
    if (!FShown) {
        FShown = true;
        ShowSchulnummer();
        FUsername->setText(FOptions.BenutzerName());
        FStorePassword->setChecked(FOptions.StoreBenutzerPassword());
        FPassword->setText(FOptions.BenutzerPassword());
        FAutoLogon->setChecked(FOptions.BenutzerAutoLogon());
        // An empty name puts the cursor in the name field, a known one in the password field.
        // Selecting the text lets the user type straight over a preloaded password.
        QLineEdit* focus = FUsername->text().isEmpty() ? FUsername : FPassword;
        SetInitialFocus(focus);
        focus->selectAll();
    }
    TModalDialog::showEvent(event);
    // rect().center() is in the window's own coordinates, so subtracting it yields the top left
    // corner: a screen centre of (960, 520) and a window centre of (200, 80) give (760, 440).
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormBenutzerAnmeldung::ShowSchulnummer() {
    // Without a school number the title stays as it is, not "Verko-Anmeldung ()".
    if (FOptions.Schulnummer().trimmed().isEmpty())
        return;
    // The suffix goes onto whatever title is set: "Verko-Anmeldung" with 12345 becomes
    // "Verko-Anmeldung (12345)". A second call would add a second suffix.
    setWindowTitle(QStringLiteral("%1 (%2)").arg(windowTitle(), FOptions.Schulnummer()));
}

// Has to run before the dialog is shown: it replaces the whole title and would drop a school
// number that ShowSchulnummer has already appended.
void TFormBenutzerAnmeldung::SetVerkoToolView() {
    FChangePwd->hide();
    FErweitert->hide();
    FVerkoTool->show();
    fbAdminNotwenig = true;
    setWindowTitle(QStringLiteral("Verko-Tool-Anmeldung"));
}

// Works in one direction: the button hides itself, and the panel then stays open as long as the
// dialog lives.
void TFormBenutzerAnmeldung::ErweitertClick() {
    FErweitert->hide();
    FErweitertPanel->show();
}

void TFormBenutzerAnmeldung::OkClick() {
    // An empty password is accepted once the user confirms the warning. Any answer other than mrOk
    // goes back to the open dialog with nothing saved.
    if (FPassword->text().isEmpty() &&
        TZusatzWarnungForm::ZeigeZusatzWarnung(QStringLiteral("Datensicherheit"),
                                               QStringLiteral("Sie haben kein Passwort angegeben. Dies stellt ein "
                                                              "potentielles Sicherheitsrisiko dar.")) != mrOk)
        return;
    // Comes before the first setter, so a password that cannot be stored leaves the options
    // untouched and puts the cursor back into the field.
    if (const QString fehler = UnstorablePasswordMessage(FPassword->text()); !fehler.isEmpty()) {
        TMessageBoxUserInteraction(this).Warn(windowTitle(), fehler);
        FPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (FOptions.BenutzerName() != FUsername->text())
        FOptions.SetBenutzerName(FUsername->text());
    // In the tool view the check boxes are out of reach but still hold the values loaded by
    // showEvent, so these comparisons find no difference and the preferences stay as they were.
    if (FOptions.StoreBenutzerPassword() != FStorePassword->isChecked())
        FOptions.SetStoreBenutzerPassword(FStorePassword->isChecked());
    if (FOptions.BenutzerPassword() != FPassword->text())
        FOptions.SetBenutzerPassword(FPassword->text());
    if (FOptions.BenutzerAutoLogon() != FAutoLogon->isChecked())
        FOptions.SetBenutzerAutoLogon(FAutoLogon->isChecked());
    // Saving precedes done(), so the options are already written when exec() returns to the
    // caller.
    if (FOptions.Changed())
        FOptions.Write();
    done(mrOk);
}

void TFormBenutzerAnmeldung::ChangePwdClick() {
    // Qt does not support exceptions that leave a slot, so a failed change has to end here as a
    // message box.
    try {
        if (TFormNewBenutzerPassword::ChangePassword(this, FUsername->text(), FOptions)) {
            // What the field holds dates from before the change, so it is emptied and the user
            // enters the new password to log in.
            FPassword->clear();
            FPassword->setFocus();
        }
    } catch (const std::exception& e) {
        TMessageBoxUserInteraction(this).Error(
            QString(), QStringLiteral("Das Ändern des Passworts war nicht möglich. ") + ExceptionText(e));
    }
}

bool TFormBenutzerAnmeldung::AcquireLoginInformations(QWidget* owner, bool& cancelled, bool toolView) {
    return AcquireLoginInformations(owner, cancelled, toolView, Options());
}

bool TFormBenutzerAnmeldung::AcquireLoginInformations(QWidget* owner, bool& cancelled, bool toolView,
                                                      TOptions& options) {
    TFormBenutzerAnmeldung form(owner, options);
    if (toolView)
        form.SetVerkoToolView();
    // Whatever ends the dialog without "Ok" (also an application that is quitting) is a cancel.
    cancelled = form.exec() != mrOk;
    return true;
}
