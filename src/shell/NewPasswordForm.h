#pragma once
// TNewPasswordForm ("Neues Kennwort"): the configured account changes its own MariaDB password from the database
// login. The old password is filled in from the options; the new one must pass the password rules.
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QLineEdit;
class TOptions;

class TNewPasswordForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` shows the warnings; null: message boxes.
    explicit TNewPasswordForm(QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TNewPasswordForm() override;

    // Shows the dialog; on OK changes the password of the options' account on the server. True when the dialog was
    // confirmed and the change ran; a failure raises Exception with the message the caller shows.
    static bool ChangePassword(QWidget* owner, TOptions& options, IUserInteraction* user = nullptr);

    // The password rules, each failure shown as a warning under "Neues Passwort".
    static bool PasswordOK(const QString& password, IUserInteraction& user);

    QString AltesKennwort() const;
    QString NeuesKennwort() const;
    void SetAltesKennwort(const QString& password);

private:
    void OkClick();

    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QLineEdit* FAltesKennwort;
    QLineEdit* FPassword;
    QLineEdit* FPassConfirm;
};
