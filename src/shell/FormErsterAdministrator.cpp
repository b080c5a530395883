/*
 * Asks for the first password of a given account, entered twice, and hands it back without storing
 * it. PasswortErfragen runs the dialog modally. OkClick closes it with mrOk after both entries
 * match and TFormNewBenutzerPassword::PasswordOK accepts them, so a true result comes with a
 * checked password. Saving it to the account is left to the caller.
 */
#include "shell/FormErsterAdministrator.h"

#include "shell/FormNewBenutzerPassword.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormErsterAdministrator::TFormErsterAdministrator(const QString& benutzerName, QWidget* owner)
    : TModalDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("FormErsterAdministrator");
    setWindowTitle(QStringLiteral("Verko-Administrator einrichten"));
    auto* text = new QLabel(
        QStringLiteral("In dieser Datenbank hat noch kein Verko-Benutzer ein Passwort, so dass sich niemand anmelden "
                       "kann.\r\nBitte vergeben Sie jetzt das Passwort des Verko-Administrators \"%1\".\r\nMit "
                       "diesem Benutzer legen Sie danach die weiteren Verko-Benutzer an.")
            .arg(benutzerName),
        this);
    text->setObjectName("lblText");
    text->setWordWrap(true);
    FPassword = new QLineEdit(this);
    FPassword->setObjectName("edtPassword");
    FPassword->setEchoMode(QLineEdit::Password);
    FPassConfirm = new QLineEdit(this);
    FPassConfirm->setObjectName("edtPassConfirm");
    FPassConfirm->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Neues Passwort"), FPassword);
    form->addRow(QStringLiteral("Neues Passwort bestätigen"), FPassConfirm);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    // A click does not close the dialog by itself; OkClick decides whether done(mrOk) is reached.
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnCancel"), mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    QHBoxLayout* buttons = ButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addLayout(buttons);
    SetInitialFocus(FPassword);
}

QString TFormErsterAdministrator::Password() const {
    return FPassword->text();
}

void TFormErsterAdministrator::OkClick() {
    // The comparison is exact, so "Geheim1" and "geheim1" do not match. Once it has passed, the
    // rule check below needs to look at one field only.
    if (FPassword->text() != FPassConfirm->text()) {
        TMessageBoxUserInteraction(this).Warn(QStringLiteral("Neues Passwort"),
                                              QStringLiteral("Die eingegebenen Passwörter stimmen nicht überein. "
                                                             "Geben Sie Ihr Passwort in beide Textfelder ein."));
        return;
    }
    // PasswordOK shows its own warning on top of this dialog, so a plain return is enough: the
    // form stays open with both entries in place.
    if (!TFormNewBenutzerPassword::PasswordOK(FPassConfirm->text(), this))
        return;
    done(mrOk);
}

bool TFormErsterAdministrator::PasswortErfragen(QWidget* owner, const QString& benutzerName, QString& passwort) {
    TFormErsterAdministrator form(benutzerName, owner);
    if (form.exec() != mrOk)
        return false;
    // This is the one place that assigns `passwort`; after a cancel it keeps the value the caller
    // gave it.
    passwort = form.Password();
    return true;
}
