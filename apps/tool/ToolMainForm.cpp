/*
 * Builds the tool's main window: a stack of pages with a start page in front, and a status bar of
 * four panels. FormCreate connects to the database and reports whether the program may go on; the
 * first show then queues FormShow, which asks for the user's login once the window is up. From
 * there each start button goes through StartFunktion, which checks the rights with Verweigerung
 * before it switches the page or runs a backup or restore. The login state sits in FAnmeldung and
 * the user's data in the shared options, and both the rights check and the status bar read from
 * these options. Closing goes through closeEvent, which asks FormCloseQuery unless Terminate has
 * already decided the end.
 */
#include "tool/ToolMainForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ConfigStores.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/DBControl.h"
#include "shell/AdminLoginForm.h"
#include "shell/BackupDialogs.h"
#include "shell/FormBenutzerAnmeldung.h"
#include "shell/FrameProxyConf.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/UpdaterModul.h"
#include "shell/ZusatzWarnungForm.h"
#include "tool/AnonymisiererFrame.h"
#include "tool/BLZToIBANFrame.h"
#include "tool/BemerkungAendernFrame.h"
#include "tool/FormatierterButton.h"
#include "tool/PLZAendernFrame.h"
#include "tool/StrasseAendernFrame.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// With this user identifier in the options the status bar shows "Bitte anmelden!" instead of a
// user name.
constexpr int cPlatzhalterBenutzer = 999;
// Minimum widths by panel index. AktualisiereStatusleiste falls back to them, so a panel widened
// for a long text shrinks again when a shorter one follows.
constexpr int cPanelBreiten[4] = {80, 100, 180, 50};

} // namespace

// The order of the steps matters: the user interaction must be settled first because the modules
// take it by reference, and the modules must exist before the Build methods run, since these
// dereference them to hand them to the frames.
TToolMainForm::TToolMainForm(TOptions& options, IUserInteraction* user)
    : QMainWindow(nullptr), FOptions(options), FUser(user), FAnmeldung(*this, options) {
    setObjectName("ToolMainForm");
    setWindowTitle(QStringLiteral("Verko-Tool"));
    setProperty("HelpContext", 11);
    // Without an interaction from the caller the form owns a message box one. FUser is the pointer
    // used everywhere after this, whichever of the two it points to.
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    // The result is true when the login was cancelled, not when it succeeded. The flag starts as
    // false, so a dialog that leaves it untouched counts as not cancelled. Being a replaceable
    // function, it can be exchanged without touching BenutzerLoginAbgebrochen.
    OnBenutzerLogin = [this] {
        bool abgebrochen = false;
        TFormBenutzerAnmeldung::AcquireLoginInformations(this, abgebrochen, true, FOptions);
        return abgebrochen;
    };
    FAdminPrompt = std::make_unique<TAdminLoginPrompt>(TAdminConnectionFactory::Default(), this);
    // The factory gets a bare pointer while FAdminPrompt keeps the ownership, so the destructor
    // has to take it back; the same goes for the interaction given to ConfigStores.
    TAdminConnectionFactory::SetDefaultLoginPrompt(FAdminPrompt.get());
    ConfigStores().SetUserInteraction(FUser);
    FUpdater = std::make_unique<TUpdaterModul>(FOptions, *FUser);
    FBackupDialogs = std::make_unique<TBackupDialogs>(this);
    // Takes the dialogs by reference, so FBackupDialogs has to be created before this and before
    // FAnonymSicherung.
    FBackup =
        std::make_unique<TBackupDatenModul>(FOptions, *FUser, TAdminConnectionFactory::Default(), *FBackupDialogs);
    FDaten = std::make_unique<TToolDatenModul>(FOptions, *FUser, this);
    FAnonymSicherung = std::make_unique<TAnonymisiererSicherung>(FOptions, *FUser, TAdminConnectionFactory::Default(),
                                                                 *FBackupDialogs);

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName("pcMain");
    setCentralWidget(pcMain);
    BuildStartPage();
    BuildGlobalesAendern();
    BuildAnonymisierer();
    BuildProxyConf();
    pcMain->setCurrentWidget(tsStart);

    QStatusBar* sbMain = statusBar();
    sbMain->setObjectName("sbMain");
    sbMain->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new QLabel(sbMain);
        FPanels[i]->setObjectName(QStringLiteral("sbMainPanel%1").arg(i + 1));
        FPanels[i]->setMinimumWidth(cPanelBreiten[i]);
        // The last panel reaches to the window's edge.
        sbMain->addWidget(FPanels[i], i == 3 ? 1 : 0);
    }
    resize(820, 560);
}

