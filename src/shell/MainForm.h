#pragma once
// TMainForm: the main window of Verko: menu bar, view toolbar, status bar, the navigation tree on the left and the
// detail area (caption line and one hosted frame) on the right. It owns the program's one database connection
// and the login of the program user (TDatabaseLogin), starts a local database server when it is shown and stops
// it when it closes, and hosts at most one detail frame, which it creates and frees itself.
//
// Order at the end: the closing question, the frame closed, the layout settings and the logout entry written while
// the database still answers, then the local server stopped.
#include "base/DateTime.h"
#include "base/Log.h"
#include "base/StringList.h"
#include "controls/NavigationTreeHost.h"
#include "model/InEditing.h"
#include "model/ModelTypes.h"
#include "shell/DatabaseLogin.h"
#include "shell/DatabaseLoginHost.h"
#include "shell/DetailViewHost.h"
#include "shell/MainView.h"

#include <QtWidgets/QMainWindow>
#include <memory>

class IUserInteraction;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class IRechteProvider;
class TNavigationTreeContent;
class TVirtualObjectTree;
class TAdminLoginPrompt;
class TBackupDatenModul;
class TBackupDialogs;
class IStatistikMenuModul;
class IBearbeitenMenuModul;
class IFilterMenuModul;
class TDBStatusDisplay;
class QTimer;
class TOptions;
class TtiLogToLog4D;
class TUpdaterModul;
class TWebDownload;

