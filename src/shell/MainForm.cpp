#include "shell/MainForm.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "model/ConfigStores.h"
#include "model/DirectConnection.h"
#include "model/LehrerRoutinen.h"
#include "model/Options.h"
#include "model/PruefeDBFunktion.h"
#include "model/VerkoLog.h"
#include "opf/OPFManager.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/DBControl.h"
#include "persistence/DatabaseUpdate.h"
#include "persistence/LogToLog4D.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/RegVisitors.h"
#include "shell/AboutBox.h"
#include "shell/AdminLoginForm.h"
#include "shell/BackupDialogs.h"
#include "shell/DBStatusForm.h"
#include "shell/DetailFrame.h"
#include "shell/FormBenutzerAnmeldung.h"
#include "shell/FormErsterAdministrator.h"
#include "shell/LoginForm.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SchliessenFrage.h"
#include "shell/SetzeRecht.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPalette>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDefaultTreeWidth = 240;

QString Text(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

TMainForm::TMainForm(TOptions& options, IUserInteraction* user)
    : QMainWindow(nullptr), FOptions(options), FUser(user), FLog(TLogger::Get(QStringLiteral("Main"))),
      FLogin(*this, options) {
    setObjectName("MainForm");
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    FLogToLog4D = std::make_unique<TtiLogToLog4D>();
    FLogToLog4D->SetSeverities(TtiLogToLog4D::AllSeveritiesExceptSQL());
    if (!TtiOPFManager::Get().VisitorManager().IsGroupRegistered(cStandardTaskRead))
        RegisterVisitors();
    FAdminPrompt = std::make_unique<TAdminLoginPrompt>(TAdminConnectionFactory::Default(), this);
    TAdminConnectionFactory::SetDefaultLoginPrompt(FAdminPrompt.get());
    FDBStatus = std::make_unique<TDBStatusDisplay>();
    FBackupDialogs = std::make_unique<TBackupDialogs>(this);
    FBackup = std::make_unique<TBackupDatenModul>(FOptions, *FUser, TAdminConnectionFactory::Default(),
                                                  *FBackupDialogs);
    ConfigStores().SetUserInteraction(FUser);

    BuildActions();
    BuildMenus();
    BuildCentral();
    BuildStatusBar();
    atbAnsicht->hide();
    restoreGeometry(QByteArray::fromBase64(FOptions.MainFormState().toLatin1()));
    AktualisiereMainCaption();
}

TMainForm::~TMainForm() {
    FDetailView.reset();
    // Normally written at the close, while the database still answered; this is for an end without it.
    if (FLogin.NormalDestroy() && !FLayoutGeschrieben) {
        try {
            SchreibeLayout();
        } catch (const std::exception& e) {
            FLog.Error(Text(e));
        }
    }
    try {
        FOptions.SetMainFormState(QString::fromLatin1(saveGeometry().toBase64()));
        FOptions.Write();
    } catch (const std::exception& e) {
        FLog.Error(Text(e));
    }
    TAdminConnectionFactory::SetDefaultLoginPrompt(nullptr);
    ConfigStores().SetUserInteraction(nullptr);
    // The audit log's connection must not outlive the SQL driver registry at process exit.
    SetVerkoLog(nullptr);
}

QAction* TMainForm::NewAction(const QString& name, const QString& caption, int tag) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setProperty("Tag", tag);
    return action;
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

    acToolbarShow = NewAction(QStringLiteral("acToolbarShow"), QStringLiteral("Ansi&chtsleiste"), 0);
    acToolbarShow->setCheckable(true);
}

void TMainForm::BuildMenus() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName("mnuDatei");
    datei->addAction(actProgrammBeenden);

    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    ansicht->setObjectName("mnuAnsicht");
    QMenu* sortierung = ansicht->addMenu(QStringLiteral("S&ortierung"));
    sortierung->setObjectName("mnuSortierung");
    sortierung->addActions(FSortGroup->actions());
    ansicht->addAction(acToolbarShow);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName("mnuHilfe");
    hilfe->addAction(actUeberVerko);

    atbAnsicht = addToolBar(QStringLiteral("Ansicht"));
    atbAnsicht->setObjectName("atbAnsicht");
    atbAnsicht->setToolButtonStyle(Qt::ToolButtonTextOnly);
    atbAnsicht->addActions(FSortGroup->actions());
    connect(acToolbarShow, &QAction::toggled, atbAnsicht, &QWidget::setVisible);
    connect(atbAnsicht, &QToolBar::visibilityChanged, acToolbarShow, &QAction::setChecked);
}

