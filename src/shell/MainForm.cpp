/*
 * Assembles the main window and drives the session from start to close. The constructor creates
 * the services, the commands, the tree and the detail host; the first show event queues FormShow,
 * which logs in, restores the layout and arms the update search. Selections in the tree then reach
 * the detail host through the ShowDetailView and CloseDetailView methods, and a saved object comes
 * back through ContentStored or NewContentStored. Closing goes through the detail view, the
 * layout, the logout and the local server in that order. FImStart, FTerminateRequested and
 * FImAktualisieren keep these phases from running into each other.
 */
#include "shell/MainForm.h"
#include "base/Exception.h"
#include "shell/AustauschBefehle.h"

#include "base/AktualisierenEvent.h"
#include "base/UserInteraction.h"
#include "controls/ControlExit.h"
#include "controls/NavigationTreeContent.h"
#include "controls/NumberEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "controls/VirtualObjectTree.h"
#include "db/SqlConnection.h"
#include "exchange/JSONSchule.h"
#include "exchange/SchluessImport.h"
#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "model/ConfigStores.h"
#include "model/DirectConnection.h"
#include "model/FachVorgabenListe.h"
#include "model/Filter.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrer.h"
#include "model/LehrerRoutinen.h"
#include "model/Options.h"
#include "model/PruefeDBFunktion.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/SchuljahrListe.h"
#include "model/VerkoLog.h"
#include "network/ProxyEinstellungen.h"
#include "network/WebDownload.h"
#include "opf/OPFManager.h"
#include "opf/UngueltigeWerte.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/AnonymisierungsMarke.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/DBControl.h"
#include "persistence/DatabaseUpdate.h"
#include "persistence/LogToLog4D.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/RegVisitors.h"
#include "shell/AboutBox.h"
#include "shell/AdminLoginForm.h"
#include "shell/AktionenNachVerbinden.h"
#include "shell/AnsichtBefehle.h"
#include "shell/BackupDialogs.h"
#include "shell/BearbeitenMenuModul.h"
#include "shell/BerichtMenuModul.h"
#include "shell/BildKomprimierungDialog.h"
#include "shell/DBStatusForm.h"
#include "shell/DetailEdit.h"
#include "shell/DetailFrameFactories.h"
#include "shell/BerichtBefehle.h"
#include "shell/FilterBefehle.h"
#include "shell/GruppenBefehle.h"
#include "shell/RechtePass.h"
#include "shell/SchuljahrBefehle.h"
#include "shell/FilterMenuModul.h"
#include "shell/FormBenutzerAnmeldung.h"
#include "shell/FormErsterAdministrator.h"
#include "shell/FotoZuordnung.h"
#include "shell/KurzbefehlVorrang.h"
#include "shell/LehrerListeFrame.h"
#include "shell/LoginForm.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModelAktionenNachVerbinden.h"
#include "shell/ResDataModule.h"
#include "shell/SchliessenFrage.h"
#include "shell/SchuelerOhneGruppeFrame.h"
#include "shell/SchuldatenAbgleich.h"
#include "shell/SetzeRecht.h"
#include "shell/StatistikMenuModul.h"
#include "shell/UpdaterModul.h"
#include "shell/WartungsBefehle.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPalette>
#include <QtGui/QShortcut>
#include <QtWidgets/QToolButton>
#include <functional>
#include <utility>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Tree width in pixels until a user is logged in, for a user without a stored width, and as the
// fallback should the splitter report no sizes.
constexpr int kDefaultTreeWidth = 240;
constexpr int cPlatzhalterBenutzer = TRechtePass::cPlatzhalterBenutzer;

// The counts of the pupils without group, through the application filter's statement for them.
TSchuelerOhneGruppeFrame::TZaehler SchuelerOhneGruppeZaehler(IUserInteraction& ui) {
    // The lambda holds ui by reference, so the user interaction must outlive the frame that keeps
    // this counter.
    return [&ui](int& weiblich, int& maennlich) { return SchuelerOhneGruppeGeschlechter(weiblich, maennlich, ui); };
}

} // namespace

TMainForm::TMainForm(TOptions& options, IUserInteraction* user)
    : QMainWindow(nullptr), FOptions(options), FUser(user), FLog(TLogger::Get(QStringLiteral("Main"))),
      FLogin(*this, options) {
    setObjectName("MainForm");
    // Only the fallback is owned here; an interaction passed in stays with the caller and has to
    // live as long as the window. FUser must be settled before the lines below, which dereference
    // it for the backup and the updater modules.
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    FPopupKontext = new TPopupKontext(this);
    // True only for OK; closing the warning in any other way counts as a refusal.
    FZusatzWarnung = [](const QString& caption, const QString& text) {
        return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
    };
    // The lambda looks FBackup up when it is called. So it can be set before the module exists,
    // and it uses the new module after SetBackupDialogs has replaced the old one.
    FDatensicherung = [this] { return FBackup->ExecuteBackup(bdmDevart); };
    FLogToLog4D = std::make_unique<TtiLogToLog4D>();
    FLogToLog4D->SetSeverities(TtiLogToLog4D::AllSeveritiesExceptSQL());
    // The visitor registry belongs to the process, not to the window. Without the test a second
    // main window in the same process would register the visitors once more.
    if (!TtiOPFManager::Get().VisitorManager().IsGroupRegistered(cStandardTaskRead))
        RegisterVisitors();
    FAdminPrompt = std::make_unique<TAdminLoginPrompt>(TAdminConnectionFactory::Default(), this);
    // The factory gets a raw pointer to an object this window owns. The destructor sets it back to
    // null in its body, that is, before the member itself is destroyed.
    TAdminConnectionFactory::SetDefaultLoginPrompt(FAdminPrompt.get());
    FDBStatus = std::make_unique<TDBStatusDisplay>();
    FBackupDialogs = std::make_unique<TBackupDialogs>(this);
    FBackup =
        std::make_unique<TBackupDatenModul>(FOptions, *FUser, TAdminConnectionFactory::Default(), *FBackupDialogs);
    FBildKomprimierung = std::make_unique<TBildKomprimierungDialog>(this);
    // These three setters are global as well: the window's interaction is registered for the
    // stores, the number fields and the messages about invalid values. An owned FUser dies with
    // the window, so the destructor has to reset them.
    ConfigStores().SetUserInteraction(FUser);
    TCustomNumberEdit::SetUserInteraction(FUser);
    UngueltigeWerte::SetUserInteraction(FUser);
    FUpdater = std::make_unique<TUpdaterModul>(FOptions, *FUser);
    IED = std::make_unique<TWebDownload>();
    IED->OnStreamComplete = [this](const QByteArray& stream, int result) { IEDStreamComplete(stream, result); };
    SetUpdaterModul(FUpdater.get());
    timerBerichteVersion = new QTimer(this);
    timerBerichteVersion->setObjectName("timerBerichteVersion");
    // The interval is set, but the timer does not run yet. FormActivate or
    // StarteBerichteVersionTimer starts it.
    timerBerichteVersion->setInterval(5000);
    connect(timerBerichteVersion, &QTimer::timeout, this, &TMainForm::BerichteVersionPruefen);

    // BuildActions comes before the menus and the central area, because it also creates the popups
    // and the report commands. BuildCentral in turn needs FWartung and FBerichte for its caption
    // buttons, and the detail host further down needs the FClientPanel made there. Moving a step
    // up would dereference a pointer that is not set yet.
    BuildActions();
    FAnsicht = new TAnsichtBefehle(*this, FOptions);
    FWartung = new TWartungsBefehle(*this, FOptions);
    FAustausch = new TAustauschBefehle(*this);
    FFotoZuordnung = new TFotoZuordnung(*this);
    FFotoZuordnung->SetKomprimierung(FBildKomprimierung.get());
    AddUpdateHandler([this] {
        FAnsicht->Aktualisiere();
        FWartung->Aktualisiere();
    });
    BuildMenus();
    // Ctrl+N and the window's other keys give way to a list's own command on the same key while it has the focus.
    new TKurzbefehlVorrang(*this);
    BuildCentral();
    BuildStatusBar();
    FDetailViewHost = std::make_unique<TDetailViewHost>(*FClientPanel, *this, this);
    FNavContent = std::make_unique<TNavigationTreeContent>(*FTree, *this);
    FTree->SetImages(TResDataModule::ilCommon());
    // The structure nodes get pictures of their own, so that a school's levels are told apart at a glance.
    const std::pair<TNavMapping, int> bilder[] = {
        {nmGruppe, TResDataModule::cImgGruppe},       {nmSchulgliederung, TResDataModule::cImgSchulgliederung},
        {nmSchuljahr, TResDataModule::cImgSchuljahr}, {nmSchuljahrListe, TResDataModule::cImgListe},
        {nmSchuelerListe, TResDataModule::cImgListe}, {nmLehrerListe, TResDataModule::cImgListe}};
    // A mapping may be missing, hence the null test. One that has its own OnGetImageIndex goes on
    // choosing the picture per node and gets no fixed index.
    for (const auto& [mapping, bild] : bilder)
        if (TTreeObjectMapping* m = FNavContent->Mapping(mapping); m && !m->OnGetImageIndex)
            m->ImageIndex = bild;
    // The teachers' popup comes with the rights pass (right 3).
    const std::pair<TNavMapping, QMenu*> popups[] = {{nmSchuljahrListe, pmSchuljahrListe},
                                                     {nmSchuljahr, pmSchuljahr},
                                                     {nmSchulgliederung, pmSchulgliederung},
                                                     {nmGruppe, pmGruppe},
                                                     {nmJahrgangsdaten, pmJahrgangsdaten},
                                                     {nmSchuelerListe, pmSchuelerOhneGruppeListe},
                                                     {nmSchueler, pmSchueler},
                                                     {nmLehrer, pmLehrer}};
    for (const auto& [mapping, popup] : popups)
        FNavContent->SetPopupMenu(mapping, popup);
    // The tree: its order of siblings, its marks, its photo hint and drop.
    FTree->setIndentation(12);
    FTree->setMinimumWidth(100);
    FTree->setAcceptDrops(true);
    FTree->setDropIndicatorShown(false);
    FTree->OnCompareNodes = [this] { return FAnsicht->Vergleich(); };
    FTree->Model().OnPaintText = [this](TObjectTreeNode* node, TObjectTreeModel::TTextMarks& marks) {
        // The marks are worked out at every painting from the object and from whether the photo
        // window is open. Nothing is cached here, so a changed state shows with the next repaint
        // of the node.
        const TAnsichtBefehle::TMarken marken = FAnsicht->Marken(node->Object(), FFotoZuordnung->FotoFensterSichtbar());
        marks.Bold = marken.Bold;
        marks.Italic = marken.Italic;
        marks.Color = marken.Color;
    };
    FTree->OnGetHint = [this](TObjectTreeNode* node) { FFotoZuordnung->HinweisFuer(node); };
    FTree->OnDragOver = [this](QObject* source, TObjectTreeNode* node) {
        return FFotoZuordnung->DragErlaubt(source, node);
    };
    FTree->OnDragDrop = [this](QObject* source, TObjectTreeNode* node) { FFotoZuordnung->FotoAblegen(source, node); };
    // Hidden until LeseLayout has run, which follows the user's stored setting or shows the bar
    // when nobody is logged in.
    atbAnsicht->hide();
    // The option is a string, so the geometry is kept as Base64 text. With an empty or unreadable
    // value restoreGeometry returns false and changes nothing; the window then keeps the 1000 by
    // 700 from BuildCentral.
    restoreGeometry(QByteArray::fromBase64(FOptions.MainFormState().toLatin1()));
    AktualisiereMainCaption();
}

