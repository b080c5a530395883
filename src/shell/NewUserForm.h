#pragma once
// TNewUserForm ("Neuer MySQL-Benutzer", or "MySQL-Benutzer bearbeiten" for a listed account): name, host, password
// and administrative access of a MariaDB account. OK checks the entries in a fixed order and refuses an account
// that the list window already holds under that name at that host or at "%".
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QCheckBox;
class QLineEdit;
class TUser;
class TUserAdministration;

class TNewUserForm : public TModalDialog {
    Q_OBJECT

public:
    // `link`: the list of the window the dialog belongs to. `user` asks and warns; null: message boxes.
    explicit TNewUserForm(const TUserAdministration& link, QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TNewUserForm() override;

    // Turns the dialog into the editor of `user`: passwords hidden behind a placeholder until reset; name, host and
    // flag locked for a protected account.
    void Bearbeiten(const TUser& user, bool geschuetzt);

    QString UserName() const;
    QString HostName() const;
    QString Password() const;
    bool Administrative() const;
    bool PasswordReset() const { return FPasswordReset; }

private:
    void OkClick();
    void PassClick();
    void AdministrativeToggled(bool checked);

    const TUserAdministration& FLink;
    const TUser* FEdited = nullptr;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QLineEdit* FUserName;
    QLineEdit* FHostName;
    QLineEdit* FPassword;
    QLineEdit* FPassConfirm;
    QCheckBox* FAdministrative;
    QPushButton* FPass;
    bool FPasswordReset = false;
};
