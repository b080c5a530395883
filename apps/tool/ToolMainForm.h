#pragma once
// TToolMainForm ("Verko-Tool"): the maintenance tool's window. Its start page offers the tool's functions by the
// logged-in program user's role (administrators: roles 1 and 2; ordinary users: roles 1, 2, 3 and 5); the pages
// behind it are switched by code only and lead back to the start page. Creating it connects to the database
// (FormCreate), showing it logs the program user in; either failure ends the program.
#include "base/DateTime.h"
#include "tool/ToolBenutzerAnmeldung.h"

#include <QtWidgets/QMainWindow>
#include <memory>

class IUserInteraction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TAdminLoginPrompt;
class TAnonymisiererSicherung;
class TBackupDatenModul;
class TBackupDialogs;
class TFormatierterButton;
class TOptions;
class TProgressDialog;
class TToolDatenModul;
class TUpdaterModul;
class TframeProxyConf;

class TToolMainForm : public QMainWindow, private IToolAnmeldungHost {
    Q_OBJECT

public:
    // `user` null: message boxes.
    explicit TToolMainForm(TOptions& options, IUserInteraction* user = nullptr);
    ~TToolMainForm() override;

    // The backup and tool modules, the database login with the version check, the caption with the school number.
    // False when the program is to end (the message was shown).
    bool FormCreate();
    void SetBenutzerActive(bool value, bool ohneDialog);
    void AktualisiereStatusleiste();

    // The start page's functions that need a logged-in user of some role.
    enum TStartFunktion { sfAnonymisierer, sfGlobalesAendern, sfProxy, sfBackup, sfRestore };
    // The refusal a function shows, empty when the user may use it.
    static QString Verweigerung(TStartFunktion funktion, bool benutzerActive, const TOptions& options);
    // The texts of the status bar's four panels; none when the bar is hidden (nobody logged in: user id 0).
    static QStringList StatusleistenTexte(const TOptions& options, TDateTime letztesBackup, TDateTime jetzt);

    bool BenutzerActive() const { return FAnmeldung.BenutzerActive(); }
    int BenutzerID() const { return FAnmeldung.BenutzerID(); }
    bool TerminateRequested() const { return FTerminateRequested; }

    TToolDatenModul& ToolDatenModul() { return *FDaten; }
    TBackupDatenModul& BackupDatenModul() { return *FBackup; }
    // The program's one progress window, created after the main window.
    void SetProgressDialog(TProgressDialog* dialog) { FProgress = dialog; }
    TProgressDialog* ProgressDialog() const { return FProgress; }

    // The program-user login dialog in its tool view; true when cancelled. Tests replace it.
    std::function<bool()> OnBenutzerLogin;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // IToolAnmeldungHost
    IUserInteraction& User() override { return *FUser; }
    bool BenutzerLoginAbgebrochen() override;
    int ConnectBenutzer() override;
    bool CtrlGedrueckt() override;
    void ZeigeKeinGueltigesPasswort() override;
    void Terminate() override;

    void BuildStartPage();
    void BuildGlobalesAendern();
    void BuildAnonymisierer();
    void BuildProxyConf();
    QPushButton* ZurueckButton(QWidget* page, const char* name);
    void FormShow();
    bool FormCloseQuery();
    void StartFunktion(TStartFunktion funktion);
    void ProxySpeichern();

    TOptions& FOptions;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    std::unique_ptr<TAdminLoginPrompt> FAdminPrompt;
    std::unique_ptr<TBackupDialogs> FBackupDialogs;
    std::unique_ptr<TBackupDatenModul> FBackup;
    std::unique_ptr<TToolDatenModul> FDaten;
    std::unique_ptr<TAnonymisiererSicherung> FAnonymSicherung;
    std::unique_ptr<TUpdaterModul> FUpdater;
    TToolBenutzerAnmeldung FAnmeldung;
    TProgressDialog* FProgress = nullptr;
    bool FShown = false;
    bool FTerminateRequested = false;

    QStackedWidget* pcMain;
    QWidget* tsStart;
    QWidget* tsGlobalesAendern;
    QTabWidget* pcGlobalesAendern;
    QWidget* tsAnonymisierer;
    QWidget* tsProxyConf;
    TframeProxyConf* frameProxyConf;
    QLabel* FPanels[4];
};