// Stores the shown object if it has changed and refreshes Save and Reset afterwards, also when
// there was nothing to store. Without right 3 it returns before either.
void TMainForm::SpeichernAusfuehren() {
    if (!HatRecht(3))
        return;
    if (FDetailViewHost->DetailView() && FDetailViewHost->DetailView()->IstGeaendert())
        FDetailViewHost->SpeichereDetailView();
    AktualisiereSpeichernBefehle();
}

namespace {

// The object-aware list tree whose in-place editor holds the focus widget, or nullptr.
TObjectAwareVirtualStringTree* EditingListTree(QWidget* focus) {
    // The search starts at the parent of the focus widget and ends at the nearest list tree. If
    // that tree is not editing, or its editor does not contain the focus, the answer is nullptr,
    // even if another list tree lies further out.
    for (QWidget* w = focus ? focus->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tree = qobject_cast<TObjectAwareVirtualStringTree*>(w))
            return tree->IsEditing() && tree->GetEditorWidget() &&
                           (tree->GetEditorWidget() == focus || tree->GetEditorWidget()->isAncestorOf(focus))
                       ? tree
                       : nullptr;
    return nullptr;
}

} // namespace

// First brings the focused control to write its value back, then saves if the view is changed by
// then. An object-aware control gets an exit, a list with an open cell ends the edit and then gets
// its exit, and another widget of the window gets just the exit. Right 3 is asked for last, so
// without it the typed value still reaches the object but is not stored.
void TMainForm::SpeichernTasteGedrueckt() {
    IDetailView* view = FDetailViewHost->DetailView();
    if (!view || !view->GetContent() || !isActiveWindow())
        return;
    // What is being typed reaches the object first; a refused value raises here and nothing is saved.
    QWidget* focus = QApplication::focusWidget();
    QWidget* control = focus;
    // The edit field of an editable combo box has the focus in place of the box.
    if (control && !dynamic_cast<IObjectAwareControl*>(control))
        control = control->parentWidget();
    if (control && dynamic_cast<IObjectAwareControl*>(control)) {
        SendControlExit(*control);
        // What the exit has queued must have run before IstGeaendert is asked at the end;
        // otherwise a change made by such a handler would be missed. The other branches do the
        // same.
        QCoreApplication::processEvents();
    } else if (TObjectAwareVirtualStringTree* tree = EditingListTree(focus)) {
        // The cell being edited: its value is written, and the tree stays as it is (its empty rows too).
        tree->SetDisableIsEmptyDeleteOnNextExit(true);
        QCoreApplication::processEvents();
        tree->EndEditNode();
        QCoreApplication::processEvents();
        SendControlExit(*tree);
        QCoreApplication::processEvents();
    } else if (focus && isAncestorOf(focus) && !dynamic_cast<TObjectAwareVirtualIdTree*>(focus)) {
        // A field the frame writes back itself on its exit (the pupil's generated attribute fields); a list that
        // is not editing is left as it is.
        SendControlExit(*focus);
        QCoreApplication::processEvents();
    }
    if (view->IstGeaendert() && HatRecht(3))
        SpeichernAusfuehren();
}

// The detail host goes first, while the widgets it works in still exist. Then layout and options
// are written, and last the global pointers are reset, before the members they point to are
// destroyed. Errors while writing are logged and not passed on, since an exception that leaves a
// destructor ends the program.
TMainForm::~TMainForm() {
    // An override cursor belongs to the application, not to the window, so a pointer still hidden
    // would stay hidden after the window has gone.
    ZeigerWiederZeigen();
    FDetailViewHost.reset();
    // Normally written at the close, while the database still answered; this is for an end without it.
    if (FLogin.NormalDestroy() && !FLayoutGeschrieben) {
        try {
            SchreibeLayout();
        } catch (const std::exception& e) {
            FLog.Error(ExceptionText(e));
        }
    }
    try {
        // The geometry goes into the program's options and not into the user's settings as in
        // SchreibeLayout, because the constructor needs it before anybody is logged in.
        FOptions.SetMainFormState(QString::fromLatin1(saveGeometry().toBase64()));
        FOptions.Write();
    } catch (const std::exception& e) {
        FLog.Error(ExceptionText(e));
    }
    TAdminConnectionFactory::SetDefaultLoginPrompt(nullptr);
    SetUpdaterModul(nullptr);
    ConfigStores().SetUserInteraction(nullptr);
    TCustomNumberEdit::SetUserInteraction(nullptr);
    UngueltigeWerte::SetUserInteraction(nullptr);
    // The connections of the audit log and of the settings stores must not outlive the SQL driver registry at
    // process exit (a crash at the end otherwise).
    SetVerkoLog(nullptr);
    ConfigStores().FreeConfigs();
}

// Commands made here come from FAktionen, whose list SetzeRechteFuer hands to the rights pass. The
// tag depends on the command: actSpeichern carries 3, the right that SpeichernAusfuehren asks for,
// while the sort commands carry their sort code.
QAction* TMainForm::NewAction(const QString& name, const QString& caption, int tag, int helpContext, int imageIndex) {
    return FAktionen.Neu(this, name, caption, tag, helpContext, imageIndex);
}

void TMainForm::BuildActions() {
    actProgrammBeenden = NewAction(QStringLiteral("actProgrammBeenden"), QStringLiteral("&Beenden"), 0);
    actProgrammBeenden->setToolTip(QStringLiteral("Anwendung beenden"));
    actProgrammBeenden->setStatusTip(QStringLiteral("Beenden"));
    connect(actProgrammBeenden, &QAction::triggered, this, &QWidget::close);

    actUeberVerko = NewAction(QStringLiteral("actUeberVerko"), QStringLiteral("I&nfo über Verko"), 0);
    connect(actUeberVerko, &QAction::triggered, this, [this] { UeberVerko(); });

    // The sort commands carry their sort code as Tag; the rights pass leaves them alone.
    FSortGroup = new QActionGroup(this);
    acSortAlphabetisch = NewAction(QStringLiteral("acSortAlphabetisch"), QStringLiteral("A&lphabetisch"), 0);
    acSortMJ = NewAction(QStringLiteral("acSortMJ"), QStringLiteral("Mä&dchen/Jungen"), 1);
    acSortJM = NewAction(QStringLiteral("acSortJM"), QStringLiteral("&Jungen/Mädchen"), 2);
    for (QAction* sort : {acSortAlphabetisch, acSortMJ, acSortJM}) {
        sort->setCheckable(true);
        FSortGroup->addAction(sort);
    }
    acSortAlphabetisch->setChecked(true);
    acSortAlphabetisch->setProperty("ImageIndex", 34);
    acSortMJ->setProperty("ImageIndex", 10);
    acSortJM->setProperty("ImageIndex", 11);
    acSortAlphabetisch->setIconText(QStringLiteral("Alphabetisch"));
    acSortMJ->setIconText(QStringLiteral("Mädchen/Jungen"));
    acSortJM->setIconText(QStringLiteral("Jungen/Mädchen"));
    // Connected to triggered, which setChecked does not emit. So the default above and the
    // restoring in LeseLayout change the check mark without running SortierungGewaehlt.
    for (QAction* sort : FSortGroup->actions())
        connect(sort, &QAction::triggered, this, [this] { FAnsicht->SortierungGewaehlt(); });

    acToolbarShow = NewAction(QStringLiteral("acToolbarShow"), QStringLiteral("Ansi&chtsleiste"), 0);
    acToolbarShow->setCheckable(true);

    AktualisierenAction = NewAction(QStringLiteral("AktualisierenAction"), QStringLiteral("A&ktualisieren"), 0);
    AktualisierenAction->setShortcut(QKeySequence(Qt::Key_F5));
    AktualisierenAction->setEnabled(false); // until the rights pass
    connect(AktualisierenAction, &QAction::triggered, this, [this] {
        // A refresh closes the detail view and builds the tree anew, which would tear an open
        // entry away from the user. So the command refuses with a message while inEditing is set.
        if (InEditing.inEditing) {
            FUser->Warn(QString(), QStringLiteral("\"Aktualisieren\" nicht möglich!\nBitte zunächst Noteneingabe "
                                                  "beenden!"));
            return;
        }
        Aktualisieren(true);
    });

    actAutoSave = NewAction(QStringLiteral("actAutoSave"), QStringLiteral("Au&to-Speichern"), 0);
    actAutoSave->setCheckable(true);
    actAutoSave->setStatusTip(QStringLiteral("Speichern ohne Bestätigung"));
    actAutoSave->setToolTip(QStringLiteral("Speichern ohne Bestätigung"));

    actSchuldatenAbgleich =
        NewAction(QStringLiteral("actSchuldatenAbgleich"), QStringLiteral("&Schuldatenabgleich mit Sorvo"), 0);
    // With true, the comparison also reports that the data are up to date or that the register
    // cannot be reached. The automatic one in FormActivate passes false.
    connect(actSchuldatenAbgleich, &QAction::triggered, this, [this] { Schuldatenabgleich(true); });

    actSpeichern = NewAction(QStringLiteral("actSpeichern"), QStringLiteral("Speichern"), 3);
    connect(actSpeichern, &QAction::triggered, this, [this] { SpeichernAusfuehren(); });
    // Ctrl+S belongs to the window, not to the command: the command is disabled while the object is unchanged, and
    // the exit of the focused control may be just what changes it.
    auto* speichernTaste = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    speichernTaste->setObjectName("SpeichernTaste");
    speichernTaste->setContext(Qt::WindowShortcut);
    connect(speichernTaste, &QShortcut::activated, this, [this] { SpeichernTasteGedrueckt(); });
    actZuruecksetzen = NewAction(QStringLiteral("actZuruecksetzen"), QStringLiteral("Zurücksetzen"), 3);
    connect(actZuruecksetzen, &QAction::triggered, this, [this] {
        if (!FDetailViewHost->DetailView())
            return;
        FDetailViewHost->Zuruecksetzen();
        AktualisiereSpeichernBefehle();
    });

    FFilterBefehle = new TFilterBefehle(*this, FOptions);
    // These four members only copy pointers that FFilterBefehle holds, so that the window can use
    // the filter commands directly.
    acFilterAktiv = FFilterBefehle->acFilterAktiv;
    acFilterInaktiv = FFilterBefehle->acFilterInaktiv;
    acFilterSelect = FFilterBefehle->acFilterSelect;
    acFilterAnAus = FFilterBefehle->acFilterAnAus;

    // The tree navigation commands, reached by keyboard only.
    struct TNavigation {
        // Address of the member that receives the finished action, so that one loop can fill all
        // seven members.
        QAction** action;
        const char* name;
        const char* caption;
        QKeySequence key;
        int tag;
    };
    const TNavigation navigation[] = {
        {&actPgUp, "actPgUp", "BildAuf", QKeySequence(Qt::CTRL | Qt::Key_PageUp), 3},
        {&actPgDown, "actPgDown", "BildAb", QKeySequence(Qt::CTRL | Qt::Key_PageDown), 3},
        {&actUp, "actUp", "PfeilAuf", QKeySequence(Qt::CTRL | Qt::Key_Up), 3},
        {&actDown, "actDown", "PfeilAb", QKeySequence(Qt::CTRL | Qt::Key_Down), 3},
        {&actExpand, "actExpand", "Aufklappen", QKeySequence(Qt::CTRL | Qt::Key_Right), 0},
        {&actCollaps, "actCollaps", "Zusammenklappen", QKeySequence(Qt::CTRL | Qt::Key_Left), 0},
        {&actToggleTree, "actToggleTree", "Wechsel Baum/Detail", QKeySequence(Qt::CTRL | Qt::Key_B), 0},
    };
    for (const TNavigation& n : navigation) {
        QAction* action = NewAction(QLatin1String(n.name), QString::fromUtf8(n.caption), n.tag);
        action->setShortcut(n.key);
        action->setShortcutContext(Qt::WindowShortcut);
        // The shortcut of an action works only once the action has been added to a widget. These
        // commands are meant for the keyboard, so the window itself takes them.
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { BaumNavigation(action); });
        *n.action = action;
    }
    // setShortcuts replaces the key given in the loop, so Ctrl+B has to be named again beside the
    // second combination.
    actToggleTree->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)});
    // Ctrl+Shift+M brings the pointer back that a long action hid, wherever the focus is.
    actZeigerZeigen = new QAction(this);
    actZeigerZeigen->setObjectName("actZeigerZeigen");
    actZeigerZeigen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    actZeigerZeigen->setShortcutContext(Qt::ApplicationShortcut);
    addAction(actZeigerZeigen);
    connect(actZeigerZeigen, &QAction::triggered, this, [this] { ZeigerWiederZeigen(); });
    // A basic command: disabled while the first login runs.
    actToggleTree->setEnabled(false);

    // The catalogue's areas; the menus place their commands afterwards.
    KatalogEigenschaften();
    // The popups must exist before FBerichte, FGruppen and FSchuljahr are created below: they
    // receive the menus as pointers or references, and dereferencing a menu not yet made would be
    // undefined.
    BuildPopups();
    BuildDateiBefehle();
    BuildBerichtBefehle();
    FBerichte = new TBerichtBefehle(*this, {{pmSchuljahr, "miSchuljahrBerichte"},
                                            {pmSchulgliederung, "miSchulgliederungBerichte"},
                                            {pmGruppe, "miGruppeBerichte"},
                                            {pmJahrgangsdaten, "miJahrgangsdatenBerichte"},
                                            {pmSchueler, "miSchuelerBerichte"},
                                            {pmSchuelerOhneGruppeListe, "miSchuelerOhneGruppeBerichte"},
                                            {pmLehrerListe, "miLehrerListeBerichte"},
                                            {pmLehrer, "miLehrerBerichte"}});
    BuildExtrasBefehle();
    BuildStrukturBefehle();
    FGruppen = new TGruppenBefehle(*this, *pmSchuljahr, *pmGruppe, *pmJahrgangsdaten);
    FSchuljahr = new TSchuljahrBefehle(*this, *pmGruppe);
    BuildPopupHandler();
}