TToolMainForm::~TToolMainForm() {
    // The pages use the modules, which go before the window's children would.
    delete takeCentralWidget();
    // Both globals would otherwise keep pointers to FAdminPrompt and FOwnUser, which are destroyed
    // with the members as soon as this body ends.
    TAdminConnectionFactory::SetDefaultLoginPrompt(nullptr);
    ConfigStores().SetUserInteraction(nullptr);
    // The settings stores' connections must not outlive the SQL driver registry at process exit.
    ConfigStores().FreeConfigs();
}

void TToolMainForm::BuildStartPage() {
    tsStart = new QWidget(pcMain);
    tsStart->setObjectName("tsStart");
    auto* grid = new QGridLayout(tsStart);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    struct TButton {
        const char* name;
        const char* caption;
    };
    // The captions hold umlauts and HTML markup, hence the conversion with fromUtf8 and the
    // special button class below. The object names are plain ASCII, for which QLatin1String is
    // enough.
    const TButton buttons[] = {
        {"btnAnonymisierer", "<b>Anonymisierter Daten-Export</b><br>Exportiert alle Daten der Schule, entfernt dabei "
                             "aber alle<br>Namen von Personen, Adressen, etc."},
        {"btnGlobalesAendern", "<b>Globales Ändern von Daten</b><br>Erlaubt das globale Ändern von Daten wie "
                               "Postleitzahlen, <br>Straßennamen oder Bemerkungen"},
        {"btnProxy", "<b>Proxy</b><br>Proxy-Konfiguration"},
        {"btnBackup", "<b>Datensicherung </b><br>Sicherung der Verko-Datenbank"},
        {"btnRestoreAuto", "<b>Datenwiederherstellung </b><br>Einspielen einer Verko-Sicherung"},
        {"btnSchliessen", "<b>Schließen</b><br>Beenden das Verko-Tool"},
    };
    // Runs parallel to the first five buttons, so both lists must keep the same order. The sixth
    // button, "btnSchliessen", has no entry here and closes the window instead.
    const TStartFunktion funktionen[] = {sfAnonymisierer, sfGlobalesAendern, sfProxy, sfBackup, sfRestore};
    for (int i = 0; i < 6; ++i) {
        auto* button = new TFormatierterButton(QString::fromUtf8(buttons[i].caption), tsStart);
        button->setObjectName(QLatin1String(buttons[i].name));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Fills two columns row by row: button 3 lands in row 1, column 1, and button 5 in row 2,
        // column 1.
        grid->addWidget(button, i / 2, i % 2);
        if (i < 5)
            connect(button, &QPushButton::clicked, this, [this, f = funktionen[i]] { StartFunktion(f); });
        else
            connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
    pcMain->addWidget(tsStart);
}

// The button only brings the start page back to the front. The page it leaves stays alive in the
// stack with its contents, and nothing is saved or asked on the way.
QPushButton* TToolMainForm::ZurueckButton(QWidget* page, const char* name) {
    auto* button = new QPushButton(QStringLiteral("<< &Zurück"), page);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, this, [this] { pcMain->setCurrentWidget(tsStart); });
    return button;
}

