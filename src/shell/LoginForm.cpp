/*
 * Asks for the MySQL account and, behind an expert warning, for the server settings, and keeps
 * both in TOptions. AcquireLoginInformations is the way in: it skips the dialog when automatic
 * logon is set and otherwise runs it modally. showEvent copies the options into the fields;
 * OkClick copies differing values back, writes them and closes with mrOk, without trying the
 * account itself. Changing the password and restoring a backup also start here and work on the
 * options object, which is why the password change first puts the typed account there.
 */
#include "shell/LoginForm.h"

#include "base/TextEncryption.h"
#include "model/Options.h"
#include "persistence/BackupDatenModul.h"
#include "shell/AdminLoginForm.h"
#include "shell/BackupDialogs.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/NewPasswordForm.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// A label shows the Windows line breaks of the texts as plain ones.
QString LabelText(const QString& text) {
    QString result = text;
    return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(LabelText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TLoginForm::TLoginForm(TOptions& options, QWidget* owner, IUserInteraction* user)
    : TModalDialog(owner, Qt::Tool), FOptions(options) {
    setObjectName("LoginForm");
    setWindowTitle(QStringLiteral("MySQL-Anmeldung"));
    // Without a `user` the dialog makes and owns its message boxes, with itself as their parent; a
    // passed one is kept as a bare pointer and must outlive the dialog.
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;

    auto* key = new QLabel(this);
    key->setObjectName("imgKey");
    key->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    FKeineVerkoKennung =
        BoldLabel(this, "lblKeineVerkoKennung",
                  QStringLiteral("Benutzername und Passwort für\r\nMySQL-Server eingeben!\r\n!!! Bitte "
                                 "keine Verko-Benutzerkennung \r\neingeben!!!"));
    FNichtErreichbar = BoldLabel(this, "lblNichtErreichbar",
                                 QStringLiteral("Benutzername/Passwort deaktiviert,\r\nda Datenbankrechner nicht "
                                                "erreichbar. \r\nBitte Verbindungsdaten anpassen oder \r\nerneut "
                                                "versuchen."));
    // The two notices exclude each other; showEvent picks one by the socket error state.
    FNichtErreichbar->hide();

    FUsername = new QLineEdit(this);
    FUsername->setObjectName("edtUsername");
    FUsername->setToolTip(QStringLiteral("!!! Bitte keine Verko-Benutzerkennung eingeben!!!"));
    FPassword = new QLineEdit(this);
    FPassword->setObjectName("edtPassword");
    FPassword->setEchoMode(QLineEdit::Password);
    FUsernameLabel = new QLabel(QStringLiteral("Benutzername"), this);
    FUsernameLabel->setObjectName("lblUsername");
    FUsernameLabel->setBuddy(FUsername);
    FPasswordLabel = new QLabel(QStringLiteral("Passwort"), this);
    FPasswordLabel->setObjectName("lblPassword");
    FPasswordLabel->setBuddy(FPassword);
    auto* fields = new QFormLayout;
    fields->addRow(FUsernameLabel, FUsername);
    fields->addRow(FPasswordLabel, FPassword);

    // Ok gets a handler of its own instead of a fixed result like Abbrechen, because OkClick may
    // refuse and keep the dialog open.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    connect(ok, &QPushButton::clicked, this, &TLoginForm::OkClick);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    FKennwortAendern = new QPushButton(QStringLiteral("Kennwort ändern..."), this);
    FKennwortAendern->setObjectName("btnKennwortAendern");
    connect(FKennwortAendern, &QPushButton::clicked, this, &TLoginForm::KennwortAendernClick);
    FErweitert = new QPushButton(QStringLiteral("Erweitert >>"), this);
    FErweitert->setObjectName("btnErweitert");
    connect(FErweitert, &QPushButton::clicked, this, &TLoginForm::ErweitertClick);

    // The expert area with the restore button: disabled and out of sight until the expert warning is confirmed.
    FExperte = new QWidget(this);
    FExperte->setObjectName("pnlExperte");
    auto* restore = new QPushButton(QStringLiteral("Datenwiederherstellung starten"), FExperte);
    restore->setObjectName("btnDatenwiederherstellung");
    connect(restore, &QPushButton::clicked, this, &TLoginForm::DatenwiederherstellungClick);
    FServerName = new QLineEdit(FExperte);
    FServerName->setObjectName("leServerName");
    FServerName->setToolTip(
        QStringLiteral("Name des Rechners, auf dem die Datenbank läuft oder \"localhost\" bei lokaler Datenbank"));
    FServerPort = new QSpinBox(FExperte);
    FServerPort->setObjectName("lieServerPort");
    FServerPort->setRange(0, 99999);
    FDatabaseName = new QLineEdit(FExperte);
    FDatabaseName->setObjectName("leDatabaseName");
    FKennwortSpeichern = new QCheckBox(QStringLiteral("Kennwort speichern"), FExperte);
    FKennwortSpeichern->setObjectName("cbKennwortSpeichern");
    FAutoLogon = new QCheckBox(QStringLiteral("automatisches Anmelden"), FExperte);
    FAutoLogon->setObjectName("cbAutoLogon");
    // Hidden in their own right, not just through the area, so showing FExperte later leaves both
    // boxes out of sight.
    FKennwortSpeichern->hide();
    FAutoLogon->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(FServerName), static_cast<QWidget*>(FServerPort), static_cast<QWidget*>(FDatabaseName),
          static_cast<QWidget*>(FKennwortSpeichern), static_cast<QWidget*>(FAutoLogon)})
        w->setEnabled(false);
    auto* expertFields = new QFormLayout;
    expertFields->addRow(QStringLiteral("Datenbankrechner"), FServerName);
    expertFields->addRow(QStringLiteral("Schnittstelle"), FServerPort);
    expertFields->addRow(QStringLiteral("Datenbankname"), FDatabaseName);
    auto* expertLayout = new QVBoxLayout(FExperte);
    expertLayout->setContentsMargins(0, 0, 0, 0);
    expertLayout->addWidget(restore);
    expertLayout->addLayout(expertFields);
    expertLayout->addWidget(FKennwortSpeichern);
    expertLayout->addWidget(FAutoLogon);
    FExperte->hide();

    auto* hints = new QVBoxLayout;
    hints->addWidget(FKeineVerkoKennung);
    hints->addWidget(FNichtErreichbar);
    hints->addLayout(fields);
    auto* top = new QHBoxLayout;
    top->addWidget(key, 0, Qt::AlignTop);
    top->addLayout(hints);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    okRow->addWidget(cancel);
    auto* moreRow = new QHBoxLayout;
    moreRow->addStretch();
    moreRow->addWidget(FKennwortAendern);
    moreRow->addWidget(FErweitert);
    auto* layout = new QVBoxLayout(this);
    // Ties the window size to the layout's hint, so the dialog grows by itself when the expert
    // area appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(okRow);
    layout->addLayout(moreRow);
    layout->addWidget(FExperte);
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::showEvent(QShowEvent* event) {
    // After a socket error the account fields and the password change are locked. Ok stays usable:
    // the locked fields are still filled below and so compare equal to the options in OkClick.
    const bool socketError = FOptions.SocketError();
    for (QWidget* w :
         {static_cast<QWidget*>(FUsername), static_cast<QWidget*>(FPassword), static_cast<QWidget*>(FUsernameLabel),
          static_cast<QWidget*>(FPasswordLabel), static_cast<QWidget*>(FKennwortAendern)})
        w->setEnabled(!socketError);
    FNichtErreichbar->setVisible(socketError);
    FKeineVerkoKennung->setVisible(!socketError);
    FUsername->setText(FOptions.UserName());
    FPassword->setText(FOptions.UserPassword());
    FServerName->setText(FOptions.ServerName());
    FServerPort->setValue(FOptions.ServerPort());
    FDatabaseName->setText(FOptions.DatabaseName());
    // The box stays hidden, so the user cannot clear it: Ok turns automatic logon on in the
    // options, and while it stays on AcquireLoginInformations returns without a dialog.
    FAutoLogon->setChecked(true);
    // A disabled password field could not take the focus, so none is chosen after a socket error.
    SetInitialFocus(socketError ? nullptr : FPassword);
    TModalDialog::showEvent(event);
}

void TLoginForm::ErweitertClick() {
    // Anything but mrOk leaves the area closed. After a confirmation the button disappears, so the
    // area stays open and the warning is not repeated in this dialog.
    if (TZusatzWarnungForm::ZeigeZusatzWarnung(
            QStringLiteral("Experten Optionen"),
            QStringLiteral("Die folgenden Einstellungen legen die Anbindung zur Datenbank fest und bieten Optionen, "
                           "die den Schutz der Daten betreffen. Änderungen sollten daher mit Bedacht erfolgen. ")) !=
        mrOk)
        return;
    FErweitert->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(FServerName), static_cast<QWidget*>(FServerPort), static_cast<QWidget*>(FDatabaseName),
          static_cast<QWidget*>(FKennwortSpeichern), static_cast<QWidget*>(FAutoLogon)})
        w->setEnabled(true);
    FExperte->show();
}