namespace {

// The next or previous visible sibling of the node.
TObjectTreeNode* SichtbarerNachbar(TObjectTreeModel& model, TObjectTreeNode* node, int schritt) {
    // A top-level node has no parent node, so its siblings are the rows of the model itself; kind
    // hides this difference. Example: with ten siblings and the node at row 4, a schritt of 1
    // tries the rows 5 to 9 until one is visible. From row 0 with -1 the loop ends at once and the
    // answer is nullptr.
    TObjectTreeNode* parent = node->Parent();
    const int anzahl = parent ? parent->ChildCount() : model.rowCount();
    const auto kind = [&](int row) { return parent ? parent->Child(row) : model.NodeOf(model.index(row, 0)); };
    for (int row = node->Row() + schritt; row >= 0 && row < anzahl; row += schritt)
        if (kind(row)->IsVisible())
            return kind(row);
    return nullptr;
}

TObjectTreeNode* ErstesSichtbaresKind(TObjectTreeNode* node) {
    // Sees only children that have been created already, so a caller runs InitChildren on the node
    // first.
    for (int row = 0; row < node->ChildCount(); ++row)
        if (node->Child(row)->IsVisible())
            return node->Child(row);
    return nullptr;
}

// The last visible node below the node in tree order (the node itself without visible children).
TObjectTreeNode* LetzterNachfahre(TObjectTreeModel& model, TObjectTreeNode* node) {
    for (;;) {
        // Needed on every level of the descent: a node that was never opened has no children until
        // they are made here, and the walk would stop too early.
        model.InitChildren(node);
        TObjectTreeNode* letzter = nullptr;
        for (int row = node->ChildCount() - 1; row >= 0 && !letzter; --row)
            if (node->Child(row)->IsVisible())
                letzter = node->Child(row);
        if (!letzter)
            return node;
        node = letzter;
    }
}

// The next or previous visible node in tree order, children created as the walk goes.
TObjectTreeNode* NaechsterInBaumfolge(TObjectTreeModel& model, TObjectTreeNode* node, bool vorwaerts) {
    // Forward means the first visible child, else the next visible sibling of the node or of the
    // nearest ancestor that has one. Example: from the last node of a group, itself without
    // children, the walk climbs to the group and answers with the group's next sibling. Behind the
    // last node of the tree the climb runs out of parents and gives nullptr.
    if (vorwaerts) {
        model.InitChildren(node);
        if (TObjectTreeNode* kind = ErstesSichtbaresKind(node))
            return kind;
        for (; node; node = node->Parent())
            if (TObjectTreeNode* nachbar = SichtbarerNachbar(model, node, 1))
                return nachbar;
        return nullptr;
    }
    // Backward is the mirror image: down to the last visible descendant of the previous sibling,
    // or up to the parent if no visible sibling comes before. The descent creates children, so a
    // step back may fill a branch that was never opened.
    if (TObjectTreeNode* nachbar = SichtbarerNachbar(model, node, -1))
        return LetzterNachfahre(model, nachbar);
    return node->Parent();
}

} // namespace

// Works out a target node for the key, opens the branches above it, makes it current and puts the
// focus into the detail view. Up and down stay among the siblings, while page up and page down
// follow the tree order across the levels. Without a current node or a target nothing moves.
void TMainForm::BaumNavigation(QAction* action) {
    TObjectTreeModel& model = FTree->Model();
    // The frame remembers where the user was, and gets it back after the move.
    auto* edit = dynamic_cast<IDetailEdit*>(FDetailViewHost->Frame());
    if (edit)
        edit->RememberFocusedControl();
    if (action == actToggleTree) {
        // The toggle key needs no node: it only moves the focus between tree and frame and leaves
        // before the target search.
        if (FTree->hasFocus())
            FDetailViewHost->FokussiereDetailView();
        else
            FTree->setFocus();
        return;
    }
    TObjectTreeNode* node = FTree->CurrentNode();
    if (!node)
        return;
    TObjectTreeNode* ziel = nullptr;
    if (action == actDown) {
        ziel = SichtbarerNachbar(model, node, 1);
    } else if (action == actUp) {
        ziel = SichtbarerNachbar(model, node, -1);
    } else if (action == actExpand) {
        // ChildCount tells whether there is anything to expand only after the children have been
        // made. If there are none, ziel stays null and the node is kept.
        model.InitChildren(node);
        if (node->ChildCount() > 0) {
            FTree->expand(model.IndexOf(node));
            ziel = ErstesSichtbaresKind(node);
        }
    } else if (action == actCollaps) {
        // Folds the parent and not the node itself, so from a pupil the key closes the whole group
        // and stands on it. A top-level node has no parent and stays as it is.
        ziel = node->Parent();
        if (ziel)
            FTree->collapse(model.IndexOf(ziel));
    } else if (action == actPgDown || action == actPgUp) {
        ziel = NaechsterInBaumfolge(model, node, action == actPgDown);
    }
    if (!ziel)
        return;
    // The target may lie in a folded branch, for instance when page up leads to the last
    // descendant of the previous sibling. Its ancestors are opened so that the new current node
    // can be seen.
    for (TObjectTreeNode* parent = ziel->Parent(); parent; parent = parent->Parent())
        FTree->expand(model.IndexOf(parent));
    // A refused change of node returns false; the focus then stays where it is.
    if (!FTree->SetCurrentNode(ziel))
        return;
    if (FDetailViewHost->Frame())
        FDetailViewHost->FokussiereDetailView();
}

