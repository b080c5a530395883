#pragma once
// TOptionenForm ("Einstellungen"): the workstation's program options on seven pages, each guarded by the right in
// its Tag (0 none): folders, login preferences, the database connection, the local database server, the internet
// and proxy settings (TframeProxyConf), the audit log's retention, and the school's number (global file). Every
// page but the first asks the expert question before the user works on it. "Ok" checks the template folder, takes
// over what changed and writes the options when they report a change (a new school number at once); the proxy
// frame saves in every case, also when the folder was refused.
#include "shell/ModalDialog.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class IUserInteraction;
class TOptions;
class TframeProxyConf;
class TUpdaterModul;

class TOptionenForm : public TModalDialog {
    Q_OBJECT

public:
    // `ui` tells the refusal of the template folder (null: message boxes).
    explicit TOptionenForm(TOptions& options, QWidget* owner = nullptr, IUserInteraction* ui = nullptr);
    ~TOptionenForm() override;

    // The main window's command: the dialog on the process options, shown modally.
    static int Execute(QWidget* owner);

    // What showing does: page 0, the options' values, the rights, the proxy settings loaded.
    void Laden();
    void CheckRechte();
    // "Ok".
    void OkClick();

    // The expert question (default: TZusatzWarnungForm::ZeigeZusatzWarnung).
    void SetZusatzWarnung(std::function<int(const QString&, const QString&)> warnung) { FWarnung = std::move(warnung); }
    TframeProxyConf& ProxyFrame() const { return *frameProxyConf1; }

private:
    QWidget* Seite(const QString& name, const QString& caption, int tag);
    QLineEdit* Ordner(QWidget* seite, class QFormLayout* layout, const QString& label, const char* name,
                      const QString& caption);
    void SeiteGewechselt(int index);

    TOptions& FOptions;
    std::unique_ptr<IUserInteraction> FOwnUi;
    IUserInteraction* FUi;
    std::function<int(const QString&, const QString&)> FWarnung;
    bool fbAdmin = false;
    bool FWechsel = false;

    QTabWidget* pcOptionen;
    QLineEdit* edtReportPath;
    QLineEdit* edtCustomReportPath;
    QLineEdit* edtBackupPath;
    QLineEdit* edtSerienBriefPath;
    QLineEdit* edtFotoExportDir;
    QCheckBox* cbStoreBenutzerPassword;
    QCheckBox* cbBenutzerAutoLogon;
    QLineEdit* edtServerName;
    QSpinBox* edtServerPort;
    QLineEdit* edtDatabaseName;
    QLineEdit* edtUserName;
    QCheckBox* cbDatabaseIsService;
    QLineEdit* edtDatabasePath;
    TframeProxyConf* frameProxyConf1;
    QSpinBox* seLogBereinigenMonate;
    QCheckBox* cbLogMitsichern;
    QLineEdit* edtSchulnummer;
};
