#pragma once
// TLoginForm ("MySQL-Anmeldung"): asks for the MariaDB account with which the program works on the school
// database. An expert may change the connection settings after a warning, the account's password may be changed,
// and a restore may be started from here. A confirmed dialog writes what changed into the options (the password
// encrypted there) and, as its hidden automatic-logon box starts ticked, switches automatic logon on.
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TOptions;

class TLoginForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` shows errors; null: message boxes.
    explicit TLoginForm(TOptions& options, QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TLoginForm() override;

    // True at once, without a dialog, while the options' AutoLogon is set; else shows the dialog and returns whether
    // it closed with OK.
    static bool AcquireLoginInformations(QWidget* owner);
    static bool AcquireLoginInformations(QWidget* owner, TOptions& options, IUserInteraction* user = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();
    void ErweitertClick();
    void KennwortAendernClick();
    void DatenwiederherstellungClick();

    TOptions& FOptions;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QLabel* FKeineVerkoKennung;
    QLabel* FNichtErreichbar;
    QLabel* FUsernameLabel;
    QLabel* FPasswordLabel;
    QLineEdit* FUsername;
    QLineEdit* FPassword;
    QPushButton* FKennwortAendern;
    QPushButton* FErweitert;
    QWidget* FExperte;
    QLineEdit* FServerName;
    QSpinBox* FServerPort;
    QLineEdit* FDatabaseName;
    QCheckBox* FKennwortSpeichern;
    QCheckBox* FAutoLogon;
};