void TLoginForm::OkClick() {
    // Both password tests come before the first setter, so a refusal leaves the options as they
    // were. This warning appears only for an empty password, and the user may overrule it.
    if (FPassword->text().isEmpty() &&
        TZusatzWarnungForm::ZeigeZusatzWarnung(
            QStringLiteral("Datensicherheit"),
            QStringLiteral("Sie haben kein Passwort angegeben. Dies stellt ein potentielles Sicherheitsrisiko dar.")) !=
            mrOk)
        return;
    // An empty message means the password can be stored. Otherwise there is no way past: the
    // dialog stays open with the focus on the field.
    if (const QString fehler = UnstorablePasswordMessage(FPassword->text()); !fehler.isEmpty()) {
        FUser->Warn(windowTitle(), fehler);
        FPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only differing values reach the setters, and Write runs once at the end if there was at
    // least one. Expert fields nobody touched still hold what showEvent loaded.
    bool changed = false;
    if (FUsername->text() != FOptions.UserName()) {
        FOptions.SetUserName(FUsername->text());
        changed = true;
    }
    if (FPassword->text() != FOptions.UserPassword()) {
        FOptions.SetUserPassword(FPassword->text());
        changed = true;
    }
    if (FServerName->text() != FOptions.ServerName()) {
        FOptions.SetServerName(FServerName->text());
        changed = true;
    }
    if (FServerPort->value() != FOptions.ServerPort()) {
        FOptions.SetServerPort(FServerPort->value());
        changed = true;
    }
    if (FAutoLogon->isChecked() != FOptions.AutoLogon()) {
        FOptions.SetAutoLogon(FAutoLogon->isChecked());
        changed = true;
    }
    if (FDatabaseName->text() != FOptions.DatabaseName()) {
        FOptions.SetDatabaseName(FDatabaseName->text());
        changed = true;
    }
    // Written before the dialog closes, so the settings are stored by the time exec returns mrOk
    // to the caller.
    if (changed)
        FOptions.Write();
    done(mrOk);
}

void TLoginForm::KennwortAendernClick() {
    // ChangePassword is given the options, not the fields, so the typed account has to be in them
    // first.
    FOptions.SetUserName(FUsername->text());
    FOptions.SetUserPassword(FPassword->text());
    try {
        if (TNewPasswordForm::ChangePassword(this, FOptions, FUser)) {
            // The field still holds the old password; it is emptied so that the new one gets typed
            // before Ok.
            FPassword->clear();
            FPassword->setFocus(Qt::OtherFocusReason);
        }
    } catch (const Exception& e) {
        FUser->Error(QString(), QStringLiteral("Das Ändern des Kennworts war nicht möglich. ") + e.Message());
    }
}

void TLoginForm::DatenwiederherstellungClick() {
    TBackupDialogs dialogs(this);
    // Factory and prompt need each other: the factory starts without a prompt, the prompt is built
    // on it, and SetPrompt closes the circle before the restore runs. The order of declaration
    // counts too: locals are destroyed in reverse, so `backup` goes before the objects it was
    // given.
    TAdminConnectionFactory admin(FOptions, nullptr);
    TAdminLoginPrompt prompt(admin, this);
    admin.SetPrompt(&prompt);
    // The restore takes its settings from FOptions; server values typed above but not yet
    // confirmed with Ok are not in there.
    TBackupDatenModul backup(FOptions, *FUser, admin, dialogs);
    backup.ExecuteRestore(bdmAuto, true);
}

bool TLoginForm::AcquireLoginInformations(QWidget* owner) {
    return AcquireLoginInformations(owner, Options());
}

bool TLoginForm::AcquireLoginInformations(QWidget* owner, TOptions& options, IUserInteraction* user) {
    // True means that the settings are ready for use, not that a login succeeded. False comes only
    // from a dialog that ended with another result than mrOk.
    if (options.AutoLogon())
        return true;
    TLoginForm form(options, owner, user);
    return form.exec() == mrOk;
}