// Puts the tree on the left and, on the right, the caption panel above the panel that takes the
// detail frames. The buttons in the caption hold no logic of their own: they trigger actions and
// copy the actions' states from the changed signals.
void TMainForm::BuildCentral() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName("splitter");
    FTree = new TVirtualObjectTree(FSplitter);
    FTree->setObjectName("VirtualObjectTree");
    FTree->setHeaderHidden(true);

    auto* detail = new QWidget(FSplitter);
    detail->setObjectName("pnlDetail");
    CaptionPanel = new QWidget(detail);
    CaptionPanel->setObjectName("CaptionPanel");
    CaptionPanel->setAutoFillBackground(true);
    FClientCaption = new QLabel(CaptionPanel);
    FClientCaption->setObjectName("lblClientCaption");
    {
        QFont font = FClientCaption->font();
        font.setBold(true);
        font.setPixelSize(13);
        FClientCaption->setFont(font);
        FClientCaption->setWordWrap(true);
        FClientCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    btnStore = new QPushButton(QStringLiteral("Speichern"), CaptionPanel);
    btnStore->setObjectName("btnStore");
    btnReset = new QPushButton(QStringLiteral("Zurücksetzen"), CaptionPanel);
    btnReset->setObjectName("btnReset");
    btnFrameHilfe = new QPushButton(QStringLiteral("Hilfe"), CaptionPanel);
    btnFrameHilfe->setObjectName("btnFrameHilfe");
    btBerichte = FBerichte->BuildBerichteButton(CaptionPanel);
    for (QPushButton* button : {btnStore, btnReset})
        button->setEnabled(false);
    btnFrameHilfe->setToolTip(FWartung->actHCFrameHilfe->toolTip());
    connect(btnFrameHilfe, &QPushButton::clicked, FWartung->actHCFrameHilfe, &QAction::trigger);
    // A QPushButton has no default action as a tool button has, so enabled state and visibility
    // are carried over by hand at each change of the action.
    connect(FWartung->actHCFrameHilfe, &QAction::changed, btnFrameHilfe, [this] {
        btnFrameHilfe->setEnabled(FWartung->actHCFrameHilfe->isEnabled());
        btnFrameHilfe->setVisible(FWartung->actHCFrameHilfe->isVisible());
    });
    // F1: the help page of the focused node in the tree, else that of the shown frame or the node.
    auto* hilfeTaste = new QShortcut(QKeySequence(Qt::Key_F1), this);
    hilfeTaste->setObjectName("HilfeTaste");
    connect(hilfeTaste, &QShortcut::activated, this, [this] {
        // An object without a help page of its own yields 0, and page 96 is shown in its place.
        // With the focus outside the tree FrameHilfe chooses the page.
        if (FTree->hasFocus()) {
            const int id = HilfeKontextFuerObjekt(FTree->CurrentObject());
            FWartung->HilfeZeigen(id == 0 ? 96 : id);
        } else {
            FWartung->FrameHilfe();
        }
    });
    // The buttons run the commands; they follow the commands' enabled states.
    connect(btnStore, &QPushButton::clicked, actSpeichern, [this] {
        // Taking the focus makes the control being edited lose it, so that it can write its value
        // back before the command runs. This matters on a platform where a click does not focus a
        // button.
        btnStore->setFocus();
        actSpeichern->trigger();
    });
    connect(btnReset, &QPushButton::clicked, actZuruecksetzen, [this] {
        btnReset->setFocus();
        actZuruecksetzen->trigger();
    });
    connect(actSpeichern, &QAction::changed, btnStore, [this] { btnStore->setEnabled(actSpeichern->isEnabled()); });
    connect(actZuruecksetzen, &QAction::changed, btnReset,
            [this] { btnReset->setEnabled(actZuruecksetzen->isEnabled()); });
    // A caption button of a command the rights pass hid goes with it (a tool button's default action passes on
    // its enabled state, not its visibility).
    for (const auto& [button, action] : {std::pair<QWidget*, QAction*>{btnStore, actSpeichern},
                                         {btnReset, actZuruecksetzen},
                                         {btBerichte, FBerichte->BerichteQuickAction()}})
        connect(action, &QAction::changed, button,
                [button, action] { button->setVisible(action->isVisible()); });
    addAction(actSpeichern);
    // The idle update of the Save and Reset commands: whenever the user did something in the window.
    auto* idle = new QTimer(this);
    // Four calls a second for the whole life of the window, so AktualisiereBefehle and the
    // handlers it reaches have to stay quick.
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, &TMainForm::AktualisiereBefehle);
    idle->start();
    auto* captionLayout = new QHBoxLayout(CaptionPanel);
    captionLayout->setContentsMargins(8, 2, 8, 2);
    captionLayout->setSpacing(8);
    captionLayout->addWidget(FClientCaption, 1);
    captionLayout->addWidget(btBerichte);
    captionLayout->addWidget(btnStore);
    captionLayout->addWidget(btnReset);
    captionLayout->addWidget(btnFrameHilfe);
    QPalette palette = CaptionPanel->palette();
    QLinearGradient gradient(0, 0, 1, 0);
    // In ObjectMode the coordinates run from 0 to 1 across the painted object, so the gradient
    // fits any width and need not be made anew on a resize.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, palette.color(QPalette::Active, QPalette::Highlight));
    gradient.setColorAt(1, palette.color(QPalette::Active, QPalette::Highlight).lighter(160));
    palette.setBrush(QPalette::Window, QBrush(gradient));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::HighlightedText));
    CaptionPanel->setPalette(palette);

    FClientPanel = new QWidget(detail);
    FClientPanel->setObjectName("ClientPanel");
    auto* clientLayout = new QVBoxLayout(FClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    detailLayout->addWidget(CaptionPanel);
    detailLayout->addWidget(FClientPanel, 1);
    // Only the detail side is given a stretch factor, so a wider window leaves the tree at its
    // width.
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({kDefaultTreeWidth, 700});
    setCentralWidget(FSplitter);
    resize(1000, 700);
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbMain");
    // The six panels from left to right; the second holds the wait picture. SetzeStatusleiste
    // repeats these widths in cBreiten, so a change here has to be made there too. The panels 2 to
    // 4 start without a minimum and get one with their first text.
    const int widths[] = {80, 18, 100, 300, 300, 50};
    int index = 0;
    for (int width : widths) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(index));
        // The texts' panels grow with their texts (a database name, a backup age), the wait display's does not.
        if (index == 1)
            panel->setFixedWidth(width);
        else
            panel->setMinimumWidth(index >= 2 && index <= 4 ? 0 : width);
        bar->addWidget(panel);
        FStatusPanels << panel;
        ++index;
    }
    // The wait display's picture sits centred in the second panel and shows only while the program is busy.
    Image1 = new QLabel(FStatusPanels[1]);
    Image1->setObjectName("Image1");
    Image1->setPixmap(TResDataModule::ilGridColumnsChecking().at(TResDataModule::cImgWarten).pixmap(16, 16));
    // No layout places the picture: with a panel of 18 pixels and a picture of 16 the left edge is
    // at 1. This holds because the panel's width is fixed.
    Image1->setGeometry((18 - 16) / 2, 0, 16, 16);
    Image1->hide();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show event comes again whenever the window is shown after being hidden, but the start must
    // run only once. It is queued so that the login dialogs open from the event loop and not
    // inside the show event.
    if (!FShownOnce) {
        FShownOnce = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TMainForm::FormShow() {
    // The start shows dialogs, and their event loops can deliver a close for this window. While
    // the flag is set, closeEvent only notes the wish, and it is taken up at the end of this
    // method.
    FImStart = true;
    FormShowSchritte();
    FImStart = false;
    // The window may have become active before the start settled: the search due follows now.
    if (FCheckUpdates != usaKeine && isActiveWindow())
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    // A close asked for during the start is honoured now, unless the program ends anyway.
    if (FSchliessenNachStart && !FTerminateRequested) {
        FSchliessenNachStart = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// Login first, then the steps that need the connection: the follow-up actions, the layout, the
// local server and the choice of update search. A login that ends inactive without an exception
// just stops the start. An exception is shown, what was opened is taken back and the program ends.
void TMainForm::FormShowSchritte() {
    try {
        TDBControl::GetInstance(*FUser, FDBStatus.get());
        // The inner handler only puts a line about the connection in front of the error text; the
        // clean-up is done by the outer one.
        try {
            FLogin.SetActive(true);
        } catch (const std::exception& e) {
            throw Exception(QStringLiteral("Fehler beim Herstellen der Verbindung zur Datenbank.\r\n") +
                            ExceptionText(e));
        }
        if (!FLogin.Active())
            return;
    } catch (const std::exception& e) {
        FUser->Error(QStringLiteral("Programm beenden"), QStringLiteral("Es ist ein Fehler aufgetreten.\r\n") +
                                                             ExceptionText(e) +
                                                             QStringLiteral("\r\nDas Programm wird sich nun beenden."));
        // The tree shows objects of the application data, so it is closed before the data are
        // freed, and the connection goes after both. An error on disconnecting is swallowed, since
        // the user has been told already that the program ends.
        CloseNavTree();
        FreeAppData();
        try {
            DisconnectDatabase();
        } catch (...) {
        }
        FLogin.Abbrechen();
        Terminate();
        return;
    }
    AktionenNachVerbinden();
    LeseLayout();
    FWartung->LokalenServerBeachten();
    // An automatic search is considered only for a logged-in user with right 9 or 10. The result
    // is merely stored here; FormActivate acts on it once the window is active.
    if (FLogin.BenutzerActive() && (HatRecht(9) || HatRecht(10))) {
        try {
            FCheckUpdates = FUpdater->AutoAktualisierung();
        } catch (...) {
            // The start goes on without an update search.
        }
    }
}

// Counterpart of SchreibeLayout. The settings are read per user, so without a logged-in user the
// defaults are applied and nothing is read.
void TMainForm::LeseLayout() {
    if (FLogin.BenutzerActive()) {
        tConfig& config = MitarbeiterConfig(FLogin.BenutzerID());
        // 1 is minimized and 2 is maximized, as SchreibeLayout writes them; any other value shows
        // the window normally.
        const int windowState = config.Read(QStringLiteral("WindowState"), 0);
        if (windowState == 1)
            showMinimized();
        else if (windowState == 2)
            showMaximized();
        else
            showNormal();
        const int treeWidth = config.Read(QStringLiteral("MainTreeWidth"), kDefaultTreeWidth);
        // The detail side gets the rest of the window, but at least 100. With a window of 1000 a
        // tree of 240 leaves 760; a stored 950 would leave 50, so 100 is passed and QSplitter
        // shares the real width in that proportion.
        FSplitter->setSizes({treeWidth, std::max(100, width() - treeWidth)});
        atbAnsicht->setVisible(config.Read(QStringLiteral("ToolbarAnsicht"), 1) == 1);
        // The stored number is the Tag of the sort action. Choosing acSortMJ, made with tag 1,
        // lets SchreibeLayout write 1, and the 1 read here checks acSortMJ again. An unknown
        // number falls back to the alphabetical order.
        const int sortOrder = config.Read(QStringLiteral("SortOrder"), 0);
        if (sortOrder == 1)
            acSortMJ->setChecked(true);
        else if (sortOrder == 2)
            acSortJM->setChecked(true);
        else
            acSortAlphabetisch->setChecked(true);
        UpdateFilterMenuepunkt();
    } else {
        showNormal();
        FSplitter->setSizes({kDefaultTreeWidth, std::max(100, width() - kDefaultTreeWidth)});
        atbAnsicht->setVisible(true);
    }
}

// Writes under the id of the logged-in user, so it has to run before the logout and while the
// database still answers.
void TMainForm::SchreibeLayout() {
    tConfig& config = MitarbeiterConfig(FLogin.BenutzerID());
    config.SetAsInteger(QStringLiteral("MainTreeWidth"), FSplitter->sizes().value(0, kDefaultTreeWidth));
    int state = 0;
    // A window minimized from the maximized state carries both flags in Qt; asked in this order it
    // counts as minimized.
    if (isMinimized())
        state = 1;
    else if (isMaximized())
        state = 2;
    config.SetAsInteger(QStringLiteral("WindowState"), state);
    config.SetAsInteger(QStringLiteral("ToolbarAnsicht"), atbAnsicht->isVisible() ? 1 : 0);
    // The fallback 0 is the code of the alphabetical order, which LeseLayout also assumes when
    // nothing is stored.
    QAction* sort = FSortGroup->checkedAction();
    config.SetAsInteger(QStringLiteral("SortOrder"), sort ? sort->property("Tag").toInt() : 0);
}

void TMainForm::AktionenNachVerbinden() {
    // An error in one of these steps is shown but does not end the start: the connection stands,
    // and the caller goes on with the layout.
    TModelAktionenNachVerbinden schritte(FOptions, *FUser, this);
    try {
        ::AktionenNachVerbinden(schritte, *FUser);
    } catch (const std::exception& e) {
        FUser->Error(QString(), ExceptionText(e));
    }
}

bool TMainForm::event(QEvent* event) {
    // Windows post this after bulk changes that the tree must show: a refresh that empties the cached data.
    if (event->type() == kAktualisierenEvent) {
        Aktualisieren(true);
        return true;
    }
    // The webcam dialog took a photo over: on to the next sibling.
    if (event->type() == kNaechsterKnotenEvent) {
        // Goes through the action and not straight to BaumNavigation, so a disabled command moves
        // nothing.
        actDown->trigger();
        return true;
    }
    if (event->type() == QEvent::WindowActivate && FCheckUpdates != usaKeine)
        // Queued: the search shows messages, which must not open inside the activation itself.
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    return QMainWindow::event(event);
}

void TMainForm::FormActivate() {
    // The kind is copied because FCheckUpdates is cleared before the search. A message box of the
    // search takes the activation away and gives it back, which would queue this method again; the
    // second call then finds usaKeine and returns. The same holds when FormShow and an activation
    // have both queued it.
    const int art = FCheckUpdates;
    if (art != usaMonatMitInfo && art != usaWocheOhneInfo)
        return;
    // Handled once, also when the search fails; the error reaches the application's handler.
    FCheckUpdates = usaKeine;
    // A true result starts the report timer for the kind with information and stops it for the
    // other one. With false the timer is left as it is.
    const bool berichte = FUpdater->AutoSuche(HatRecht(9));
    if (berichte && art == usaMonatMitInfo)
        timerBerichteVersion->start();
    else if (berichte)
        timerBerichteVersion->stop();
    if (art == usaMonatMitInfo)
        Schuldatenabgleich(false);
}

namespace {

// Why the register's data did not arrive, for the user who asked for the comparison.
QString SchulregisterNichtErreichbar(const TOptions& options) {
    const QString adresse = options.SchulregisterAdresse().trimmed();
    if (adresse.isEmpty())
        return QStringLiteral("Der Schuldatenabgleich ist nicht möglich: Es ist keine Adresse des Schulregisters "
                              "eingerichtet.");
    return QStringLiteral("Der Schuldatenabgleich ist nicht möglich: Das Schulregister (%1) ist nicht erreichbar.")
        .arg(adresse);
}

} // namespace

// Fetches the register's data and, on a conflict, leads the user to the school's node.
// IEDStreamComplete does the comparing and leaves its outcome in fabgleich, which is read as soon
// as the download call returns. AImmerMessage governs the messages about an unreachable register
// and about data that are up to date; a conflict is reported in either case.
void TMainForm::Schuldatenabgleich(bool AImmerMessage) {
    // Without the register's address there is nothing to ask: no request goes out, not even through a proxy.
    if (FOptions.SchulregisterAdresse().trimmed().isEmpty()) {
        fabgleich = ajsKeinAbgleich;
        if (AImmerMessage)
            FUser->Inform(QString(), SchulregisterNichtErreichbar(FOptions));
        return;
    }
    if (!FUpdater->PruefeInternetVerbindungFuerSchuldatenAbgleich()) {
        if (AImmerMessage)
            FUser->Inform(QString(), SchulregisterNichtErreichbar(FOptions));
        return;
    }
    // The download callback has no parameter for the caller's wish, so it travels in this field;
    // IEDStreamComplete clears it on both of its ways out.
    fImmerMessage = AImmerMessage;
    // The outcome of this download only: a failed one leaves nothing of an earlier comparison to act on.
    fabgleich = ajsKeinAbgleich;
    ::SchuldatenUebernehmen(*IED, FOptions);
    if (fabgleich != ajsKonflikt)
        return;
    // The school's node among the nodes the tree has made so far, depth first.
    TSchule* schule = AppData().Schule();
    // Compares class name and OID, not pointers, and visits only nodes that exist already. A
    // school whose branch has not been made, or that the present view leaves out, is not found and
    // leads to the message below. The std::function is what allows the lambda to call itself.
    const std::function<TObjectTreeNode*(TObjectTreeNode*)> suche = [&](TObjectTreeNode* node) -> TObjectTreeNode* {
        const TtiObject* object = node->Object();
        if (object && object->ClassName() == QLatin1String("TSchule") && schule && object->OID() == schule->OID())
            return node;
        for (int i = 0; i < node->ChildCount(); ++i)
            if (TObjectTreeNode* treffer = suche(node->Child(i)))
                return treffer;
        return nullptr;
    };
    TObjectTreeNode* knoten = nullptr;
    TObjectTreeModel& model = FTree->Model();
    for (int row = 0; row < model.rowCount() && !knoten; ++row)
        knoten = suche(model.NodeOf(model.index(row, 0)));
    if (knoten) {
        FTree->SetCurrentNode(knoten);
        FTree->setFocus();
    } else {
        FUser->Inform(QString(), QStringLiteral("\"Bitte wechseln Sie in die Ansicht \"Alles anzeigen\". Gehen Sie "
                                                "auf die Seite mit den Schuldaten und führen Sie dort einen "
                                                "Schuldatenabgleich durch."));
    }
}

void TMainForm::IEDStreamComplete(const QByteArray& stream, int result) {
    // Data that cannot be loaded end the matter here. fabgleich then keeps the ajsKeinAbgleich set
    // before the download, so the caller does not act on it.
    if (!SchuldatenLaden(stream, result)) {
        // No answer at all: the register is out of reach (an answer with an error status says nothing, as before).
        if (fImmerMessage && result == TWebDownload::kKeineAntwort)
            FUser->Inform(QString(), SchulregisterNichtErreichbar(FOptions));
        fImmerMessage = false;
        return;
    }
    // A copy in the original's state, so that the comparison finds it clean when the school is; it is dropped.
    const std::unique_ptr<TSchule> kopie = AppData().Schule()->Clone();
    fabgleich = JSONSchule().Abgleich(kopie.get(), FOptions);
    if (fabgleich == ajsKonflikt)
        FUser->Inform(QString(), QStringLiteral("Bitte führen Sie einen Schuldatenabgleich durch!"));
    else if (fabgleich == ajsIstAktuell && fImmerMessage)
        FUser->Inform(QString(), QStringLiteral("Die Schuldaten sind aktuell."));
    fImmerMessage = false;
}

void TMainForm::BerichteVersionPruefen() {
    // A tick without a result leaves the timer running for the next try; with the first true it
    // stops and the status bar is brought up to date.
    if (FOptions.PruefeBerichteIni()) {
        timerBerichteVersion->stop();
        AktualisiereStatusleiste();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A program that is already ending is asked nothing, a close during the start is put off, and
    // only then does FormCloseQuery decide. Ending comes first because a failed start calls
    // Terminate while FImStart is still set.
    if (FTerminateRequested) {
        BeendenOhneFragen();
        event->accept();
        return;
    }
    if (FImStart) {
        // Inside the start a close would pull the ground from under the login; it follows once the start settled.
        FSchliessenNachStart = true;
        event->ignore();
        return;
    }
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TMainForm::BeendenOhneFragen() {
    // A close event can arrive more than once on the way out; the flag lets the server be closed
    // down only the first time.
    if (FBeendenErledigt)
        return;
    FBeendenErledigt = true;
    // Only a given-up login or a failed start says so: the login left no connection, no tree and no frame content,
    // and writes no layout settings. What is left is the local server.
    try {
        // The result is not looked at, unlike in SchliessenOhneFrage, because the program ends in
        // any case.
        TDBControl::CloseDBControl(true);
    } catch (const std::exception& e) {
        FLog.Error(ExceptionText(e));
    }
}

// Decides whether the window may close. If AppData asks for an end without a question, the user
// only gets a notice. Otherwise right 5 and the time of the last backup determine the question's
// text, its kind and its default button. An error on the way counts as yes, so that a broken
// connection does not hold the window open.
bool TMainForm::FormCloseQuery() {
    bool weiter = true;
    try {
        if (FLogin.Active() && AppData().VerkoBeendenOhneNachfragen()) {
            FUser->Inform(TSchliessenFrage::Caption(),
                          QStringLiteral("Verko wird aufgrund Änderungen am aktuell angemeldeten Benutzer \"%1\" "
                                         "beendet. Bitte starten Sie Verko neu, damit die Änderung wirksam wird!")
                              .arg(FOptions.BenutzerName()));
            return SchliessenOhneFrage();
        }
        const TSchliessenFrage frage =
            TSchliessenFrage::Fuer(AppData().HatRecht(5), FBackup->LetztesBackup(), TDateTime::Now());
        weiter = FUser->Ask(TSchliessenFrage::Caption(), frage.Text, TUserAnswer::Yes | TUserAnswer::No,
                            frage.DefaultButton, frage.Kind) == TUserAnswer::Yes;
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Beim Beenden ist ein Fehler aufgetreten.\r\n") + ExceptionText(e));
        weiter = true;
    }
    if (!weiter)
        return false;
    return SchliessenOhneFrage();
}

// Takes the session down: detail view, layout, login, then the database control. It returns false,
// and the window stays, if the detail view may not be left, if the control refuses, or if an
// exception comes up.
bool TMainForm::SchliessenOhneFrage() {
    try {
        if (!CloseDetailView(cdvExit))
            return false;
        // The layout settings and the logout entry need the database, so both are written before a local server
        // of ours is stopped.
        if (FLogin.NormalDestroy() && FLogin.BenutzerActive()) {
            SchreibeLayout();
            // Tells the destructor that the layout is stored. By the time it runs, the user is
            // logged out and there would be nobody to write it for.
            FLayoutGeschrieben = true;
        }
        // Noted before the logout, because only a session that was active may be taken up again
        // when the control refuses to close.
        const bool warAktiv = FLogin.Active();
        FLogin.SetActive(false);
        const bool canClose = TDBControl::CloseDBControl();
        if (!canClose && warAktiv)
            // The user keeps the program open: the server still runs, so the session is taken up again.
            FLogin.SetActive2(true, true);
        return canClose;
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Beim Beenden ist ein Fehler aufgetreten.\r\n") + ExceptionText(e));
        return false;
    }
}

// Example: with an active filter named Klasse 5 the result is Verko [Filter: "Klasse 5"]; without
// an active filter the name is ignored.
QString TMainForm::MainCaption(bool filterAktiv, const QString& filterName) {
    if (!filterAktiv)
        return QStringLiteral("Verko");
    return QStringLiteral("Verko [Filter: \"") + filterName + QStringLiteral("\"]");
}

void TMainForm::AktualisiereMainCaption() {
    // The login is asked first, so AppData is not touched without one. The constructor depends on
    // this, as it calls the method before anybody has logged in.
    const QString caption = MainCaption(FLogin.Active() && AppData().FilterAktiv(), FOptions.FilterName());
    setWindowTitle(caption);
    TMessageBoxUserInteraction::SetApplicationTitle(caption);
}

void TMainForm::UeberVerko() {
    TAboutBoxInfo info = TAboutBoxInfo::OfRunningProgram();
    // Two different names: BenutzerName is the person known to the program, UserName the account
    // with which ConnectDatabase opens the database.
    info.BenutzerName = FOptions.BenutzerName();
    info.MySQLUserName = FOptions.UserName();
    TAboutBox::Execute(this, info);
}

// ---------------------------------------------------------------------------------------------------------------
// IMainView

void TMainForm::NewContentStored(IDetailView* detailView) {
    // A saved new object has no node yet. The parent's children are made anew and sorted, and the
    // node with the object's OID becomes current and is given to the detail host. Without a parent
    // node or an object only the caption is refreshed.
    TtiObject* object = detailView ? detailView->GetContent() : nullptr;
    FDetailViewHost->CaptionAusInhalt();
    TObjectTreeNode* parent = FDetailViewHost->CurrentParentNode();
    if (!parent || !object)
        return;
    // Copied by value, so that the work handed to RunOutsideEvents does not depend on the object
    // still being there when it runs.
    const TOID oid = object->OID();
    // The saved object among the parent's new children; one that the view hides (a filter, a leaver) is not
    // there, and then no node is current.
    FTree->Model().RunOutsideEvents([this, parent, oid] {
        // The select handlers are not asked while the children are made anew and the new node becomes current:
        // the view moves the current node off a removed row (a sibling saved or selected before) to its neighbour
        // or the parent, whose handler would show that node and free the frame that is saving; and the new node,
        // made current so that selection and frame agree, is shown by the frame already.
        struct TOhneHandler {
            TVirtualObjectTree& tree;
            std::function<void(TObjectTreeNode*, TObjectTreeNode*, bool&)> alt;
            // Restoring in the destructor brings the old handler back also when one of the steps
            // below throws.
            ~TOhneHandler() { tree.OnFocusChanging = std::move(alt); }
        };
        const auto zulassen = [](TObjectTreeNode*, TObjectTreeNode*, bool& allowed) { allowed = true; };
        // std::exchange installs the permissive handler and hands the old one to the guard in a
        // single step.
        const TOhneHandler ohneHandler{*FTree, std::exchange(FTree->OnFocusChanging, zulassen)};
        FTree->Model().ReinitChildren(parent);
        FTree->SortNode(parent);
        TObjectTreeNode* found = nullptr;
        for (int i = 0; i < parent->ChildCount() && !found; ++i) {
            TtiObject* child = parent->Child(i)->Object();
            if (child && child->OID() == oid)
                found = parent->Child(i);
        }
        if (found) {
            FTree->SetCurrentNode(found);
            FTree->scrollTo(FTree->Model().IndexOf(found), QAbstractItemView::PositionAtCenter);
        }
        // Runs without a hit too: found is then null, and the host keeps only the parent.
        FDetailViewHost->SetzeKnoten(found, parent);
    });
}

// For an object that already has its node: the node is redrawn, sorted in again and scrolled into
// view. Other than in NewContentStored no children are made anew, so the select handlers need not
// be replaced.
void TMainForm::ContentStored(IDetailView* detailView) {
    FDetailViewHost->CaptionAusInhalt();
    TObjectTreeNode* node = FDetailViewHost->CurrentNode();
    if (!node)
        return;
    TtiObject* object = detailView ? detailView->GetContent() : nullptr;
    if (const auto* lehrer = qobject_cast<const TLehrer*>(object); lehrer && node->Parent()) {
        // The change just saved may decide whether a teacher counts as visible. Visibility is
        // worked out again under the current setting, and the list of visible teachers is
        // refreshed only if it really changed.
        const bool sichtbar = lehrer->Sichtbar(AppData().AbgaengerAusblenden());
        if (sichtbar != node->IsVisible()) {
            FTree->Model().SetVisible(node, sichtbar);
            AppData().AktualisiereLehrerListeSichtbar();
        }
    }
    FTree->Model().NodeChanged(node);
    // The saved caption may stand elsewhere in the order now.
    FTree->SortNode(node->Parent());
    FTree->scrollTo(FTree->Model().IndexOf(node), QAbstractItemView::PositionAtCenter);
}

void TMainForm::SetClientCaption(const QString& value) {
    FClientCaption->setText(QStringLiteral(" ") + value);
}

void TMainForm::SetClientCaption(const QString& text, TtiObject* object) {
    // Nothing to show empties the line altogether, whereas the form with one argument leaves a
    // single blank even for an empty text.
    if (text.isEmpty() && !object) {
        FClientCaption->clear();
        return;
    }
    QString caption = QStringLiteral(" ") + text;
    const TSchueler* schueler = qobject_cast<const TSchueler*>(object);
    // A year record names its pupil through its published property.
    if (!schueler && object)
        schueler = qobject_cast<const TSchueler*>(object->property("Schueler").value<QObject*>());
    if (schueler)
        caption += schueler->IstAktuellAbgaengerAsString();
    // Captions are written for labels that take "&&" for one ampersand ("Lehrer && Mitarbeiter").
    FClientCaption->setText(caption.replace(QStringLiteral("&&"), QStringLiteral("&")));
}

QString TMainForm::GetClientCaption() {
    return FClientCaption->text();
}

bool TMainForm::GetAutoSave() {
    // The switch alone is not enough: without right 3 nothing is stored unasked. AutoSaveGewaehlt
    // gives the bare state of the switch.
    return actAutoSave->isChecked() && HatRecht(3);
}

bool TMainForm::AutoSaveGewaehlt() const {
    return actAutoSave->isChecked();
}

bool TMainForm::CheckDetailViewModified() {
    return FDetailViewHost->CheckDetailViewModified();
}

void TMainForm::AktualisiereSpeichernBefehle() {
    // A command that is hidden, for instance by the rights pass, is skipped, so this refresh does
    // not enable it again.
    if (actSpeichern->isVisible())
        actSpeichern->setEnabled(FDetailViewHost->SpeichernMoeglich());
    if (actZuruecksetzen->isVisible())
        actZuruecksetzen->setEnabled(FDetailViewHost->ZuruecksetzenMoeglich());
}

void TMainForm::AusgewaehltenKnotenNeuZeichnen() {
    if (TObjectTreeNode* node = FTree->CurrentNode())
        FTree->Model().NodeChanged(node);
}

void TMainForm::AbgaengerEinblenden() {
    // With the inactive ones already visible there is nothing to do, and no message appears.
    // Otherwise the setting is changed for good: it is written to the options and not only
    // switched for this pupil.
    if (!FOptions.AbgaengerAusblenden())
        return;
    FUser->Inform(QString(), QStringLiteral("Die nicht Aktiven werden nun eingeblendet, da ansonsten der aktuelle "
                                            "Schüler aufgrund seiner geänderten \"Befristeten Vorgänge\" "
                                            "ausgeblendet werden müsste!"));
    FOptions.SetAbgaengerAusblenden(false);
    FOptions.Write();
    // The save road may run inside the tree's focus change; the tree is rebuilt after it.
    QTimer::singleShot(0, this, [this] { Aktualisieren(true); });
}

bool TMainForm::HatRecht(int recht) const {
    const IRechteProvider* rechte = RechteProvider();
    // As long as there is no rights provider every right is denied.
    return rechte && rechte->HatRecht(recht);
}

// ---------------------------------------------------------------------------------------------------------------
// INavigationTreeHost

bool TMainForm::CloseDetailView(bool freeFrame) {
    // With freeFrame false the frame stays in the host, where FrameFuer can pick it up again if
    // the next node needs the same kind.
    return FDetailViewHost->CloseDetailView(cdvSelect, freeFrame);
}

bool TMainForm::LeaveDetailView() {
    return FDetailViewHost->CloseDetailView(cdvLeave, false);
}

// Returns the hosted frame if it already has the right type, else a new one without a parent,
// which the caller passes on to the detail host. The result can be null, and both callers allow
// for that.
QWidget* TMainForm::FrameFuer(TDetailFrameKind kind) {
    QWidget* hosted = FDetailViewHost->Frame();
    switch (kind) {
    case dfkSchuelerOhneGruppe:
        if (qobject_cast<TSchuelerOhneGruppeFrame*>(hosted))
            return hosted;
        return new TSchuelerOhneGruppeFrame(SchuelerOhneGruppeZaehler(*FUser));
    case dfkLehrerListe:
        if (qobject_cast<TLehrerListeFrame*>(hosted))
            return hosted;
        return new TLehrerListeFrame(*FUser);
    default:
        // The frames of the school, its years, branches, groups, pupils and teachers: those the program registered.
        return DetailFrameFuer(kind, hosted, *FUser);
    }
}

// The host shows the object first. The caption is then set here only for nodes without a frame: a
// single blank for dfkKeiner, the object's own caption where no frame was available.
void TMainForm::ShowDetailView(TtiObject* object, TDetailFrameKind kind, TObjectTreeNode* node) {
    QWidget* frame = FrameFuer(kind);
    FDetailViewHost->ShowDetailView(object, frame, node, node ? node->Parent() : nullptr);
    if (kind == dfkKeiner)
        // A node without a frame of its own (the school-year list): the caption line shows a single blank.
        SetClientCaption(QString());
    else if (!frame && object)
        SetClientCaption(object->Caption(), object);
    AktualisiereSpeichernBefehle();
}

// Shows an object that is not in the tree yet, so the host gets a null node and only the parent
// under which it will appear. NewContentStored reads that parent back after the save. Without a
// frame the answer is false, and the object is destroyed with its unique_ptr.
bool TMainForm::ShowNewDetailView(std::unique_ptr<TtiObject> object, TDetailFrameKind kind,
                                  TObjectTreeNode* parentNode) {
    QWidget* frame = FrameFuer(kind);
    if (!frame)
        return false;
    // Kept for the comparison below: only if the view holds this very object is ownership given
    // up; otherwise the unique_ptr deletes it at the end.
    TtiObject* neu = object.get();
    FDetailViewHost->ShowDetailView(neu, frame, nullptr, parentNode);
    // The frame owns a new object until it is saved into its list.
    if (FDetailViewHost->DetailView() && FDetailViewHost->DetailView()->GetContent() == neu)
        object.release();
    AktualisiereSpeichernBefehle();
    return true;
}


// Counts nested waits, so that an inner one does not end an outer one. Example: a refresh switches
// on (1), a load inside it on (2) and off (1), and only the last off (0) hides the picture and
// brings the pointer back. A surplus off is held at 0, so the next on counts as 1 again.
void TMainForm::SetzeWarteanzeige(bool on) {
    const bool vorher = FWarteanzeige > 0;
    FWarteanzeige += on ? 1 : -1;
    FWarteanzeige = std::max(FWarteanzeige, 0);
    const bool jetzt = FWarteanzeige > 0;
    Image1->setVisible(jetzt);
    if (vorher == jetzt)
        return;
    // The pointer is hidden while the program is busy, unless "/mouseon" keeps it visible.
    const bool zeigerZeigen = !FLogin.Active() || AppData().ShowMouseWhileLoading();
    if (jetzt && !zeigerZeigen && !FZeigerVersteckt) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        FZeigerVersteckt = true;
    } else if (!jetzt) {
        ZeigerWiederZeigen();
    }
    // repaint draws at once, whereas update would wait for an event loop that does not turn while
    // the program is busy.
    Image1->repaint();
}

void TMainForm::ZeigerWiederZeigen() {
    // Qt keeps override cursors on a stack, so a restore without a cursor of our own would remove
    // somebody else's. After Ctrl+Shift+M has shown the pointer during a wait, the end of that
    // wait finds the flag cleared and does nothing.
    if (!FZeigerVersteckt)
        return;
    FZeigerVersteckt = false;
    QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------------------------------
// Refresh

void TMainForm::Aktualisieren(bool AFlushData) {
    // processEvents further down can deliver another F5 or a posted refresh. The flag makes that
    // call return at once, so the tree is not rebuilt in the middle of its own rebuilding.
    if (FImAktualisieren)
        return;
    FImAktualisieren = true;
    SetzeWarteanzeige(true);
    FClientCaption->clear();
    try {
        if (FLogin.Active()) {
            // The position is kept as a path, since the nodes themselves do not survive the
            // closing of the tree.
            TObjectTreePath pfad;
            try {
                pfad = FTree->PathOf(FTree->CurrentNode());
            } catch (...) {
                qDebug("Fehler in Aktualisieren");
            }
            // From the outside in: the frame shows an object of the data and the tree holds nodes
            // for them, so both are closed before the data are flushed. After that the user's
            // login is renewed and the tree is opened on what is read afresh.
            FDetailViewHost->CloseDetailView(cdvAktualisieren, true);
            CloseNavTree();
            if (AFlushData) {
                // A failed flush is passed over, because the tree is closed by now and has to be
                // opened again in any case.
                try {
                    AppData().Flush(true);
                } catch (...) {
                }
            }
            FLogin.SetBenutzerActive(true, true);
            OpenNavTree();
            QCoreApplication::processEvents();
            if (!pfad.empty()) {
                TObjectTreeNode* node = FTree->FindPath(pfad);
                // The path must be found to its end; a node whose object has gone selects nothing.
                if (node && FTree->PathOf(node).size() == pfad.size()) {
                    FTree->SetCurrentNode(node);
                    FTree->setFocus();
                }
            }
        } else {
            // Without a connection the refresh becomes an attempt to log in.
            FLogin.SetActive(true);
        }
        // Asked again, since the branch above may just have made the login.
        if (FLogin.Active()) {
            AppData().ReadLehrerListe();
            AppData().AktualisiereLehrerListeSichtbar();
        }
    } catch (const std::exception& e) {
        // The text is empty unless e is a connection error. Such an error is shown as a warning
        // under its own caption, any other one as plain information.
        const QString verbindung = TDatabaseLogin::VerbindungsfehlerText(e);
        if (!verbindung.isEmpty())
            FUser->Warn(TDatabaseLogin::CaptionVerbindungFehlgeschlagen(), verbindung);
        else
            FUser->Inform(QString(), QStringLiteral("Aktualisieren(Flush): ") + ExceptionText(e));
    }
    // These lines stand behind the handler, so the wait display is switched off and the flag
    // cleared after a reported error too. A missing off would leave the wait counter too high for
    // good.
    FAnsicht->AbgaengerAnzeigeAktualisieren();
    SetzeWarteanzeige(false);
    FImAktualisieren = false;
}

// ---------------------------------------------------------------------------------------------------------------
// IDatabaseLoginHost

bool TMainForm::AcquireDatabaseLogin() {
    return TLoginForm::AcquireLoginInformations(this, FOptions, FUser);
}

// Uses the options as they stand, so the login data have to be in them before this call.
void TMainForm::ConnectDatabase() {
    TtiOPFManager::Get().ConnectDatabase(FOptions.ConnectionString(), FOptions.UserName(), FOptions.UserPassword(),
                                         cMySQLPersistenceLayerName);
    // ErstelleDatenbankLog: the audit log writes with the login just made.
    SetVerkoLog(std::make_unique<tVerkoLog>(DirectConnectionParams(FOptions)));
}

void TMainForm::DisconnectDatabase() {
    TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
}

bool TMainForm::DatenWiederherstellen() {
    return FBackup->ExecuteRestore(bdmAuto, false);
}

bool TMainForm::UpdateDatabase(int major, int minor) {
    // The updater receives the backup as a function that runs under the account it names. The
    // order changes on the way: the lambda takes name and password, while ExecuteBackup expects
    // the password first.
    TDatabaseUpdateServices services{FOptions, *FUser, TAdminConnectionFactory::Default(),
                                     [this](const QString& userName, const QString& password) {
                                         FBackup->ExecuteBackup(bdmDevart, false, password, userName);
                                     },
                                     QString()};
    return ::UpdateDatabase(major, minor, services);
}

void TMainForm::UseAppData() {
    // The hidden mouse switch shows whether the pointer hides while the data load ("/mouseon" keeps it).
    FAnsicht->actMouseONOFF->setChecked(!AppData().ShowMouseWhileLoading());
    // The copies are deleted only after RestoreBenutzer has returned true; otherwise they are
    // kept.
    if (FBackup->RestoreBenutzer())
        FBackup->DeleteKopien();
}

void TMainForm::FreeAppData() {
    // The next user starts at the top of the tree.
    FNavContent->ZustandVergessen();
    ::FreeAppData();
}

void TMainForm::PruefeStoredProcUndView() {
    PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), DirectConnectionParams(FOptions), *FUser);
}

void TMainForm::OpenNavTree() {
    // Fetched at each opening, because the application data may have been flushed or made anew
    // since the last one.
    FNavContent->SetSchuelerOhneGruppe(AppData().SchuelerListe());
    FNavContent->OpenNavTree();
}

void TMainForm::CloseNavTree() {
    // The host has to drop its node pointers first; after CloseNavTree they would point to nodes
    // that are gone.
    FDetailViewHost->KnotenVergessen();
    FNavContent->CloseNavTree();
}

// This form always frees the frame, while the one for the tree leaves that to its caller.
bool TMainForm::CloseDetailView(TCloseDetailViewArt art) {
    return FDetailViewHost->CloseDetailView(art, true);
}

void TMainForm::PruefeAbgebrochenenExport() {
    // Works on a connection of its own and not on that of the persistence layer. If a restore is
    // called for, the lambda receives the name of the backup file.
    TSqlConnection connection;
    connection.Open(DirectConnectionParams(FOptions));
    anonymisierungsmarke::PruefeNachAnmeldung(connection, *FUser, [this](const QString& datei) {
        FBackup->Restore(bdmAuto, datei, QString(), QString(), QString());
    });
}

void TMainForm::CheckImport() {
    // The key file lies with the program's data.
    tSchluessImport::CheckImport(tSchluessImport::SchluessOrdner(), *FUser);
}

void TMainForm::GrundaktionenFreigeben(bool value) {
    // The actions are found by object name among the window's children, so a renamed one silently
    // drops out of this list. SetzeRechteFuer calls this with true before the rights pass, which
    // may then take some of them back.
    for (const char* name :
         {"actPersonSuchen", "actNeuerSchueler", "actToggleTree", "actLaufendesSchuljahrAnzeigen", "acFilterAktiv",
          "acFilterInaktiv", "acFilterSelect", "acFilterAnAus", "AktualisierenAction"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(value);
}

// ---------------------------------------------------------------------------------------------------------------
// Report menus (TBerichtBefehle)

void TMainForm::SetBerichtModul(IBerichtMenuModul* modul) {
    // The module is kept in FBerichte, from where SetzeRechteFuer fetches it for the rights pass.
    FBerichte->SetBerichtModul(modul, mnuBericht);
}

void TMainForm::BuildBerichteMainMenu() {
    FBerichte->BuildBerichteMainMenu();
}

void TMainForm::BuildBerichteMenuItem(QMenu* lMenuItem, const QString& StartVerz, const TSchuljahr* cSchuljahr,
                                      const TOID& AJahrgangsdatenId, const TOID& AGruppeId,
                                      const TOID& ASchulgliederungId, const TOID& ASchuljahrId,
                                      const QString& ExcludeVerz) {
    FBerichte->BuildBerichteMenuItem(lMenuItem, StartVerz, cSchuljahr, AJahrgangsdatenId, AGruppeId, ASchulgliederungId,
                                     ASchuljahrId, ExcludeVerz);
}

TtiObject* TMainForm::AusgewaehltesBaumObjekt() const {
    // The test covers calls made before BuildCentral, when command objects exist already but the
    // tree does not.
    return FTree ? FTree->CurrentObject() : nullptr;
}

void TMainForm::BuildQuickBerichteMenu(const TQuickBerichte& berichte) {
    FBerichte->BuildQuickBerichteMenu(berichte);
}

void TMainForm::ClearBerichtePopup() {
    FBerichte->ClearBerichtePopup();
}

void TMainForm::BuTUebersichtDrucken() {
    FBerichte->BuTUebersichtDrucken();
}

QMenu* TMainForm::QuickBerichtePopup() const {
    return FBerichte->QuickBerichtePopup();
}

QAction* TMainForm::BerichteQuickAction() const {
    return FBerichte->BerichteQuickAction();
}

const QList<QAction*>& TMainForm::BerichteActionList() const {
    return FBerichte->BerichteActionList();
}

const QMap<QString, QAction*>& TMainForm::DEBUGBerichteActionList() const {
    return FBerichte->DEBUGBerichteActionList();
}

// ---------------------------------------------------------------------------------------------------------------
// Group and school-year commands (TGruppenBefehle, TSchuljahrBefehle)

void TMainForm::SetAssistentenModul(IAssistentenModul* modul) {
    FGruppen->SetAssistentenModul(modul);
}

TFachVorgabenListe* TMainForm::FachVorgabenSpeicher() const {
    return FGruppen->FachVorgabenSpeicher();
}

void TMainForm::SetSchuljahrDialogeModul(ISchuljahrDialogeModul* modul) {
    FSchuljahr->SetSchuljahrDialogeModul(modul);
}

ISchuljahrDialogeModul* TMainForm::SchuljahrDialogeModul() const {
    return FSchuljahr->SchuljahrDialogeModul();
}

// ---------------------------------------------------------------------------------------------------------------
// Filter commands (TFilterBefehle)

void TMainForm::SetFilterModul(IFilterMenuModul* modul) {
    FFilterBefehle->SetFilterModul(modul);
}

const QString& TMainForm::AktiverFilter() const {
    return FFilterBefehle->AktiverFilter();
}

void TMainForm::UpdateFilterMenuepunkt() {
    FFilterBefehle->UpdateFilterMenuepunkt();
}

void TMainForm::AktualisiereFilterBefehle() {
    FFilterBefehle->AktualisiereFilterBefehle();
}

void TMainForm::AktiviereFilterBefehl() {
    FFilterBefehle->AktiviereFilter();
}

void TMainForm::FilterDeaktivieren() {
    FFilterBefehle->FilterDeaktivieren();
}

void TMainForm::FilterWaehlen() {
    FFilterBefehle->FilterWaehlen();
}

void TMainForm::FilterAnAus() {
    FFilterBefehle->FilterAnAus();
}

void TMainForm::Terminate() {
    // The flag is set first, so that a close event on the way out asks nothing, and the noted
    // close is dropped because the program ends anyway. The quit is queued, which lets the caller
    // finish its own clean-up.
    FTerminateRequested = true;
    FSchliessenNachStart = false;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TMainForm::LeseBenutzerliste() {
    AppData().LeseBenutzerliste();
}

// Asks for the first password only where no account has one yet; the account with the id 1 is the
// administrator. The result is false only if the user gives up and the program is to end; a
// missing list, a missing account or an existing password all give true.
bool TMainForm::ErsterAdministratorEinrichten() {
    tBenutzerListe* liste = AppData().Benutzerliste();
    if (!liste)
        return true;
    tBenutzer* admin = liste->Find(TOID(1));
    if (!admin || !admin->Passwort().isEmpty())
        return true;
    // One account with a password is enough to get in, so then nothing is asked.
    for (tBenutzer* benutzer : *liste)
        if (!benutzer->Passwort().isEmpty())
            return true;
    QString passwort;
    // Without this password no account could pass the login; so a cancel asks again or ends the program.
    while (!TFormErsterAdministrator::PasswortErfragen(this, admin->Name(), passwort)) {
        if (FTerminateRequested ||
            FUser->Ask(QStringLiteral("Verko-Administrator einrichten"),
                       QStringLiteral("Ohne ein Passwort für den Verko-Administrator \"%1\" kann sich niemand an "
                                      "Verko anmelden.\r\n\r\nWollen Sie das Passwort jetzt vergeben?")
                           .arg(admin->Name()),
                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                       TUserMessageKind::Confirmation) != TUserAnswer::Yes) {
            FUser->Warn(QStringLiteral("Programm nicht angemeldet"),
                        QStringLiteral("Der Verko-Administrator hat kein Passwort erhalten.\r\nBeim nächsten Start "
                                       "wird es erneut erfragt.\r\nDas Programm wird nun beendet."));
            return false;
        }
    }
    admin->SetPasswort(passwort);
    admin->SetPasswortWdh(passwort);
    admin->Save();
    // The options get the same name and password, so that the login that follows can use them
    // without asking again.
    FOptions.SetBenutzerName(admin->Name());
    FOptions.SetBenutzerPassword(passwort);
    return true;
}

bool TMainForm::AcquireBenutzerLogin() {
    // The dialog reports a cancel through this variable, while the caller expects true for going
    // on, hence the negation.
    bool cancelled = false;
    TFormBenutzerAnmeldung::AcquireLoginInformations(this, cancelled, false, FOptions);
    return !cancelled;
}

int TMainForm::ConnectBenutzer() {
    return AppData().ConnectBenutzer();
}

void TMainForm::ZeigeKeinGueltigesPasswort() {
    TZusatzWarnungForm::ZeigeKeinGueltigesPasswort();
}

bool TMainForm::CtrlGedrueckt() {
    // Queries the keyboard itself. keyboardModifiers would give the state of the last event
    // received, which may be out of date when the key was pressed while no events were handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TMainForm::WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId) {
    VerkoLog().WriteLogBenutzerAnmeldung(benutzer, benutzerId);
}

void TMainForm::WriteLogBenutzerAbmeldung() {
    // The log comes into being in ConnectDatabase, so a logout after a failed login has none to
    // write to.
    if (HasVerkoLog())
        VerkoLog().WriteLogBenutzerAbmeldung();
}

void TMainForm::AktualisiereStatusleiste() {
    FWartung->AktualisiereStatusleiste();
}

void TMainForm::SetzeStatusleiste(const std::array<QString, 6>& texte) {
    // Every panel shows its whole text: the user's and the backup's panels keep at least their width, those of the
    // database, the connection and the versions take just their text's width, so that all six fit the window's
    // default width.
    // The connection's folder grows with the user's home path: beyond its panel's width it is shortened in the
    // middle (the hint keeps it whole), else the panels would be drawn over each other.
    constexpr int cBreiten[] = {80, 18, 100, 300, 300, 50};
    // Panel 1 is left out because it holds the wait picture; texte[1] is ignored.
    for (int panel : {0, 2, 3, 4, 5}) {
        QLabel* label = FStatusPanels[panel];
        const QString& ganz = texte[size_t(panel)];
        const QString text =
            panel == 3 ? label->fontMetrics().elidedText(ganz, Qt::ElideMiddle, cBreiten[3] - 2 * label->margin() - 8)
                       : ganz;
        label->setText(text);
        label->setToolTip(ganz);
        // Adds the 8 pixels that were taken off before shortening. With a margin of 0 the folder
        // gets at most 300 - 8 = 292 pixels of text, so breite is at most 300.
        const int breite = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 8;
        // Example for panel 0 with its 80: a text of 60 pixels gives 68 and the panel keeps 80, a
        // text of 100 gives 108 and the panel grows. The panels 2 to 4 take breite as it is and so
        // become narrower again with a shorter text.
        label->setMinimumWidth(panel >= 2 && panel <= 4 ? breite : std::max(cBreiten[panel], breite));
    }
}

void TMainForm::SetBackupDialogs(IBackupDialogs& dialogs) {
    // The dialogs are given at construction, so the module is built anew and whatever the old one
    // held is lost. dialogs stays with the caller and must live as long as the new module.
    FBackup = std::make_unique<TBackupDatenModul>(FOptions, *FUser, TAdminConnectionFactory::Default(), dialogs);
}

void TMainForm::StarteBerichteVersionTimer() {
    timerBerichteVersion->start();
}

void TMainForm::SetFotoFenster(IFotoFenster* fenster) {
    FFotoZuordnung->SetFotoFenster(fenster);
}

void TMainForm::SetzeRechte() {
    SetzeRechteFuer(RechteProvider(), FLogin.BenutzerID());
}


void TMainForm::SetStatistikModul(IStatistikMenuModul* modul) {
    FStatistik = modul;
    FuelleStatistikMenu();
}

void TMainForm::SetBearbeitenModul(IBearbeitenMenuModul* modul) {
    // The old module's entries are taken out through its own action list, so it must still be
    // alive when the next one is set. Passing null only removes.
    if (FBearbeiten)
        for (QAction* action : FBearbeiten->Actions()) {
            mnuBearbeiten->removeAction(action);
            mnuLernmittelausleihe->removeAction(action);
        }
    // The separators do not come from the module, so the window remembers them itself. Deleting an
    // action also takes it out of the menu.
    qDeleteAll(FBearbeitenTrenner);
    FBearbeitenTrenner.clear();
    FBearbeiten = modul;
    if (modul) {
        FBearbeitenTrenner << mnuBearbeiten->addSeparator();
        for (QAction* action : modul->BearbeitenMenuActions()) {
            // A null entry in the module's list stands for a separator.
            if (action)
                mnuBearbeiten->addAction(action);
            else
                FBearbeitenTrenner << mnuBearbeiten->addSeparator();
        }
        mnuLernmittelausleihe->addActions(modul->LernmittelausleiheMenuActions());
    }
    // This module contributes to the statistics menu as well, so that one is built anew with it.
    FuelleStatistikMenu();
}

void TMainForm::FuelleStatistikMenu() {
    // clear deletes only actions that the menu itself owns, here the separators it made; actions
    // owned by others are just taken out. So the menu can be rebuilt any number of times: first
    // the statistics entries, then, behind a separator, those of the editing module.
    mnuStatistik->clear();
    if (FStatistik)
        for (QAction* action : FStatistik->StatistikMenuActions()) {
            if (action)
                mnuStatistik->addAction(action);
            else
                mnuStatistik->addSeparator();
        }
    if (FBearbeiten) {
        mnuStatistik->addSeparator();
        mnuStatistik->addActions(FBearbeiten->StatistikMenuActions());
    }
}

void TMainForm::SetzeRechteFuer(const IRechteProvider* rechte, int benutzerId) {
    // Enabled first, so that the pass starts from the same state for every user and a command
    // barred for the previous one comes back.
    GrundaktionenFreigeben(true);
    TRechtePass::TZiele ziele;
    ziele.Fenster = this;
    ziele.Aktionen = &FAktionen.Aktionen();
    ziele.Sortierung = FSortGroup;
    ziele.LehrerKnoten = FNavContent->Mapping(nmLehrerListe);
    ziele.LehrerPopup = pmLehrerListe;
    // The editing and the statistics modules can be null as long as none has been set; they are
    // handed over as they are.
    ziele.Bearbeiten = FBearbeiten;
    ziele.Berichte = FBerichte->BerichtModul();
    ziele.Statistik = FStatistik;
    ziele.StatistikMenu = mnuStatistik;
    ziele.ExtrasMenu = mnuExtras;
    ziele.MenuBar = menuBar();
    ziele.Navigation = {actUp, actDown, actPgUp, actPgDown};
    ziele.AutoSave = actAutoSave;
    ziele.ReportPath = FOptions.ReportPath();
    fbShowLehrer = TRechtePass::Anwenden(ziele, rechte, benutzerId);
}

void TMainForm::UpdateAktionenFreigeben(const IRechteProvider* rechte) {
    TRechtePass::UpdateAktionenFreigeben(*this, rechte, FOptions.ReportPath());
}
