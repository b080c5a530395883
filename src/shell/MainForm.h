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
#include "shell/AktionenTabelle.h"
#include "shell/BefehlsSchritte.h"
#include "model/ModelTypes.h"
#include "shell/DatabaseLogin.h"
#include "shell/DatabaseLoginHost.h"
#include "shell/DetailViewHost.h"
#include "shell/MainView.h"
#include "shell/BerichteMenuBauer.h"

#include <QtCore/QEvent>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtWidgets/QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class IUserInteraction;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QSplitter;
class QToolBar;
class IRechteProvider;
class TNavigationTreeContent;
class TVirtualObjectTree;
class TAdminLoginPrompt;
class TBackupDatenModul;
class TBackupDialogs;
class IBackupDialogs;
class IStatistikMenuModul;
class IBerichtMenuModul;
class TSchuljahr;
struct TBerichteUmfeld;
class IBearbeitenMenuModul;
class IFilterMenuModul;
class IAssistentenModul;
class IHolvanImportModul;
class ISchuljahrDialogeModul;
class TFachVorgabenListe;
class TGruppe;
class TObjectTreeNode;
class TDBStatusDisplay;
class QTimer;
class TOptions;
class TtiLogToLog4D;
class TUpdaterModul;
class TAnsichtBefehle;
class TBerichtBefehle;
class TFilterBefehle;
class TGruppenBefehle;
class TSchuljahrBefehle;
class TWartungsBefehle;
class TFotoZuordnung;
class IFotoFenster;
class TBildKomprimierungDialog;
class TWebDownload;
class TAustauschBefehle;