// The frames work on the one database module of the form. They are built before any connection
// exists, because the constructor runs ahead of FormCreate.
void TToolMainForm::BuildGlobalesAendern() {
    tsGlobalesAendern = new QWidget(pcMain);
    tsGlobalesAendern->setObjectName("tsGlobalesAendern");
    pcGlobalesAendern = new QTabWidget(tsGlobalesAendern);
    pcGlobalesAendern->setObjectName("pcGlobalesAendern");
    auto* strasse = new TStrasseAendernFrame(*FDaten, *FUser, pcGlobalesAendern);
    pcGlobalesAendern->addTab(strasse, QStringLiteral("&Straßennamen"));
    auto* plz = new TPLZAendernFrame(*FDaten, *FUser, pcGlobalesAendern);
    pcGlobalesAendern->addTab(plz, QStringLiteral("&Postleitzahlen"));
    auto* bemerkung = new TBemerkungAendernFrame(*FDaten, *FUser, pcGlobalesAendern);
    pcGlobalesAendern->addTab(bemerkung, QStringLiteral("Be&merkungen"));
    auto* bankdaten = new QWidget(pcGlobalesAendern);
    bankdaten->setObjectName("tabBankdaten");
    auto* bankLayout = new QVBoxLayout(bankdaten);
    bankLayout->setContentsMargins(0, 0, 0, 0);
    bankLayout->addWidget(new TBLZToIBANFrame(*FDaten, *FUser, bankdaten));
    pcGlobalesAendern->addTab(bankdaten, QStringLiteral("Bankdaten"));
    pcGlobalesAendern->setCurrentIndex(0);

    auto* unten = new QHBoxLayout;
    unten->addWidget(ZurueckButton(tsGlobalesAendern, "btnZurueckGlobalesAendern"));
    unten->addStretch();
    auto* layout = new QVBoxLayout(tsGlobalesAendern);
    layout->addWidget(pcGlobalesAendern, 1);
    layout->addLayout(unten);
    pcMain->addWidget(tsGlobalesAendern);
}

void TToolMainForm::BuildAnonymisierer() {
    tsAnonymisierer = new QWidget(pcMain);
    tsAnonymisierer->setObjectName("tsAnonymisierer");
    auto* inhalt = new QWidget(tsAnonymisierer);
    inhalt->setObjectName("pnlAnonymisierer");
    auto* inhaltLayout = new QVBoxLayout(inhalt);
    inhaltLayout->setContentsMargins(0, 0, 0, 0);
    inhaltLayout->addWidget(
        new TAnonymisiererFrame(*FDaten, FOptions, *FUser, *FBackupDialogs, *FAnonymSicherung, inhalt));
    auto* unten = new QHBoxLayout;
    unten->addWidget(ZurueckButton(tsAnonymisierer, "btnZurueckAnonymisierer"));
    unten->addStretch();
    auto* layout = new QVBoxLayout(tsAnonymisierer);
    layout->addWidget(inhalt, 1);
    layout->addLayout(unten);
    pcMain->addWidget(tsAnonymisierer);
}

// Only builds the controls. The settings are read each time StartFunktion opens the page, so the
// fields are not filled here.
void TToolMainForm::BuildProxyConf() {
    tsProxyConf = new QWidget(pcMain);
    tsProxyConf->setObjectName("tsProxyConf");
    frameProxyConf = new TframeProxyConf(tsProxyConf);
    frameProxyConf->setObjectName("frameProxyConf");
    frameProxyConf->SetUpdater(FUpdater.get());
    auto* speichern = new QPushButton(QStringLiteral("Proxy-Konf. speichern"), tsProxyConf);
    speichern->setObjectName("btnProxySpeichern");
    connect(speichern, &QPushButton::clicked, this, &TToolMainForm::ProxySpeichern);
    auto* unten = new QHBoxLayout;
    unten->addWidget(ZurueckButton(tsProxyConf, "btnZurueckProxyConf"));
    unten->addStretch();
    unten->addWidget(speichern);
    auto* layout = new QVBoxLayout(tsProxyConf);
    layout->addWidget(frameProxyConf, 1);
    layout->addLayout(unten);
    pcMain->addWidget(tsProxyConf);
}

