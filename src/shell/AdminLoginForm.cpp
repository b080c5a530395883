/*
 * Asks for a database account and lets the dialog end with OK only after the connection factory
 * has confirmed its rights. AcquireLoginInformations is the usual way in: it sets the schema, runs
 * the form and copies the account out. OkClick does the check, and a refusal leaves the dialog
 * open for another try. The factory is held by reference and must outlive the form.
 */
#include "shell/AdminLoginForm.h"

#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

TAdminLoginForm::TAdminLoginForm(const TAdminConnectionFactory& factory, QWidget* owner, IUserInteraction* user)
    : TModalDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), FFactory(factory) {
    setObjectName("AdminLoginForm");
    setWindowTitle(QStringLiteral("MySQL: Root-Anmeldung"));
    // FUser is used in either case; FOwnUser only keeps the fallback alive as long as the form. A
    // passed object stays the caller's.
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;

    auto* key = new QLabel(this);
    key->setObjectName("imgKey");
    key->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    FUsername = new QLineEdit(this);
    FUsername->setObjectName("edtUsername");
    FPassword = new QLineEdit(this);
    FPassword->setObjectName("edtPassword");
    FPassword->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Benutzername"), FUsername);
    fields->addRow(QStringLiteral("Passwort"), FPassword);

    QPushButton* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    // Ok has its own handler instead of a fixed result, because the account must be checked before
    // the dialog may close.
    connect(ok, &QPushButton::clicked, this, &TAdminLoginForm::OkClick);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    SetInitialFocus(FUsername);

    auto* top = new QHBoxLayout;
    top->addWidget(key, 0, Qt::AlignTop);
    top->addLayout(fields);
    QHBoxLayout* buttons = ButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// Defined here because the header only declares IUserInteraction, and the unique_ptr needs the
// complete type to delete it.
TAdminLoginForm::~TAdminLoginForm() = default;

QString TAdminLoginForm::UserName() const {
    return FUsername->text();
}

QString TAdminLoginForm::Password() const {
    return FPassword->text();
}

void TAdminLoginForm::showEvent(QShowEvent* event) {
    // Clears on showing, not on closing, so the caller can still read both fields after exec.
    FUsername->clear();
    FPassword->clear();
    TModalDialog::showEvent(event);
}

void TAdminLoginForm::OkClick() {
    // The schema check runs only when the account is no full administrator.
    if (FFactory.CheckAdmin(UserName(), Password()) ||
        FFactory.CheckSubAdmin(UserName(), Password(), FDataBaseSchema)) {
        done(mrOk);
        return;
    }
    FUser->Warn(QStringLiteral("administrativer Benutzer"),
                QStringLiteral("Bitte geben Sie den Benutzernamen und das Passwort eines administrativen "
                               "MySQL-Benutzers ein."));
}

bool TAdminLoginForm::AcquireLoginInformations(QWidget* owner, QString& userName, const QString& schema,
                                               QString& password, const TAdminConnectionFactory& factory) {
    TAdminLoginForm form(factory, owner);
    form.SetDataBaseSchema(schema);
    // On cancel userName and password keep the caller's values.
    if (form.exec() != mrOk)
        return false;
    userName = form.UserName();
    password = form.Password();
    return true;
}