class TMainForm : public QMainWindow,
                  public IMainView,
                  public IDatabaseLoginHost,
                  public INavigationTreeHost,
                  public IDetailViewHostUmgebung {
    Q_OBJECT

public:
    // `user` (not owned) answers every question of the window; null: message boxes on the window.
    explicit TMainForm(TOptions& options, IUserInteraction* user = nullptr);
    ~TMainForm() override;

    TDatabaseLogin& Login() { return FLogin; }
    bool Active() const { return FLogin.Active(); }
    bool BenutzerActive() const { return FLogin.BenutzerActive(); }
    int BenutzerID() const { return FLogin.BenutzerID(); }
    // The application was told to end (a login given up, a fatal error at start).
    bool TerminateRequested() const { return FTerminateRequested; }
    // The start of FormShow runs (local server, logins); a close asked for meanwhile waits until it has settled.
    bool ImStart() const { return FImStart; }

    // The start after the window is shown: local server, database and program-user login, the repairs after
    // connecting, the layout settings. Runs once, queued from the first show.
    void FormShow();
    // The closing question and the steps of the end; false keeps the window open.
    bool FormCloseQuery();
    // The data repairs after the first database login (and after a restore).
    void AktionenNachVerbinden();
    // When the window becomes active: the update search that the start found due, once.
    void FormActivate();
    TUpdaterModul& Updater() { return *FUpdater; }
    // The comparison of the school with the state school register's data: after the updater's connection check
    // the window's download runs; a conflict selects the school's node (or says where to compare).
    // `AImmerMessage` also tells that the school is up to date.
    void Schuldatenabgleich(bool AImmerMessage);
    // The completion of the window's download: the register's data compared into a copy of the school, which says
    // whether a comparison is due.
    void IEDStreamComplete(const QByteArray& stream, int result);
    TWebDownload& Download() { return *IED; }
    TAbgleichJSONSchule Abgleichergebnis() const { return fabgleich; }
    void AktualisiereMainCaption() override;
    // The window's caption for the filter state of the application data.
    static QString MainCaption(bool filterAktiv, const QString& filterName);

    // IMainView
    void NewContentStored(IDetailView* detailView) override;
    void ContentStored(IDetailView* detailView) override;
    void SetClientCaption(const QString& value) override;
    QString GetClientCaption() override;
    TStringList& GetActiveColumns() override { return FActiveColumns; }
    bool GetAutoSave() override;
    bool CheckDetailViewModified() override;

    // The detail area and its save road.
    TDetailViewHost& DetailViewHost() { return *FDetailViewHost; }
    TVirtualObjectTree& Tree() const { return *FTree; }
    TNavigationTreeContent& NavigationTree() const { return *FNavContent; }
    TModifiedHandling SpeichereDetailView() { return FDetailViewHost->SpeichereDetailView(); }
    // The refresh: the tree and the application data anew, the selected node found again by the classes and
    // identifiers of its path.
    void Aktualisieren(bool AFlushData);
    // The commands of the menu "&Statistik" (not owned; null empties the menu); their rights follow the module's
    // own rule in every rights pass.
    void SetStatistikModul(IStatistikMenuModul* modul);
    // The catalogue commands of the Edit-menu module (not owned), placed in "&Bearbeiten", its submenu
    // "&Lernmittelausleihe" and "&Statistik"; their rights follow the module's rule in every rights pass.
    void SetBearbeitenModul(IBearbeitenMenuModul* modul);
    // The stored filters behind the filter commands (not owned; null: the commands do nothing).
    void SetFilterModul(IFilterMenuModul* modul) { FFilterModul = modul; }
    // The stored filter the filter commands activate; empty: none chosen.
    const QString& AktiverFilter() const;
    // The filter commands.
    void AktiviereFilterBefehl();
    void FilterDeaktivieren();
    void FilterWaehlen();
    void FilterAnAus();
    // The caption of "&Gewählten Filter aktivieren" for the chosen filter.
    void UpdateFilterMenuepunkt();
    // The enabled states, check mark, caption and hint of the filter commands (their idle update).
    void AktualisiereFilterBefehle();
    // The rights pass for these rights and this program user (999: the placeholder).
    void SetzeRechteFuer(const IRechteProvider* rechte, int benutzerId);
    bool ShowLehrerErlaubt() const { return fbShowLehrer; }
    // The Save and Reset commands follow the frame's state (the idle update of the commands).
    void AktualisiereSpeichernBefehle();

    // INavigationTreeHost
    bool CloseDetailView(bool freeFrame) override;
    bool LeaveDetailView() override;
    void ShowDetailView(TtiObject* object, TDetailFrameKind kind, TObjectTreeNode* node) override;
    void BuildQuickBerichteMenu(const TQuickBerichte& berichte) override;
    void ClearBerichtePopup() override;
    void SetzeWarteanzeige(bool on) override;
    bool HatRecht(int recht) const override;
    bool ShowLehrer() const override { return fbShowLehrer; }
    IUserInteraction& UserInteraction() override { return *FUser; }

    // IDetailViewHostUmgebung
    bool AutoSaveGewaehlt() const override;
    void SetClientCaption(const QString& text, TtiObject* object) override;
    void TempTablesVeraltet() override {}
    void AusgewaehltenKnotenNeuZeichnen() override;
    void AbgaengerEinblenden() override;

    // IDatabaseLoginHost
    IUserInteraction& User() override { return *FUser; }
    bool AcquireDatabaseLogin() override;
    void ConnectDatabase() override;
    void DisconnectDatabase() override;
    bool DatenWiederherstellen() override;
    bool UpdateDatabase(int major, int minor) override;
    void UseAppData() override;
    void FreeAppData() override;
    void PruefeStoredProcUndView() override;
    void OpenNavTree() override;
    void CloseNavTree() override;
    bool CloseDetailView(TCloseDetailViewArt art) override;
    void CheckImport() override;
    void GrundaktionenFreigeben(bool value) override;
    void Terminate() override;
    bool Beendet() const override { return FTerminateRequested; }
    void LeseBenutzerliste() override;
    bool ErsterAdministratorEinrichten() override;
    bool AcquireBenutzerLogin() override;
    int ConnectBenutzer() override;
    void ZeigeKeinGueltigesPasswort() override;
    bool CtrlGedrueckt() override;
    void WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId) override;
    void WriteLogBenutzerAbmeldung() override;
    void AktualisiereStatusleiste() override;
    void SetzeRechte() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The Save command: with right 3 the shown frame's changes are saved.
    void SpeichernAusfuehren();
    // Ctrl+S while a frame with content is shown in the active window: the focused object-aware control gets its
    // exit, so that what is typed is written (a list tree's open cell edit is ended and the tree gets its exit,
    // keeping its empty rows), then the Save command runs when the frame reports changes.
    void SpeichernTasteGedrueckt();

    void BuildActions();
    void BuildMenus();
    void BuildCentral();
    void BuildStatusBar();
    void LeseLayout();
    void SchreibeLayout();
    void UeberVerko();
    QAction* NewAction(const QString& name, const QString& caption, int tag);
    void BaumNavigation(QAction* action);
    // The steps of the end after the question: the frame, the layout settings, the log-off, the local server.
    bool SchliessenOhneFrage();
    // The end after the program said it ends: no question of the window, of a frame or of the server stop.
    void BeendenOhneFragen();
    void FormShowSchritte();
    // The rule of the update-search commands and of the report descriptions.
    void UpdateAktionenFreigeben(const IRechteProvider* rechte);
    QWidget* FrameFuer(TDetailFrameKind kind);
    // Loads and switches on the chosen filter (asking for one first when none is chosen).
    void AktiviereFilter();
    // The tree, caption and application data after the filter was switched on or off.
    void NachFilterwechselAktualisieren();
    // "&Statistik" from the statistics module, then the Edit-menu module's statistics commands.
    void FuelleStatistikMenu();
    // The pointer that the wait display hid is shown again (the end of the wait, Ctrl+Shift+M).
    void ZeigerWiederZeigen();
    // The report-version timer's tick: new report templates arrived, the status bar shows them.
    void BerichteVersionPruefen();

    TOptions& FOptions;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    TLogger FLog;
    std::unique_ptr<TtiLogToLog4D> FLogToLog4D;
    std::unique_ptr<TAdminLoginPrompt> FAdminPrompt;
    std::unique_ptr<TDBStatusDisplay> FDBStatus;
    std::unique_ptr<TBackupDialogs> FBackupDialogs;
    std::unique_ptr<TBackupDatenModul> FBackup;
    std::unique_ptr<TUpdaterModul> FUpdater;
    QTimer* timerBerichteVersion = nullptr;
    IStatistikMenuModul* FStatistik = nullptr;
    IBearbeitenMenuModul* FBearbeiten = nullptr;
    // The separators the Edit-menu module's commands brought into "&Bearbeiten".
    QList<QAction*> FBearbeitenTrenner;
    IFilterMenuModul* FFilterModul = nullptr;
    TDatabaseLogin FLogin;
    TStringList FActiveColumns;
    TInEditing InEditing;
    TDateTime fMarkerTime;
    bool fImmerMessage = false;
    bool fbShowLehrer = false;
    bool FbBenutzerDatenWiederherstellen = false;
    bool FShownOnce = false;
    bool FLayoutGeschrieben = false;
    bool FTerminateRequested = false;
    bool FImStart = false;
    bool FSchliessenNachStart = false;
    bool FBeendenErledigt = false;
    // The update search due at this start (TUpdateSucheArt); run by the updater when the window becomes active.
    int FCheckUpdates = 0;
    // The school-data download and what its last comparison found (fImmerMessage: the user asked).
    std::unique_ptr<TWebDownload> IED;
    TAbgleichJSONSchule fabgleich = ajsKeinAbgleich;

    std::unique_ptr<TDetailViewHost> FDetailViewHost;
    std::unique_ptr<TNavigationTreeContent> FNavContent;
    // The commands of the rights pass, in the order of their creation.
    QList<QAction*> FActionManager;
    int FWarteanzeige = 0;
    bool FZeigerVersteckt = false;
    bool FImAktualisieren = false;

    QToolBar* atbAnsicht = nullptr;
    TVirtualObjectTree* FTree = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* CaptionPanel = nullptr;
    QLabel* FClientCaption = nullptr;
    QPushButton* btnStore = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnFrameHilfe = nullptr;
    QWidget* FClientPanel = nullptr;
    QList<QLabel*> FStatusPanels;
    QLabel* Image1 = nullptr;

    QAction* actProgrammBeenden = nullptr;
    QAction* actUeberVerko = nullptr;
    QAction* acSortAlphabetisch = nullptr;
    QAction* acSortMJ = nullptr;
    QAction* acSortJM = nullptr;
    QAction* acToolbarShow = nullptr;
    QAction* actSpeichern = nullptr;
    QAction* actZuruecksetzen = nullptr;
    QAction* AktualisierenAction = nullptr;
    QAction* actAutoSave = nullptr;
    QAction* actSchuldatenAbgleich = nullptr;
    QAction* actPgUp = nullptr;
    QAction* actPgDown = nullptr;
    QAction* actUp = nullptr;
    QAction* actDown = nullptr;
    QAction* actExpand = nullptr;
    QAction* actCollaps = nullptr;
    QAction* actToggleTree = nullptr;
    QAction* actZeigerZeigen = nullptr;
    QAction* acFilterAktiv = nullptr;
    QAction* acFilterInaktiv = nullptr;
    QAction* acFilterSelect = nullptr;
    QAction* acFilterAnAus = nullptr;
    QMenu* mnuDatei = nullptr;
    QMenu* mnuBearbeiten = nullptr;
    QMenu* mnuLernmittelausleihe = nullptr;
    QMenu* mnuAnsicht = nullptr;
    QMenu* mnuStatistik = nullptr;
    QMenu* mnuExtras = nullptr;
    QMenu* mnuHilfe = nullptr;
    QActionGroup* FSortGroup = nullptr;
};