class TMainForm : public QMainWindow,
                  public IMainView,
                  public IDatabaseLoginHost,
                  public INavigationTreeHost,
                  public IDetailViewHostUmgebung,
                  public IBerichteMenuBauer {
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
    // The Save command: with right 3 the shown frame's changes are saved.
    void SpeichernAusfuehren() override;

    // The detail area and its save road.
    TDetailViewHost& DetailViewHost() { return *FDetailViewHost; }
    const TDetailViewHost* DetailViewHostOderNull() const { return FDetailViewHost.get(); }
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
    // The report module (not owned; null leaves the report menus empty): its commands go into "B&ericht", its
    // report commands fill "&Berichte", the popups' "Berichte" and the quick reports (TBerichtBefehle).
    void SetBerichtModul(IBerichtMenuModul* modul);
    // Rebuilds "&Berichte" under "B&ericht" (found by caption); runs each time "B&ericht" opens.
    void BuildBerichteMainMenu();
    // Rebuilds a "Berichte" submenu (of a tree popup or a frame) with the node's identifiers (null: none).
    void BuildBerichteMenuItem(QMenu* lMenuItem, const QString& StartVerz, const TSchuljahr* cSchuljahr,
                               const TOID& AJahrgangsdatenId, const TOID& AGruppeId, const TOID& ASchulgliederungId,
                               const TOID& ASchuljahrId, const QString& ExcludeVerz) override;
    TtiObject* AusgewaehltesBaumObjekt() const override;
    // Prints the education-and-participation overview of the current school year, or says it is missing.
    void BuTUebersichtDrucken();
    QMenu* QuickBerichtePopup() const;
    QAction* BerichteQuickAction() const;
    // The report commands of the last "&Berichte", and by file name.
    const QList<QAction*>& BerichteActionList() const;
    const QMap<QString, QAction*>& DEBUGBerichteActionList() const;
    // The report menus and commands (TBerichtBefehle).
    TBerichtBefehle& BerichtBefehle() const { return *FBerichte; }
    // The filter commands (TFilterBefehle). The stored filters behind them (not owned; null: they do nothing).
    void SetFilterModul(IFilterMenuModul* modul);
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
    // The school-year wizards behind "Gruppenwechsel...", "Aufnahme..." and the bulk textbook lending (not
    // owned; null: those commands do nothing).
    void SetAssistentenModul(IAssistentenModul* modul);
    // The import from the other program behind "&Daten von Holvan importieren..." (not owned; null: the command
    // does nothing).
    void SetHolvanImportModul(IHolvanImportModul* modul) { FHolvanImport = modul; }
    // The school-year dialogs behind "Kopie erzeugen...", "Kurse zuweisen...", "Ausgewählte Schüler entfernen..."
    // and the group's "Gruppenwechsel zurücknehmen..." (not owned; null: those commands do nothing).
    void SetSchuljahrDialogeModul(ISchuljahrDialogeModul* modul);
    ISchuljahrDialogeModul* SchuljahrDialogeModul() const;

    // The command catalogue's shared state and steps (BefehlsSchritte.h).
    TPopupKontext& PopupKontext() { return *FPopupKontext; }
    // Connects the command's handler: it runs with the popup it was triggered through remembered.
    void BefehlVerbinden(QAction* action, std::function<void()> handler);
    // Runs with the window's idle update and whenever one of its menus is about to show.
    void AddUpdateHandler(std::function<void()> handler) { FUpdateHandler.push_back(std::move(handler)); }
    // The idle update of every command.
    void AktualisiereBefehle();
    // The extra warning before a removal (default TZusatzWarnungForm::ZeigeZusatzWarnung); true on OK.
    using TZusatzWarnung = std::function<bool(const QString& caption, const QString& text)>;
    void SetZusatzWarnung(TZusatzWarnung warnung) { FZusatzWarnung = std::move(warnung); }
    // The backup that the deletion of the oldest school year offers (default: the backup module with bdmDevart);
    // true when a backup was written.
    void SetDatensicherung(std::function<bool()> sicherung) { FDatensicherung = std::move(sicherung); }
    // The subject presets copied from a group, waiting to be inserted (nullptr until the first copy).
    TFachVorgabenListe* FachVorgabenSpeicher() const;
    // The commands on school years, branches and groups that neither create nor remove them.
    TGruppenBefehle& GruppenBefehle() const { return *FGruppen; }
    // Shows a new object (owned by the frame from here on) under `parentNode`, reusing the hosted frame of that
    // kind; without a frame for the kind the object is freed and false returned.
    bool ShowNewDetailView(std::unique_ptr<TtiObject> object, TDetailFrameKind kind, TObjectTreeNode* parentNode);
    // A command of the action list (walked by the rights pass); its help id and image number are kept as the
    // properties "HelpContext" and "ImageIndex".
    QAction* NewAction(const QString& name, const QString& caption, int tag, int helpContext = 0, int imageIndex = -1);
    // The view, filter and search commands; the data protection, backup, tool, update and help commands; the
    // photo assignment.
    TAnsichtBefehle& AnsichtBefehle() const { return *FAnsicht; }
    // A popup entry that is no command of the action list (the rights pass names it); its parent is the popup.
    QAction* NewEintrag(QMenu* popup, const QString& name, const QString& caption, int helpContext = 0);
    // The node whose popup the entry was triggered through, or nullptr.
    TObjectTreeNode* KontextKnoten(const QAction* action);
    // The window's logger.
    const TLogger& Log() const { return FLog; }
    TWartungsBefehle& WartungsBefehle() const { return *FWartung; }
    // The exchange commands: import and export of pupils, the clipboard dialog.
    TAustauschBefehle& AustauschBefehle() const { return *FAustausch; }
    TFotoZuordnung& FotoZuordnung() const { return *FFotoZuordnung; }
    // The photo-assignment window (not owned; it outlives the window or is set back to nullptr).
    void SetFotoFenster(IFotoFenster* fenster);
    TBackupDatenModul& Backup() const { return *FBackup; }
    // The file, password and warning dialogs of backup and restore (not owned; they outlive the window).
    void SetBackupDialogs(IBackupDialogs& dialogs);
    // The status bar's panels 0 to 5 (panel 1 is the wait display's and stays as it is).
    void SetzeStatusleiste(const std::array<QString, 6>& texte);
    // The report-version timer after a report search found new templates.
    void StarteBerichteVersionTimer();
    // The rule of the update-search commands and of the report descriptions.
    void UpdateAktionenFreigeben(const IRechteProvider* rechte);
    // The pointer that the wait display hid is shown again (the end of the wait, Ctrl+Shift+M).
    void ZeigerWiederZeigen();
    // The refresh message 1125 and the move to the next sibling, 1126, as custom events.
    static constexpr int kNaechsterKnotenEvent = QEvent::User + 102;
    // The tree keys: Ctrl+Up/Down/PgUp/PgDn/Left/Right and Ctrl+B.
    void BaumNavigation(QAction* action);

    // The names the menus, popups and toolbar list that no command of the window carries (a fault the catalogue's
    // test finds).
    const QStringList& UnbekannteMenuEintraege() const { return FUnbekannteMenuEintraege; }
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
    void PruefeAbgebrochenenExport() override;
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
    // Ctrl+S while a frame with content is shown in the active window: the focused object-aware control gets its
    // exit, so that what is typed is written (a list tree's open cell edit is ended and the tree gets its exit,
    // keeping its empty rows), then the Save command runs when the frame reports changes.
    void SpeichernTasteGedrueckt();

    void BuildActions();
    void BuildMenus();

    // ------------------------------------------------------------------------------------------------------------
    // The command catalogue. BuildActions creates the window's popups and then calls one function per area; each
    // creates its actions (NewAction) and popup entries (NewEintrag). BuildMenus then places every action and
    // entry by object name in the order of the catalogue's tables (MainFormMenus.cpp): a name that no action
    // carries yet is left out, so a command of a later area only needs its action with the catalogue's name.
    void BuildPopups();
    void BuildDateiBefehle();      // MainFormBefehle.cpp
    void BuildBerichtBefehle();    // MainFormBefehle.cpp
    // The catalogue's category, help id, image and keys of the commands made before it.
    void KatalogEigenschaften();   // MainFormBefehle.cpp
    void BuildExtrasBefehle();     // MainFormBefehle.cpp
    void actVerknuefpungExecute();
    void actHolvanImportExecute();
    void BuildStrukturBefehle(); // MainFormStruktur.cpp: creating and removing
    void BuildPopupHandler();    // MainFormPopups.cpp: the popups' handlers on opening
    void BuildToolbar();
    QMenu* NewPopup(const QString& name, int helpContext = 0);

    // Part of creating and removing (MainFormStruktur.cpp).
    void miNeuesSchuljahrClick();
    void miNeueSchulgliederungClick();
    void miNeueGruppeClick();
    void miNeuerLehrerClick();
    void actNeuerSchuelerExecute();
    void acSchuelerEntfernenExecute();
    void miJahrgangsdatenEntfernenClick();
    void miGruppeEntfernenClick();
    void miSchulgliederungEntfernenClick();
    void miSchuljahrEntfernenClick();
    void miLehrerEntfernenClick();
    void acSchuljahrLoeschenExecute();
    void SchuljahrEndgueltigLoeschen();
    // On a connection of its own: the extra warning, the backup offer, the deletion with the audit purge.
    void SchuljahrDatenLoeschen(qint64 schuljahrId, int startJahr);
    // The confirmation of the memberships a removal takes along.
    bool MitgliedschaftenBestaetigt(const QStringList& zeilen);
    // The steps after an object was removed: frame released, the pupils without group read again by key, the
    // count of their node renewed, and the refresh with the cached data read again.
    void NachEntfernenAktualisieren();
    // The two questions of every removal: the box "Bestätigung", then the extra warning.
    bool EntfernenBestaetigt(const QString& frage, const QString& titel, const QString& text);


    // The popups' handlers on opening (MainFormPopups.cpp).
    void pmSchuljahrPopup();
    void pmSchulgliederungPopup();
    void pmGruppePopup();
    void pmJahrgangsdatenPopup();
    void pmSchuelerOhneGruppeListePopup();
    void pmSchuelerPopup();
    void BuildCentral();
    void BuildStatusBar();
    void LeseLayout();
    void SchreibeLayout();
    void UeberVerko();
    // The steps of the end after the question: the frame, the layout settings, the log-off, the local server.
    bool SchliessenOhneFrage();
    // The end after the program said it ends: no question of the window, of a frame or of the server stop.
    void BeendenOhneFragen();
    void FormShowSchritte();
    QWidget* FrameFuer(TDetailFrameKind kind);
    // "&Statistik" from the statistics module, then the Edit-menu module's statistics commands.
    void FuelleStatistikMenu();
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
    std::unique_ptr<TBildKomprimierungDialog> FBildKomprimierung;
    QTimer* timerBerichteVersion = nullptr;
    IStatistikMenuModul* FStatistik = nullptr;
    TBerichtBefehle* FBerichte = nullptr;
    IBearbeitenMenuModul* FBearbeiten = nullptr;
    // The separators the Edit-menu module's commands brought into "&Bearbeiten".
    QList<QAction*> FBearbeitenTrenner;
    TFilterBefehle* FFilterBefehle = nullptr;
    TGruppenBefehle* FGruppen = nullptr;
    TSchuljahrBefehle* FSchuljahr = nullptr;
    IHolvanImportModul* FHolvanImport = nullptr;
    TPopupKontext* FPopupKontext = nullptr;
    std::vector<std::function<void()>> FUpdateHandler;
    TZusatzWarnung FZusatzWarnung;
    std::function<bool()> FDatensicherung;
    // The subject-preset clipboard: lives from the first copy to the window's end, through refreshes and logins.
    TDatabaseLogin FLogin;
    TStringList FActiveColumns;
    TInEditing InEditing;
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

    TAnsichtBefehle* FAnsicht = nullptr;
    TWartungsBefehle* FWartung = nullptr;
    TAustauschBefehle* FAustausch = nullptr;
    TFotoZuordnung* FFotoZuordnung = nullptr;
    std::unique_ptr<TDetailViewHost> FDetailViewHost;
    std::unique_ptr<TNavigationTreeContent> FNavContent;
    // The commands of the rights pass, in the order of their creation.
    TAktionenTabelle FAktionen;
    QStringList FUnbekannteMenuEintraege;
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
    QToolButton* btBerichte = nullptr; // "Ausgabe": the quick reports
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
    QMenu* mnuBericht = nullptr;
    QMenu* mnuStatistik = nullptr;
    QMenu* mnuExtras = nullptr;
    QMenu* mnuHilfe = nullptr;
    QActionGroup* FSortGroup = nullptr;

    // The catalogue's commands of creating and removing and of presets and group changes.
    QAction* actBenutzerAbmelden = nullptr;
    QAction* actVerknuefpung = nullptr;
    QAction* actNeuerSchueler = nullptr;
    QAction* acSchuelerEntfernen = nullptr;
    QAction* acSchuljahrLoeschen = nullptr;
    QMenu* mnuDatenschutz = nullptr;
    // The tree's popups, one per node class.
    QMenu* pmSchuljahrListe = nullptr;
    QMenu* pmSchuljahr = nullptr;
    QMenu* pmSchulgliederung = nullptr;
    QMenu* pmGruppe = nullptr;
    QMenu* pmJahrgangsdaten = nullptr;
    QMenu* pmSchuelerOhneGruppeListe = nullptr;
    QMenu* pmSchueler = nullptr;
    QMenu* pmLehrerListe = nullptr;
    QMenu* pmLehrer = nullptr;
};
