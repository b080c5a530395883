#pragma once
// TFormErsterAdministrator ("Verko-Administrator einrichten"): asked once on a new database, whose administrator
// account "Admin" has no password yet and whose users therefore cannot log in at all (the login refuses accounts
// without a password). The password entered follows the rules of the password change.
#include "shell/ModalDialog.h"

class QLineEdit;

class TFormErsterAdministrator : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormErsterAdministrator(const QString& benutzerName, QWidget* owner = nullptr);

    // True and the password when the user entered a valid one; false when cancelled.
    static bool PasswortErfragen(QWidget* owner, const QString& benutzerName, QString& passwort);

    QString Password() const;

private:
    void OkClick();

    QLineEdit* FPassword;
    QLineEdit* FPassConfirm;
};
