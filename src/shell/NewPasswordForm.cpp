/*
 * Asks for a new password and has it changed on the server. ChangePassword fills in the old
 * password, runs the form and calls ChangeOwnPassword only after mrOk. OkClick keeps the dialog
 * open until both entries agree and PasswordOK accepts them; PasswordOK is static, so another form
 * can apply the same rules without this one.
 */
#include "shell/NewPasswordForm.h"

#include "model/Options.h"
#include "persistence/UserAdministration.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Neues Passwort");

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TNewPasswordForm::TNewPasswordForm(QWidget* owner, IUserInteraction* user) : TModalDialog(owner) {
    setObjectName("NewPasswordForm");
    setWindowTitle(QStringLiteral("Neues Kennwort"));
    if (!user) {
        // The fallback is owned by the form and puts its boxes over it; an interaction passed in
        // stays the caller's and must outlive the form.
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;
    FAltesKennwort = PasswordEdit(this, "edtAltesKennwort");
    FPassword = PasswordEdit(this, "edtPassword");
    FPassConfirm = PasswordEdit(this, "edtPassConfirm");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Altes Kennwort"), FAltesKennwort);
    fields->addRow(QStringLiteral("Neues Kennwort"), FPassword);
    fields->addRow(QStringLiteral("Neues Kennwort bestätigen"), FPassConfirm);

    // Not made by AddResultButton, which would close the dialog before OkClick could check the
    // entries.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    connect(ok, &QPushButton::clicked, this, &TNewPasswordForm::OkClick);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    SetInitialFocus(FPassword);

    QHBoxLayout* buttons = ButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

// Defined here because the header only declares IUserInteraction, and the unique_ptr needs the
// full type to delete it.
TNewPasswordForm::~TNewPasswordForm() = default;

QString TNewPasswordForm::AltesKennwort() const {
    return FAltesKennwort->text();
}

QString TNewPasswordForm::NeuesKennwort() const {
    return FPassword->text();
}

void TNewPasswordForm::SetAltesKennwort(const QString& password) {
    FAltesKennwort->setText(password);
}

bool TNewPasswordForm::PasswordOK(const QString& password, IUserInteraction& user) {
    const QString fehler = TUserAdministration::PasswordFehler(password);
    if (fehler.isEmpty())
        return true;
    user.Warn(kCaption, fehler);
    return false;
}

void TNewPasswordForm::OkClick() {
    // Two empty fields agree and pass this test; PasswordFehler then decides about them.
    if (FPassword->text() != FPassConfirm->text()) {
        FUser->Warn(kCaption, QStringLiteral("Die eingegebenen Kennwörter stimmen nicht überein. Geben Sie Ihr "
                                             "Kennwort in beide Textfelder ein."));
        return;
    }
    if (!PasswordOK(FPassword->text(), *FUser))
        return;
    done(mrOk);
}

bool TNewPasswordForm::ChangePassword(QWidget* owner, TOptions& options, IUserInteraction* user) {
    TNewPasswordForm form(owner, user);
    form.SetAltesKennwort(options.UserPassword());
    if (form.exec() != mrOk)
        return false;
    // The old password goes on as it stands in the field, filled in or retyped. An exception
    // passes through to the caller, with the dialog already closed.
    TUserAdministration::ChangeOwnPassword(options, form.AltesKennwort(), form.NeuesKennwort());
    return true;
}
