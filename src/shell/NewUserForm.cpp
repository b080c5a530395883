/*
 * Collects name, host, password and administrative flag for a new database account, or for an
 * existing one after Bearbeiten. The form itself changes nothing on the server: OkClick checks the
 * entries and ends with mrOk, and the accessors then give the caller what was entered. PassClick
 * and AdministrativeToggled ask before a step with serious effects and go ahead only on Yes.
 */
#include "shell/NewUserForm.h"

#include "persistence/UserAdministration.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/NewPasswordForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Stands in the disabled password fields while an account is edited without a reset; Password then
// returns this text and not a password.
const QString kPlatzhalter = QStringLiteral("<Passwort>");
const QString kNeuerBenutzer = QStringLiteral("Neuer Benutzer");

QLineEdit* Edit(QWidget* parent, const char* name, bool password) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TNewUserForm::TNewUserForm(const TUserAdministration& link, QWidget* owner, IUserInteraction* user)
    : TModalDialog(owner), FLink(link) {
    setObjectName("NewUserForm");
    setWindowTitle(QStringLiteral("Neuer MySQL-Benutzer"));
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;
    FUserName = Edit(this, "edtUserName", false);
    FHostName = Edit(this, "edtHostName", false);
    FPassword = Edit(this, "edtPassword", true);
    FPassConfirm = Edit(this, "edtPassConfirm", true);
    FAdministrative = new QCheckBox(QStringLiteral("Administrativer Zugriff"), this);
    FAdministrative->setObjectName("cbAdministrative");
    connect(FAdministrative, &QCheckBox::toggled, this, &TNewUserForm::AdministrativeToggled);
    FPass = new QPushButton(QStringLiteral("Kennwort zurücksetzen"), this);
    FPass->setObjectName("btnPass");
    // Only Bearbeiten shows and enables this button: a new account has no password to reset.
    FPass->hide();
    FPass->setEnabled(false);
    connect(FPass, &QPushButton::clicked, this, &TNewUserForm::PassClick);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Benutzername"), FUserName);
    fields->addRow(QStringLiteral("Rechnername"), FHostName);
    fields->addRow(QStringLiteral("Kennwort"), FPassword);
    fields->addRow(QStringLiteral("Kennwort wiederholen"), FPassConfirm);
    fields->addRow(QString(), FPass);
    fields->addRow(QString(), FAdministrative);

    // A plain button, because OkClick ends the dialog itself once its checks have passed.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    connect(ok, &QPushButton::clicked, this, &TNewUserForm::OkClick);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    SetInitialFocus(FUserName);
    QHBoxLayout* buttons = ButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

TNewUserForm::~TNewUserForm() = default;

void TNewUserForm::Bearbeiten(const TUser& user, bool geschuetzt) {
    // The address is kept, not a copy, so `user` must live until the dialog is done; OkClick
    // passes it to the search for an existing account.
    FEdited = &user;
    setWindowTitle(QStringLiteral("MySQL-Benutzer bearbeiten"));
    FUserName->setText(user.UserName());
    FHostName->setText(user.HostName());
    // Both fields get the same text, so OkClick's tests for empty and differing entries pass when
    // the password is left alone. PasswordOK is run on this text as well.
    for (QLineEdit* edit : {FPassword, FPassConfirm}) {
        edit->setText(kPlatzhalter);
        edit->setEnabled(false);
    }
    FPass->show();
    FPass->setEnabled(true);
    {
        // Setting the stored flag is no user's ticking and asks nothing.
        const QSignalBlocker block(FAdministrative);
        FAdministrative->setChecked(user.Super());
    }
    // `geschuetzt` locks name, host and administrative flag; the password can still be reset.
    FUserName->setEnabled(!geschuetzt);
    FHostName->setEnabled(!geschuetzt);
    FAdministrative->setEnabled(!geschuetzt);
}

QString TNewUserForm::UserName() const {
    return FUserName->text();
}

QString TNewUserForm::HostName() const {
    return FHostName->text();
}

QString TNewUserForm::Password() const {
    return FPassword->text();
}

bool TNewUserForm::Administrative() const {
    return FAdministrative->isChecked();
}

// The first failed check warns and returns, so the user sees one message at a time and the entries
// stay in the open dialog. The search for an existing account comes last, when name and host are
// known to be filled.
void TNewUserForm::OkClick() {
    if (FUserName->text().isEmpty()) {
        FUser->Warn(QStringLiteral("Benutzername"), QStringLiteral("Es muss ein Benutzername angegeben werden."));
        return;
    }
    if (FHostName->text().isEmpty()) {
        FUser->Warn(QStringLiteral("Hostname"), QStringLiteral("Es muss ein Hostname angegeben werden."));
        return;
    }
    if (FPassword->text().isEmpty()) {
        FUser->Warn(kNeuerBenutzer, QStringLiteral("Es muss ein Kennwort angegeben werden. Geben Sie Ihr Kennwort in "
                                                   "beide Textfelder ein."));
        return;
    }
    if (FPassword->text() != FPassConfirm->text()) {
        FUser->Warn(kNeuerBenutzer, QStringLiteral("Die eingegebenen Kennwörter stimmen nicht überein. Geben Sie Ihr "
                                                   "Kennwort in beide Textfelder ein."));
        return;
    }
    if (!TNewPasswordForm::PasswordOK(FPassword->text(), *FUser))
        return;
    // The warning names the account found and the typed pair, such as anna@localhost. One arg call
    // fills in all three values, so a %3 typed into a name is not replaced in turn.
    if (const TUser* existing = FLink.FindeVorhandenen(FUserName->text(), FHostName->text(), FEdited)) {
        FUser->Warn(QStringLiteral("Benutzer existiert bereits"),
                    QStringLiteral("Ein Benutzer \"%1\" existiert bereits. Die Kombination \"%2@%3\" kann daher nicht "
                                   "verwendet werden.")
                        .arg(existing->Account(), FUserName->text(), FHostName->text()));
        return;
    }
    done(mrOk);
}

// No is preselected, and anything but Yes leaves the form as it was. After Yes both fields are
// empty, so OkClick refuses until a new password has been typed twice.
void TNewUserForm::PassClick() {
    if (FUser->Ask(QStringLiteral("Warnung"),
                   QStringLiteral("Das Zurücksetzen erlaubt die Eingabe eines neuen Kennwortes. Das bestehende "
                                  "Kennwort geht dabei verloren. \r\nMöchten Sie das Kennwort wirklich zurücksetzen?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) != TUserAnswer::Yes)
        return;
    for (QLineEdit* edit : {FPassword, FPassConfirm}) {
        edit->setEnabled(true);
        edit->clear();
    }
    // Records that the fields no longer hold the placeholder; the button is disabled because
    // nothing is left to reset.
    FPasswordReset = true;
    FPass->setEnabled(false);
    FPassword->setFocus(Qt::OtherFocusReason);
}

void TNewUserForm::AdministrativeToggled(bool checked) {
    // Only ticking the box in a visible form asks: unticking needs no consent, and a flag set
    // before the form is shown raises no question.
    if (!checked || !isVisible())
        return;
    if (FUser->Ask(QStringLiteral("Warnung"),
                   QStringLiteral("Ein Benutzer, für den \"Administrativer Zugriff\" eingerichtet wird, erhält alle "
                                  "Rechte auf dem Datenbankserver.\r\nDies ist für die Datenwiederherstellung, das "
                                  "Anhalten des Servers und die Benutzerverwaltung notwendig.\r\nJedoch können damit "
                                  "auch der gesamte Server gelöscht und alle Daten vernichtet werden.\r\n\r\nWollen "
                                  "Sie wirklich \"Administrativer Zugriff\" aktivieren?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                   TUserMessageKind::Warning) != TUserAnswer::Yes) {
        // Takes the tick back without sending toggled a second time; the box still repaints.
        const QSignalBlocker block(FAdministrative);
        FAdministrative->setChecked(false);
    }
}
