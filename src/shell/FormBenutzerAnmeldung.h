#pragma once
// TFormBenutzerAnmeldung ("Verko-Anmeldung"): collects the program user's name and password and the login
// preferences and keeps them in the options; it does not check the password (the main window's login loop does).
// The tool view asks for a user with administrator rights and offers neither the password change nor the
// preferences.
#include "shell/ModalDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TOptions;

class TFormBenutzerAnmeldung : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormBenutzerAnmeldung(QWidget* owner = nullptr);
    TFormBenutzerAnmeldung(QWidget* owner, TOptions& options);

    // Shows the dialog modally; `cancelled` is true when it ended with Cancel (also by its border). Always true.
    static bool AcquireLoginInformations(QWidget* owner, bool& cancelled, bool toolView);
    static bool AcquireLoginInformations(QWidget* owner, bool& cancelled, bool toolView, TOptions& options);

    void SetVerkoToolView();
    // Appends the school number to the caption.
    void ShowSchulnummer();
    bool AdminNotwendig() const { return fbAdminNotwenig; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void OkClick();
    void ChangePwdClick();
    void ErweitertClick();

    TOptions& FOptions;
    QLineEdit* FUsername = nullptr;
    QLineEdit* FPassword = nullptr;
    QPushButton* FChangePwd = nullptr;
    QPushButton* FErweitert = nullptr;
    QWidget* FErweitertPanel = nullptr;
    QCheckBox* FStorePassword = nullptr;
    QCheckBox* FAutoLogon = nullptr;
    QLabel* FVerkoTool = nullptr;
    bool fbAdminNotwenig = false;
    bool FShown = false;
};