// False means that the program is not to go on. A false from ConnectToDatabase is passed on
// without a further message, while an exception from the connection or the mark check is shown
// here first.
bool TToolMainForm::FormCreate() {
    FAnmeldung.SetBenutzerActive(false, false);
    pcMain->setCurrentWidget(tsStart);
    try {
        if (!FDaten->ConnectToDatabase())
            return false;
        // A killed anonymised export may have left the school's data anonymised: the restore is offered first.
        FDaten->PruefeAnonymMarke(
            [this](const QString& datei) { FBackup->Restore(bdmAuto, datei, QString(), QString(), QString()); });
    } catch (const std::exception& e) {
        FUser->Error(QString(), ExceptionText(e));
        return false;
    }
    // Appends to the title already set, giving for example "Verko-Tool (Schulnummer: 123456)". A
    // second successful call would append the number again.
    setWindowTitle(QStringLiteral("%1 (Schulnummer: %2)").arg(windowTitle(), FOptions.Schulnummer()));
    return true;
}

void TToolMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event again whenever the window is shown after being hidden; the flag keeps
    // the login from being started a second time.
    if (!FShown) {
        FShown = true;
        // After the window is on screen: the login dialog belongs to it.
        QTimer::singleShot(0, this, &TToolMainForm::FormShow);
    }
}

// The login may end in Terminate. The window is then about to close, so the status bar is left
// alone.
void TToolMainForm::FormShow() {
    SetBenutzerActive(true, false);
    if (!FTerminateRequested)
        AktualisiereStatusleiste();
}

void TToolMainForm::SetBenutzerActive(bool value, bool ohneDialog) {
    FAnmeldung.SetBenutzerActive(value, ohneDialog);
}

// True stands for cancelled, as OnBenutzerLogin returns it.
bool TToolMainForm::BenutzerLoginAbgebrochen() {
    return OnBenutzerLogin();
}

int TToolMainForm::ConnectBenutzer() {
    return FDaten->ConnectBenutzer();
}

bool TToolMainForm::CtrlGedrueckt() {
    // Asks for the state of the keys at this moment; keyboardModifiers would only give the state
    // as of the last event Qt has processed.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TToolMainForm::ZeigeKeinGueltigesPasswort() {
    TZusatzWarnungForm::ZeigeKeinGueltigesPasswort();
}

// The flag is set first so that closeEvent accepts without asking FormCloseQuery. The close itself
// waits for the event loop, which lets the caller, such as a login still in progress, return
// before the window goes.
void TToolMainForm::Terminate() {
    FTerminateRequested = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

// Gives either no text at all, for user identifier 0, or exactly four in panel order: user,
// database, versions, backup note. The time is passed in rather than read here, so the result
// depends on the arguments alone.
QStringList TToolMainForm::StatusleistenTexte(const TOptions& options, TDateTime letztesBackup, TDateTime jetzt) {
    if (options.BenutzerID() == 0)
        return {};
    QStringList texte;
    texte << (options.BenutzerID() == cPlatzhalterBenutzer ? QStringLiteral("Bitte anmelden!")
                                                           : options.BenutzerName());
    texte << QStringLiteral("DB: ") + options.DatabaseName();
    texte << QStringLiteral("Versionen: DB %1.%2 / Ber. %3")
                 .arg(options.DBVersionMajor())
                 .arg(options.DBVersionMinor())
                 .arg(options.WebVersionBerichte());
    if (letztesBackup.IsEmpty()) {
        texte << QStringLiteral("Noch keine Sicherung erstellt.");
    } else {
        // The difference counts in days and its fraction is cut off: 14.9 days become 14 and leave
        // the panel empty, 15.2 become 15 and show "Letzte Sicherung vor 15 Tagen". A backup dated
        // in the future gives a negative number and also stays silent.
        const qint64 tage = qint64(std::trunc(jetzt - letztesBackup));
        texte << (tage < 15 ? QString() : QStringLiteral("Letzte Sicherung vor %1 Tagen").arg(tage));
    }
    return texte;
}

void TToolMainForm::AktualisiereStatusleiste() {
    // The same condition under which StatusleistenTexte returns an empty list, so past this point
    // there is a text for each of the four panels.
    if (FOptions.BenutzerID() == 0) {
        statusBar()->hide();
        return;
    }
    const QStringList texte = StatusleistenTexte(FOptions, FBackup->LetztesBackup(), TDateTime::Now());
    for (int i = 0; i < 4; ++i) {
        FPanels[i]->setText(texte.value(i));
        // A longer text widens its panel rather than being cut off.
        FPanels[i]->setMinimumWidth(std::max(cPanelBreiten[i], FPanels[i]->sizeHint().width()));
    }
    statusBar()->show();
}

// An empty result means the function is allowed; otherwise it is the message for the user. The
// role in the options counts only together with an active login, so a role left in the options
// does not open anything by itself.
QString TToolMainForm::Verweigerung(TStartFunktion funktion, bool benutzerActive, const TOptions& options) {
    const bool admin = benutzerActive && options.IsAdmin();
    switch (funktion) {
    case sfAnonymisierer:
        return admin ? QString()
                     : QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Daten zu anonymisieren und zu "
                                      "exportieren!");
    case sfGlobalesAendern:
        // The one function that asks for IsBenutzer instead of the administrator role.
        return benutzerActive && options.IsBenutzer()
                   ? QString()
                   : QStringLiteral("Aktueller Benutzer hat keine Rechte zum Ändern der Daten");
    case sfProxy:
        return admin ? QString() : QStringLiteral("Aktueller Benutzer hat keine Rechte zum Ändern der Daten");
    case sfBackup:
        return admin ? QString() : QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Datensicherung anzulegen!");
    case sfRestore:
        return admin ? QString()
                     : QStringLiteral("Aktueller Benutzer fehlen die Rechte, um Datensicherung einzuspielen und "
                                      "wiederherzustellen!");
    }
    return QString();
}

