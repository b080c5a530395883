#pragma once
// TFormNewBenutzerPassword ("Neues Verko-Passwort"): a program user replaces the password after giving the old one.
// The change is saved at once, without the write right, and becomes the password of the following login. An
// account whose stored password is empty cannot get one here: an empty old password would match it, and whoever
// typed the name could take the account over; such accounts get their password from the administrator.
#include "base/Exception.h"
#include "shell/ModalDialog.h"

class QLineEdit;
class TOptions;

class EBenutzerInvalid : public Exception {
public:
    using Exception::Exception;
};

class EPasswordInvalid : public Exception {
public:
    using Exception::Exception;
};

class TFormNewBenutzerPassword : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormNewBenutzerPassword(QWidget* owner = nullptr);

    // Shows the dialog for the user and, on OK, changes the stored password. True when changed, false when
    // cancelled; a failed change raises Exception with the German reason.
    static bool ChangePassword(QWidget* owner, const QString& userName);
    static bool ChangePassword(QWidget* owner, const QString& userName, TOptions& options);
    // The change itself on the application data's user list: the user found by name without regard to case, the
    // old password compared exactly; the saved user's password also becomes the login's. Raises the plain
    // exceptions with the texts the login dialog shows.
    static void AenderePasswort(const QString& userName, const QString& altesPasswort, const QString& neuesPasswort,
                                TOptions& options);
    // At least 4 characters, not one character repeated; a broken rule is shown (owner `owner`) and gives false.
    static bool PasswordOK(const QString& password, QWidget* owner = nullptr);

    QString BenutzerName() const { return fBenutzername; }
    void SetBenutzerName(const QString& value);
    QString Password() const;
    QString AltesPasswort() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();

    QLineEdit* FAltesKennwort;
    QLineEdit* FPassword;
    QLineEdit* FPassConfirm;
    QString fBenutzername;
    QString FBaseCaption;
};