void TMainForm::BuildCentral() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName("splitter");
    FTree = new QTreeView(FSplitter);
    FTree->setObjectName("MainTree");
    FTree->setHeaderHidden(true);

    auto* detail = new QWidget(FSplitter);
    detail->setObjectName("pnlDetail");
    CaptionPanel = new QWidget(detail);
    CaptionPanel->setObjectName("CaptionPanel");
    CaptionPanel->setAutoFillBackground(true);
    FClientCaption = new QLabel(CaptionPanel);
    FClientCaption->setObjectName("lblCaption");
    btnStore = new QPushButton(QStringLiteral("Speichern"), CaptionPanel);
    btnStore->setObjectName("btnStore");
    btnStore->setProperty("Tag", 3);
    btnReset = new QPushButton(QStringLiteral("Zurücksetzen"), CaptionPanel);
    btnReset->setObjectName("btnReset");
    btnReset->setProperty("Tag", 3);
    btnFrameHilfe = new QPushButton(QStringLiteral("Hilfe"), CaptionPanel);
    btnFrameHilfe->setObjectName("btnFrameHilfe");
    for (QPushButton* button : {btnStore, btnReset})
        button->setEnabled(false);
    connect(btnStore, &QPushButton::clicked, this, [this] {
        if (FDetailView && FDetailView->IstGeaendert())
            FDetailView->Speichern();
    });
    connect(btnReset, &QPushButton::clicked, this, [this] {
        if (FDetailView)
            FDetailView->Zuruecksetzen();
    });
    auto* captionLayout = new QHBoxLayout(CaptionPanel);
    captionLayout->setContentsMargins(8, 2, 8, 2);
    captionLayout->setSpacing(8);
    captionLayout->addWidget(FClientCaption, 1);
    captionLayout->addWidget(btnStore);
    captionLayout->addWidget(btnReset);
    captionLayout->addWidget(btnFrameHilfe);
    QPalette palette = CaptionPanel->palette();
    QLinearGradient gradient(0, 0, 1, 0);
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
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({kDefaultTreeWidth, 700});
    setCentralWidget(FSplitter);
    resize(1000, 700);
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbMain");
    const int widths[] = {80, 18, 100, 300, 300, 50};
    int index = 0;
    for (int width : widths) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(index++));
        panel->setFixedWidth(width);
        bar->addWidget(panel);
        FStatusPanels << panel;
    }
    // The wait display's picture sits centred in the second panel and shows only while the program is busy.
    Image1 = new QLabel(FStatusPanels[1]);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16));
    Image1->setGeometry((18 - 16) / 2, 0, 16, 16);
    Image1->hide();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FShownOnce) {
        FShownOnce = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TMainForm::FormShow() {
    try {
        TDBControl::GetInstance(*FUser, FDBStatus.get());
        try {
            FLogin.SetActive(true);
        } catch (const std::exception& e) {
            throw Exception(QStringLiteral("Fehler beim Herstellen der Verbindung zur Datenbank.\r\n") + Text(e));
        }
        if (!FLogin.Active())
            return;
    } catch (const std::exception& e) {
        FUser->Error(QStringLiteral("Programm beenden"), QStringLiteral("Es ist ein Fehler aufgetreten.\r\n") + Text(e) +
                                                             QStringLiteral("\r\nDas Programm wird sich nun beenden."));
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
}

void TMainForm::LeseLayout() {
    if (FLogin.BenutzerActive()) {
        tConfig& config = MitarbeiterConfig(FLogin.BenutzerID());
        const int windowState = config.Read(QStringLiteral("WindowState"), 0);
        if (windowState == 1)
            showMinimized();
        else if (windowState == 2)
            showMaximized();
        else
            showNormal();
        const int treeWidth = config.Read(QStringLiteral("MainTreeWidth"), kDefaultTreeWidth);
        FSplitter->setSizes({treeWidth, std::max(100, width() - treeWidth)});
        atbAnsicht->setVisible(config.Read(QStringLiteral("ToolbarAnsicht"), 1) == 1);
        const int sortOrder = config.Read(QStringLiteral("SortOrder"), 0);
        if (sortOrder == 1)
            acSortMJ->setChecked(true);
        else if (sortOrder == 2)
            acSortJM->setChecked(true);
        else
            acSortAlphabetisch->setChecked(true);
    } else {
        showNormal();
        FSplitter->setSizes({kDefaultTreeWidth, std::max(100, width() - kDefaultTreeWidth)});
        atbAnsicht->setVisible(true);
    }
}

void TMainForm::SchreibeLayout() {
    tConfig& config = MitarbeiterConfig(FLogin.BenutzerID());
    config.SetAsInteger(QStringLiteral("MainTreeWidth"), FSplitter->sizes().value(0, kDefaultTreeWidth));
    int state = 0;
    if (isMinimized())
        state = 1;
    else if (isMaximized())
        state = 2;
    config.SetAsInteger(QStringLiteral("WindowState"), state);
    config.SetAsInteger(QStringLiteral("ToolbarAnsicht"), atbAnsicht->isVisible() ? 1 : 0);
    QAction* sort = FSortGroup->checkedAction();
    config.SetAsInteger(QStringLiteral("SortOrder"), sort ? sort->property("Tag").toInt() : 0);
}

void TMainForm::AktionenNachVerbinden() {
    try {
        EinsatzInFuellen(*FUser);
    } catch (const std::exception& e) {
        FUser->Error(QString(), Text(e));
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormCloseQuery() {
    bool weiter = true;
    try {
        const TSchliessenFrage frage =
            TSchliessenFrage::Fuer(AppData().HatRecht(5), FBackup->LetztesBackup(), TDateTime::Now());
        weiter = FUser->Ask(TSchliessenFrage::Caption(), frage.Text, TUserAnswer::Yes | TUserAnswer::No,
                            frage.DefaultButton, frage.Kind) == TUserAnswer::Yes;
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Beim Beenden ist ein Fehler aufgetreten.\r\n") + Text(e));
        weiter = true;
    }
    if (!weiter)
        return false;
    try {
        if (!CloseDetailView(cdvExit))
            return false;
        // The layout settings and the logout entry need the database, so both are written before a local server
        // of ours is stopped.
        if (FLogin.NormalDestroy() && FLogin.BenutzerActive()) {
            SchreibeLayout();
            FLayoutGeschrieben = true;
        }
        const bool warAktiv = FLogin.Active();
        FLogin.SetActive(false);
        const bool canClose = TDBControl::CloseDBControl();
        if (!canClose && warAktiv)
            // The user keeps the program open: the server still runs, so the session is taken up again.
            FLogin.SetActive2(true, true);
        return canClose;
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Beim Beenden ist ein Fehler aufgetreten.\r\n") + Text(e));
        return false;
    }
}

QString TMainForm::MainCaption(bool filterAktiv, const QString& filterName) {
    if (!filterAktiv)
        return QStringLiteral("Verko");
    return QStringLiteral("Verko [Filter: \"") + filterName + QStringLiteral("\"]");
}

void TMainForm::AktualisiereMainCaption() {
    const QString caption = MainCaption(FLogin.Active() && AppData().FilterAktiv(), FOptions.FilterName());
    setWindowTitle(caption);
    QGuiApplication::setApplicationDisplayName(caption);
}

void TMainForm::UeberVerko() {
    TAboutBoxInfo info = TAboutBoxInfo::OfRunningProgram();
    info.BenutzerName = FOptions.BenutzerName();
    info.MySQLUserName = FOptions.UserName();
    TAboutBox::Execute(this, info);
}

// ---------------------------------------------------------------------------------------------------------------
// IMainView

void TMainForm::NewContentStored(IDetailView* detailView) {
    ContentStored(detailView);
}

void TMainForm::ContentStored(IDetailView* /*detailView*/) {
    FTree->viewport()->update();
}

void TMainForm::SetClientCaption(const QString& value) {
    FClientCaption->setText(value);
}

QString TMainForm::GetClientCaption() {
    return FClientCaption->text();
}

bool TMainForm::GetAutoSave() {
    return false;
}

bool TMainForm::CheckDetailViewModified() {
    if (!FDetailView || !FDetailView->IstGeaendert())
        return true;
    const int answer = FDetailView->IstNeu() ? FDetailView->ShowMessageNewModified()
                                             : FDetailView->ShowMessageModified(true);
    if (answer == mrYes)
        return FDetailView->Speichern();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// IDatabaseLoginHost

bool TMainForm::AcquireDatabaseLogin() {
    return TLoginForm::AcquireLoginInformations(this, FOptions, FUser);
}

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
    TDatabaseUpdateServices services{FOptions, *FUser, TAdminConnectionFactory::Default(),
                                     [this](const QString& userName, const QString& password) {
                                         FBackup->ExecuteBackup(bdmDevart, false, password, userName);
                                     },
                                     QString()};
    return ::UpdateDatabase(major, minor, services);
}

void TMainForm::UseAppData() {
    AppData();
    if (FBackup->RestoreBenutzer())
        FBackup->DeleteKopien();
}

void TMainForm::FreeAppData() {
    ::FreeAppData();
}

void TMainForm::PruefeStoredProcUndView() {
    PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"), DirectConnectionParams(FOptions), *FUser);
}

void TMainForm::OpenNavTree() {
    // The navigation tree's content comes with the tree model; until then the tree stays empty.
}

void TMainForm::CloseNavTree() {
    if (FTree->model())
        FTree->setModel(nullptr);
}

bool TMainForm::CloseDetailView(TCloseDetailViewArt /*art*/) {
    if (!FDetailView)
        return true;
    FDetailView->SetContent(nullptr);
    if (FDetailView->GetContent())
        return false;
    FDetailView.reset();
    SetClientCaption(QString());
    return true;
}

void TMainForm::GrundaktionenFreigeben(bool value) {
    for (const char* name : {"actPersonSuchen", "actNeuerSchueler", "actToggleTree", "actLaufendesSchuljahrAnzeigen",
                             "acFilterAktiv", "acFilterInaktiv", "acFilterSelect", "acFilterAnAus",
                             "AktualisierenAction"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(value);
}

void TMainForm::Terminate() {
    FTerminateRequested = true;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TMainForm::LeseBenutzerliste() {
    AppData().LeseBenutzerliste();
}

void TMainForm::ErsterAdministratorEinrichten() {
    tBenutzerListe* liste = AppData().Benutzerliste();
    if (!liste)
        return;
    tBenutzer* admin = liste->Find(TOID(1));
    if (!admin || !admin->Passwort().isEmpty())
        return;
    for (tBenutzer* benutzer : *liste)
        if (!benutzer->Passwort().isEmpty())
            return;
    QString passwort;
    if (!TFormErsterAdministrator::PasswortErfragen(this, admin->Name(), passwort))
        return;
    admin->SetPasswort(passwort);
    admin->SetPasswortWdh(passwort);
    admin->Save();
    FOptions.SetBenutzerName(admin->Name());
    FOptions.SetBenutzerPassword(passwort);
}

bool TMainForm::AcquireBenutzerLogin() {
    bool cancelled = false;
    TFormBenutzerAnmeldung::AcquireLoginInformations(this, cancelled, false, FOptions);
    return !cancelled;
}

int TMainForm::ConnectBenutzer() {
    return AppData().ConnectBenutzer();
}

void TMainForm::ZeigeKeinGueltigesPasswort() {
    TZusatzWarnungForm::ZeigeZusatzInfo(
        QStringLiteral("Datensicherheit"),
        QStringLiteral("Der angegebene Verko-Benutzer hat kein gültiges oder ein korruptes Passwort. Vor der "
                       "Anmeldung muß Ihnen der Verko-Admnistrator ein Passwort vergeben und Ihnen mitteilen."),
        QStringLiteral("Bitte informieren Sie Ihren Administrator!"));
}

bool TMainForm::CtrlGedrueckt() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TMainForm::WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId) {
    VerkoLog().WriteLogBenutzerAnmeldung(benutzer, benutzerId);
}

void TMainForm::WriteLogBenutzerAbmeldung() {
    if (HasVerkoLog())
        VerkoLog().WriteLogBenutzerAbmeldung();
}

void TMainForm::AktualisiereStatusleiste() {
    FStatusPanels[0]->setText(FOptions.BenutzerName());
    FStatusPanels[2]->setText(FOptions.DatabaseName());
    FStatusPanels[3]->setText(FOptions.ServerName() + u':' + QString::number(FOptions.ServerPort()));
}

void TMainForm::SetzeRechte() {
    const QList<QAction*> actions = findChildren<QAction*>();
    for (QAction* action : actions) {
        if (FSortGroup->actions().contains(action))
            continue;
        SetzeRecht(*action);
    }
    SetzeRecht(*btnStore);
    SetzeRecht(*btnReset);
}