// The rights are checked on every click, not when the buttons are built, because the login happens
// after that. Exceptions end here in a message, as they must not travel through Qt's event
// handling.
void TToolMainForm::StartFunktion(TStartFunktion funktion) {
    const QString verweigerung = Verweigerung(funktion, FAnmeldung.BenutzerActive(), FOptions);
    if (!verweigerung.isEmpty()) {
        FUser->Inform(QString(), verweigerung);
        return;
    }
    try {
        switch (funktion) {
        case sfAnonymisierer:
            pcMain->setCurrentWidget(tsAnonymisierer);
            break;
        case sfGlobalesAendern:
            pcMain->setCurrentWidget(tsGlobalesAendern);
            break;
        case sfProxy:
            // Role and mode are set before loading, and the page comes to the front last, so if
            // loading raises, the start page stays visible with the error message.
            frameProxyConf->SetBenutzerRolle(FOptions.RollenID());
            // Can be fixed to true because Verweigerung lets only administrators get this far.
            frameProxyConf->SetAdminModus(true);
            frameProxyConf->Laden();
            pcMain->setCurrentWidget(tsProxyConf);
            break;
        case sfBackup:
            FBackup->ExecuteBackup(bdmDevart);
            // The last panel depends on the time of the last backup, so it is computed anew after
            // the run. An exception skips this and leaves the old text.
            AktualisiereStatusleiste();
            break;
        case sfRestore:
            FBackup->ExecuteRestore(bdmAuto, true);
            AktualisiereStatusleiste();
            break;
        }
    } catch (const std::exception& e) {
        FUser->Error(QString(), ExceptionText(e));
    }
}

// Connected directly to the button, outside StartFunktion, and therefore needs its own catch.
void TToolMainForm::ProxySpeichern() {
    try {
        frameProxyConf->Speichern();
    } catch (const std::exception& e) {
        FUser->Error(QString(), ExceptionText(e));
    }
}

// An ignored event keeps the window open. This is reached by the "Schließen" button, the window's
// own close control and Terminate alike.
void TToolMainForm::closeEvent(QCloseEvent* event) {
    if (FTerminateRequested || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// A failure while closing counts as a refusal: the error is shown and the window stays open, so
// the user can try again.
bool TToolMainForm::FormCloseQuery() {
    try {
        return TDBControl::CloseDBControl();
    } catch (const std::exception& e) {
        FUser->Error(QString(), ExceptionText(e));
        return false;
    }
}
