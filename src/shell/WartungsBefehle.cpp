/*
 * Carries out the main window's commands for backup, restore, logins, update searches, help and
 * external tools, and composes the status bar texts. The constructor creates the actions through
 * the form and connects them to the methods, which then work on FForm and FOptions. Backup,
 * restore and the maintenance tool first have the detail view released and the navigation tree
 * closed, then do their work and bring the window up to date. Help pages, documents and web pages
 * all leave through FOeffnen. For the status bar, one step collects the data and a second turns it
 * into text.
 */
#include "shell/WartungsBefehle.h"

#include "base/CommandExec.h"
#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/ProgramData.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/VirtualObjectTree.h"
#include "db/SqlQuery.h"
#include "model/ApplicationData.h"
#include "model/ConfigStores.h"
#include "model/DirectConnection.h"
#include "model/Gruppe.h"
#include "model/HelperReparaturen.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/DBControl.h"
#include "shell/BefehlsSchritte.h"
#include "shell/DetailView.h"
#include "shell/LoginForm.h"
#include "shell/MainForm.h"
#include "shell/MessageDialog.h"
#include "shell/ModalDialog.h"
#include "shell/OptionenForm.h"
#include "shell/UpdaterModul.h"
#include "shell/UserAdminForm.h"
#include "shell/ZusatzFrageForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>

#include <cmath>

namespace {

// An absolute path has to become a file URL: parsed as an address, a Windows path would have its
// drive letter taken for the scheme. Anything else, including a relative path, is taken as an
// address.
bool StandardOeffnen(const QString& ziel) {
    const QUrl url = QFileInfo(ziel).isAbsolute() ? QUrl::fromLocalFile(ziel) : QUrl(ziel);
    return QDesktopServices::openUrl(url);
}

} // namespace

// Works on the passed data alone and asks neither the form nor the options. Field 1 is left empty.
std::array<QString, 6> StatusleistenTexte(const TStatusleistenDaten& d) {
    std::array<QString, 6> texte;
    // The id 999 stands for nobody being logged in.
    texte[0] = d.BenutzerId == 999 ? QStringLiteral("Bitte anmelden!") : d.BenutzerName;
    texte[2] = QStringLiteral("DB: ") + d.DatenbankName;
    // On the server machine the data path is shown, elsewhere the account and host joined as
    // user@server.
    texte[3] = QStringLiteral("DB-Verb.: ") +
               (d.IsServer ? d.DatenbankPfad : QStringLiteral("%1@%2").arg(d.DatenbankBenutzer, d.ServerName));
    // With program version 10.2, database 7 and 3 and reports 45 this reads "Versionen: Verko 10.2
    // / DB 7.3 / Ber. 45".
    texte[4] = QStringLiteral("Versionen: Verko %1 / DB %2.%3 / Ber. %4")
                   .arg(d.ProgrammVersion)
                   .arg(d.DBMajor)
                   .arg(d.DBMinor)
                   .arg(d.BerichtVersion);
    // Without right 5, or with a backup less than 15 days old, the field stays empty.
    if (d.Recht5) {
        if (d.LetztesBackup.IsEmpty()) {
            texte[5] = QStringLiteral("Noch keine Sicherung erstellt.");
        } else {
            // The difference is in days with a fraction, and only full days count: 14.9 gives 14
            // and no text, 15.2 gives 15 and "Letzte Sicherung vor 15 Tagen".
            const int tage = int(std::floor(d.Jetzt - d.LetztesBackup));
            if (tage >= 15)
                texte[5] = QStringLiteral("Letzte Sicherung vor %1 Tagen").arg(tage);
        }
    }
    return texte;
}

// Gives the number of the help page for a tree object; a list shares the page of its elements. 0
// means no page, for null as well as for a class not named here. The casts also match derived
// classes, so the first fitting test wins.
int HilfeKontextFuerObjekt(const TtiObject* o) {
    if (!o)
        return 0;
    if (qobject_cast<const TSchule*>(o))
        return 34;
    if (qobject_cast<const TSchueler*>(o) || qobject_cast<const TSchuelerOhneZuordnungListe*>(o))
        return 35;
    if (qobject_cast<const TLehrer*>(o) || qobject_cast<const TLehrerListe*>(o))
        return 36;
    if (qobject_cast<const TSchuljahr*>(o) || qobject_cast<const TSchuljahrListe*>(o))
        return 37;
    if (qobject_cast<const TSchulgliederung*>(o) || qobject_cast<const TSchulgliederungsListe*>(o))
        return 58;
    if (qobject_cast<const TGruppe*>(o))
        return 71;
    if (qobject_cast<const TJahrgangsdaten*>(o))
        return 78;
    return 0;
}

// 34 leads to "hilfe/34.html", 0 or less to the index page. A missing page gives an empty string
// and does not fall back to the index.
QString HilfeSeite(int helpId) {
    const QString name = helpId > 0 ? QStringLiteral("hilfe/%1.html").arg(helpId) : QStringLiteral("hilfe/index.html");
    const QString datei = FindProgramData(name);
    return QFileInfo(datei).isFile() ? datei : QString();
}

// The form is the QObject parent and so deletes this object. The actions are created by the form
// as well; the members here only refer to them.
TWartungsBefehle::TWartungsBefehle(TMainForm& form, TOptions& options)
    : QObject(&form), FForm(form), FOptions(options), FOeffnen(&StandardOeffnen) {
    actDatensicherungDevart = Neu("actDatensicherungDevart", QStringLiteral("&Datensicherung..."), 5);
    // Both backup actions share one method: False selects bdmDevart, True, from the hidden action,
    // bdmExe.
    connect(actDatensicherungDevart, &QAction::triggered, this, [this] { Datensicherung(false); });
    actDatensicherung = Neu("actDatensicherung", QStringLiteral("&Datensicherung (alt)..."), 5);
    actDatensicherung->setVisible(false);
    connect(actDatensicherung, &QAction::triggered, this, [this] { Datensicherung(true); });
    actDatenwiederherstellung = Neu("actDatenwiederherstellung", QStringLiteral("D&atenwiederherstellung..."), 6);
    connect(actDatenwiederherstellung, &QAction::triggered, this, &TWartungsBefehle::Datenwiederherstellung);
    actFotosLoeschen = Neu("actFotosLoeschen", QStringLiteral("&Fotos löschen..."), 12);
    connect(actFotosLoeschen, &QAction::triggered, this, &TWartungsBefehle::FotosLoeschen);
    actButPruefen = Neu("actButPruefen", QStringLiteral("&Bildung-und-Teilhabe-Bescheinigungen prüfen..."), 0);
    connect(actButPruefen, &QAction::triggered, this, &TWartungsBefehle::DoBUTpruefen);
    actVerkoTool = Neu("actVerkoTool", QStringLiteral("Verko-Tool..."), 3, 11);
    connect(actVerkoTool, &QAction::triggered, this, &TWartungsBefehle::VerkoToolStarten);
    actOptionen = Neu("actOptionen", QStringLiteral("&Optionen..."), 3, 8);
    connect(actOptionen, &QAction::triggered, this, &TWartungsBefehle::Optionen);
    actBenutzerverwaltung = Neu("actBenutzerverwaltung", QStringLiteral("&Datenbankverwalter..."), 3, 9);
    connect(actBenutzerverwaltung, &QAction::triggered, this, &TWartungsBefehle::Benutzerverwaltung);
    actAnmelden = Neu("actAnmelden", QStringLiteral("Anmelden"), 0);
    connect(actAnmelden, &QAction::triggered, this, &TWartungsBefehle::Anmelden);
    actBenutzerAnmelden = Neu("actBenutzerAnmelden", QStringLiteral("Be&nutzer anmelden..."), 0);
    actBenutzerAnmelden->setVisible(false);
    connect(actBenutzerAnmelden, &QAction::triggered, this, &TWartungsBefehle::BenutzerAnmelden);

    // The tags 10 and 9 of the update actions are also the numbers of the rights their methods ask
    // for.
    actWebBerichtUpdate = Neu("actWebBerichtUpdate", QStringLiteral("&Berichts-Updates suchen"), 10);
    connect(actWebBerichtUpdate, &QAction::triggered, this, &TWartungsBefehle::BerichtsUpdatesSuchen);
    actWebUpdateMitLog = Neu("actWebUpdateMitLog", QStringLiteral("P&rogramm-Updates suchen"), 9);
    // The visible command uses the logging download script, the hidden one the plain address.
    connect(actWebUpdateMitLog, &QAction::triggered, this, [this] { ProgrammUpdatesSuchen(true); });
    actWebUpdate = Neu("actWebUpdate", QStringLiteral("&Programm-Updates suchen ALT"), 9);
    actWebUpdate->setVisible(false);
    connect(actWebUpdate, &QAction::triggered, this, [this] { ProgrammUpdatesSuchen(false); });

    // Shown only where the options name the installer kind that brings its own installer program.
    actKHXInstaller = Neu("actKHXInstaller", QStringLiteral("KHX-Installer starten..."), 0);
    actKHXInstaller->setVisible(FOptions.VerkoInstallArt() == diaKHXInstaller);
    connect(actKHXInstaller, &QAction::triggered, this, &TWartungsBefehle::KHXInstallerStarten);

    actInhalt = Neu("actInhalt", QStringLiteral("&Inhalt"), 0, 13, 19);
    // 0 opens the index page.
    connect(actInhalt, &QAction::triggered, this, [this] { HilfeZeigen(0); });
    actHilfePDF = Neu("actHilfePDF", QStringLiteral("&Hilfe (PDF)"), 0, 0, 19);
    connect(actHilfePDF, &QAction::triggered, this, [this] {
        DokumentOeffnen(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Hilfe.pdf")));
    });
    // Builds the handler for a document in the report folder. The folder is read at the click, so
    // a changed option takes effect at once. Only the pointer to the name is captured, so callers
    // must pass string literals or other text that lives as long as the action.
    const auto berichtsDokument = [this](const char* name) {
        return [this, name] { DokumentOeffnen(QDir(FOptions.ReportPath()).filePath(QLatin1String(name))); };
    };
    actBerichtsbeschreibungenCHM =
        Neu("actBerichtsbeschreibungenCHM", QStringLiteral("Beri&chtsbeschreibungen (chm)"), 0, 0, 19);
    connect(actBerichtsbeschreibungenCHM, &QAction::triggered, this, berichtsDokument("Berichtsbeschreibungen.chm"));
    actBerichtsbeschreibungen =
        Neu("actBerichtsbeschreibungen", QStringLiteral("B&erichtsbeschreibungen (PDF)"), 0, 0, 19);
    connect(actBerichtsbeschreibungen, &QAction::triggered, this, berichtsDokument("Berichtsbeschreibungen.pdf"));
    // The context help and the two manuals of the former report designer stay hidden, as the catalogue has them.
    HelpContextAction1 = Neu("HelpContextAction1", QStringLiteral("&Kontexthilfe"), 0);
    HelpContextAction1->setVisible(false);
    connect(HelpContextAction1, &QAction::triggered, this, &TWartungsBefehle::FrameHilfe);
    actHilfeFastReport = Neu("actHilfeFastReport", QStringLiteral("&Fast-Report Benutzerhandbuch"), 0);
    actHilfeFastReport->setVisible(false);
    connect(actHilfeFastReport, &QAction::triggered, this, [this] {
        DokumentOeffnen(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("FRUser.chm")));
    });
    actHilfeFastReportDev = Neu("actHilfeFastReportDev", QStringLiteral("Fast-Report Entwicklerhandbuch"), 0);
    actHilfeFastReportDev->setVisible(false);
    connect(actHilfeFastReportDev, &QAction::triggered, this, [this] {
        DokumentOeffnen(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DeveloperManual-en.chm")));
    });
    actVersionshinweiseBerichte = Neu("actVersionshinweiseBerichte", QStringLiteral("&Versionshinweise Berichte"), 0);
    connect(actVersionshinweiseBerichte, &QAction::triggered, this, berichtsDokument("VersionshinweiseBerichte.rtf"));
    actVerkoForum = Neu("actVerkoForum", QStringLiteral("&Verko-Forum"), 0);
    // The address is read from the options at the click, not when the action is created.
    connect(actVerkoForum, &QAction::triggered, this, [this] { WebSeiteOeffnen(FOptions.ForumAdresse()); });
    actSorvoWWW = Neu("actSorvoWWW", QStringLiteral("&Schulverwaltung auf dem Sorvo"), 0);
    connect(actSorvoWWW, &QAction::triggered, this, [this] { WebSeiteOeffnen(FOptions.SchulverwaltungAdresse()); });
    actHCFrameHilfe = Neu("actHCFrameHilfe", QStringLiteral("Hilfe"), 0, 0, 23);
    actHCFrameHilfe->setToolTip(QStringLiteral("Hilfe zur aktuellen Ansicht"));
    // Whether this action is enabled is decided by Aktualisiere.
    connect(actHCFrameHilfe, &QAction::triggered, this, &TWartungsBefehle::FrameHilfe);
    acZeichentabelle = Neu("acZeichentabelle", QStringLiteral("Sond&erzeichen aus Zeichentabelle"), 3, 0, 35);
    acZeichentabelle->setIconText(QStringLiteral("Sonderzeichen aus Zeichentabelle"));
    connect(acZeichentabelle, &QAction::triggered, this, &TWartungsBefehle::Zeichentabelle);
}

TWartungsBefehle::~TWartungsBefehle() = default;

// The form does the creating, so every action made here is set up in the same way.
QAction* TWartungsBefehle::Neu(const char* name, const QString& caption, int tag, int helpContext, int image) {
    return FForm.NewAction(QLatin1String(name), caption, tag, helpContext, image);
}

// -- backup and restore ------------------------------------------------------------------------------------------

void TWartungsBefehle::Datensicherung(bool alt) {
    // Unsaved changes are settled before anything is closed; a refusal leaves the window as it
    // was.
    if (!AenderungenPruefen(FForm))
        return;
    // Remembered now, because only a window that was connected gets its user list and tree back
    // afterwards.
    const bool verbunden = FForm.Active();
    // Two levels of cleanup: the inner block reopens the tree after a failed backup, the outer one
    // refreshes the status bar, also when the reopening itself fails. The exception then goes on
    // to the caller.
    try {
        if (verbunden) {
            if (!DetailViewFreigeben(FForm))
                return;
            FForm.CloseNavTree();
            // Has to come before the backup, so that changes still held in memory are part of it.
            AppData().Flush(true);
        }
        try {
            FForm.Backup().ExecuteBackup(alt ? bdmExe : bdmDevart);
        } catch (...) {
            if (verbunden) {
                FForm.LeseBenutzerliste();
                FForm.OpenNavTree();
            }
            throw;
        }
        if (verbunden) {
            FForm.LeseBenutzerliste();
            FForm.OpenNavTree();
        }
    } catch (...) {
        AktualisiereStatusleiste();
        throw;
    }
    // The text about the last backup may have changed.
    AktualisiereStatusleiste();
}

void TWartungsBefehle::Datenwiederherstellung() {
    // The question is whether to keep the present users, while the parameter says whether to take
    // those of the backup, so Yes passes False and No passes True. Closing the dialog with any
    // other result restores nothing.
    const int antwort = TZusatzFrageForm::ZeigeZusatzFrage(
        QStringLiteral("Benutzerdaten behalten"),
        QStringLiteral("Bei der Datenwiederherstellung würden auch die alten \r\nBenutzerdaten wiederhergestellt "
                       "werden.\r\nSollen die Benutzer und Passwörter der gerade\r\ngeöffneten Installation erhalten "
                       "bleiben statt\r\ndiejenigen der Sicherung einzuspielen?"));
    if (antwort == mrYes)
        DatenWiederherstellen(false);
    else if (antwort == mrNo)
        DatenWiederherstellen(true);
}

void TWartungsBefehle::DatenWiederherstellen(bool benutzerAusSicherung) {
    if (!AenderungenPruefen(FForm))
        return;
    const bool verbunden = FForm.Active();
    QString filterName;
    // Everything that hangs on the old data is taken down in order: detail view, tree, filter,
    // login, configuration stores. Without a connection there is nothing to take down.
    if (verbunden) {
        if (!DetailViewFreigeben(FForm))
            return;
        FForm.CloseNavTree();
        // Read before the filter is switched off and its option emptied, since this is the only
        // record for setting it again.
        filterName = FForm.AktiverFilter();
        FForm.FilterDeaktivieren();
        // Closed a second time, so that the tree is shut for the restore whatever switching the
        // filter off did to it.
        FForm.CloseNavTree();
        FOptions.SetFilterName(QString());
        FForm.Login().SetActive(false);
        ConfigStores().FreeConfigs();
    }
    FForm.Backup().ExecuteRestore(bdmAuto, benutzerAusSicherung);
    if (verbunden) {
        // The backup's users log in anew; the kept ones reconnect without the dialog.
        FForm.Login().SetActive2(true, !benutzerAusSicherung);
        // The new login may fail or be cancelled; then the tree stays closed and the filter is not
        // set again.
        if (!FForm.Active())
            return;
        FForm.AktionenNachVerbinden();
        FForm.OpenNavTree();
        FForm.Schuldatenabgleich(false);
    }
    // The restored data may lack the filter. The order of the conditions matters: the query runs
    // only when there is a name and a login.
    if (!filterName.isEmpty() && FForm.Active() && FilterVorhanden(filterName))
        FOptions.SetFilterName(filterName);
    FForm.UpdateFilterMenuepunkt();
}

// Asks the database over a connection of its own. The name is bound as a parameter, so quotes in
// it do no harm, and one row is enough for True.
bool TWartungsBefehle::FilterVorhanden(const QString& name) {
    std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(CurrentDirectConnectionParams());
    TSqlQuery query(*connection);
    query.SetSQL(QStringLiteral("SELECT 1 FROM filter WHERE Bezeichnung = :Bezeichnung"));
    query.SetParamAsString(QStringLiteral("Bezeichnung"), name);
    query.Open();
    return !query.Eof();
}

// -- photos and certificates -------------------------------------------------------------------------------------

void TWartungsBefehle::FotosLoeschen() {
    // The deletion is a function set from outside; as long as none is set, the command does
    // nothing.
    if (!FFotosLoeschen)
        return;
    // The result is a count: the window is refreshed only when something was deleted.
    if (FFotosLoeschen(&FForm) > 0)
        FForm.Aktualisieren(true);
}

void TWartungsBefehle::DoBUTpruefen() {
    // Right 5 is needed for the check itself, right 3 further down for printing the list.
    if (!FForm.HatRecht(5))
        return;
    TStringList liste;
    // The function fills the list and returns a count; 0 ends the command with a short message.
    if (PruefeBUTBescheinigungen(liste, 21, FForm.User()) == 0) {
        FForm.User().Inform(QString(), QStringLiteral("Keine BUT-Bescheinigungen (fast) abgelaufen."));
        return;
    }
    ZeigeMeldungstext(&FForm,
                      QStringLiteral("Bei folgenden Schülern ist die BUT-Bescheinigung (fast) abgelaufen: \r\n\r\n") +
                          liste.Text(),
                      QStringLiteral("Bildung-und-Teilhabe-Bescheinigungen"), 19);
    // The right is tested first, so a user who may not print is not asked.
    if (FForm.HatRecht(3) &&
        FForm.User().Ask(QString(), QStringLiteral("Soll die Liste der fast abgelaufenen BUT-Bescheinigungen gedruckt werden?"),
                         TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes)
        FForm.BuTUebersichtDrucken();
}

// -- the maintenance tool ----------------------------------------------------------------------------------------

QString TWartungsBefehle::VerkoToolProgramm() const {
    // A path set for the tool wins over the program "VerkoTool" in the application's folder.
    if (!FVerkoTool.isEmpty())
        return FVerkoTool;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VerkoTool"));
}

void TWartungsBefehle::VerkoToolStarten() {
    const QString programm = VerkoToolProgramm();
    const QStringList argumente = FOptions.GetVerkoToolParamsToSend();
    // The tool changes data globally: a frame that keeps unsaved changes must not outlive it.
    if (!DetailViewFreigeben(FForm, true, cdvVerkoTool))
        return;
    try {
        FForm.CloseNavTree();
        FForm.SetClientCaption(QStringLiteral("Nach Schließen des Verko-Tool wird Verko reaktiviert."));
        // Lets the notice be painted before the tool is started.
        QCoreApplication::processEvents();
        // A failure to run the tool still refreshes the window, or it would keep the closed tree
        // and the notice; the exception is then passed on.
        ExecuteCommand(programm, argumente, false);
    } catch (...) {
        FForm.Aktualisieren(true);
        throw;
    }
    FForm.Aktualisieren(true);
}

// -- dialogs and logins ------------------------------------------------------------------------------------------

void TWartungsBefehle::Optionen() {
    TOptionenForm::Execute(&FForm);
    // Done whatever the dialog returned, since the options may affect which actions are allowed.
    FForm.UpdateAktionenFreigeben(RechteProvider());
}

// True only for the server the program runs itself: not a service, and on this machine. If
// IsServer throws, the answer is False, so the user administration stays available in case of
// doubt.
bool TWartungsBefehle::EigenerLokalerServer() const {
    if (FOptions.DatabaseIsService())
        return false;
    try {
        return FOptions.IsServer();
    } catch (...) {
        return false;
    }
}

void TWartungsBefehle::LokalenServerBeachten() {
    // The program's own local server belongs to this user alone and carries no accounts but the program's:
    // there is nothing to administer, and its account may not read the server's user list.
    if (EigenerLokalerServer())
        actBenutzerverwaltung->setVisible(false);
}

void TWartungsBefehle::Benutzerverwaltung() {
    // Checked at the call as well, because the visibility reflects only the moment
    // LokalenServerBeachten ran.
    if (EigenerLokalerServer()) {
        FForm.User().Inform(QString(), QStringLiteral("Der lokale Datenbankserver von Verko gehört allein diesem "
                                                      "Benutzer; er hat keine Datenbankbenutzer zu verwalten."));
        return;
    }
    TUserAdminForm::Execute(&FForm);
}

void TWartungsBefehle::Anmelden() {
    // With automatic logon the login dialog would not even show.
    if (FOptions.AutoLogon()) {
        FForm.User().Inform(QString(), QStringLiteral("Die Anmeldung an die Datenbank erfolgt automatisch. Eine "
                                                      "andere Anmeldung ist nicht möglich."));
        return;
    }
    TLoginForm::AcquireLoginInformations(&FForm, FOptions, &FForm.User());
}

void TWartungsBefehle::BenutzerAnmelden() {
    // The stored password is dropped before the login, as it could otherwise be used again in
    // place of a new entry.
    FOptions.SetStoreBenutzerPassword(false);
    FOptions.SetBenutzerPassword(QString());
    FForm.Login().SetBenutzerActive(true, false);
    // Refreshes after a cancelled login too.
    FForm.Aktualisieren(true);
}

// -- update searches ---------------------------------------------------------------------------------------------

void TWartungsBefehle::BerichtsUpdatesSuchen() {
    try {
        QString adresse;
        // The last argument marks a manual search, so its messages are shown. The timer starts
        // only when the search returns True.
        if (FForm.Updater().AktualisierungBerichteMelden(FForm.HatRecht(10), adresse, false))
            FForm.StarteBerichteVersionTimer();
    } catch (const std::exception& e) {
        // A switched-off connection arrives as an exception and is shown as a message here, so it
        // does not leave the slot.
        FForm.User().Inform(QString(), ExceptionText(e));
    }
}

void TWartungsBefehle::ProgrammUpdatesSuchen(bool mitLog) {
    // Both variants take the same right and are manual, untested searches; they differ only in the
    // download address. Their result is not used, as the search tells the user itself.
    try {
        QString adresse;
        if (mitLog)
            FForm.Updater().AktualisierungMeldenMitLog(FForm.HatRecht(9), adresse, false, false);
        else
            FForm.Updater().AktualisierungMelden(FForm.HatRecht(9), adresse, false, false);
    } catch (const std::exception& e) {
        FForm.User().Inform(QString(), ExceptionText(e));
    }
}

// -- help --------------------------------------------------------------------------------------------------------

void TWartungsBefehle::HilfeZeigen(int helpId) {
    const QString seite = HilfeSeite(helpId);
    // A single missing page gives the same message as help that is missing altogether.
    if (seite.isEmpty()) {
        FForm.User().Inform(QStringLiteral("Hilfe"), QStringLiteral("Die Hilfe von Verko ist nicht installiert."));
        return;
    }
    FOeffnen(seite);
}

void TWartungsBefehle::DokumentOeffnen(const QString& datei) {
    // The path should be absolute, since StandardOeffnen treats only absolute paths as files; the
    // actions build theirs from the application or report folder.
    FOeffnen(datei);
}

void TWartungsBefehle::WebSeiteOeffnen(const QString& adresse) {
    // An address that is empty or only blanks opens nothing.
    if (!adresse.trimmed().isEmpty())
        FOeffnen(adresse.trimmed());
}

namespace {

// 0 when no detail view is shown, the same value as for a view without a help page.
int FrameHilfeId(TMainForm& form) {
    IDetailView* view = form.DetailViewHost().DetailView();
    return view ? view->GetHelpContext() : 0;
}

} // namespace

bool TWartungsBefehle::FrameHilfeMoeglich() const {
    // Needs a help page for the view and one for the current tree object. Without a logged-in user
    // the tree is not asked, and null gives 0, so the answer is False.
    return FForm.DetailViewHost().DetailView() && FrameHilfeId(FForm) >= 1 &&
           HilfeKontextFuerObjekt(FForm.BenutzerActive() ? FForm.Tree().CurrentObject() : nullptr) > 0;
}

void TWartungsBefehle::FrameHilfe() {
    const int frame = FrameHilfeId(FForm);
    // The view's own page comes first, the tree object's only as a substitute. A view with 12
    // opens page 12 even on a teacher; a view with 0 opens 36 there. If both are 0, the index
    // appears.
    HilfeZeigen(frame > 0 ? frame : HilfeKontextFuerObjekt(FForm.Tree().CurrentObject()));
}

void TWartungsBefehle::Aktualisiere() {
    // Nothing here calls this on a change of view or selection, so the window has to call it
    // whenever either changes.
    actHCFrameHilfe->setEnabled(FrameHilfeMoeglich());
}

void TWartungsBefehle::KHXInstallerStarten() {
    // Blanks around the path are removed first; an empty path and one that names no file give the
    // same message.
    const QString programm = FOptions.KHXInstallerExe().trimmed();
    const QFileInfo info(programm);
    if (programm.isEmpty() || !info.isFile()) {
        FForm.User().Inform(QString(), QStringLiteral("Der KHX-Installer \"%1\" wurde nicht gefunden.").arg(programm));
        return;
    }
    // In the installer's own folder, as the shell would start it.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        FForm.User().Inform(QString(), QStringLiteral("Der KHX-Installer \"%1\" kann nicht gestartet werden.")
                                           .arg(programm));
}

void TWartungsBefehle::Zeichentabelle() {
    // The first program found on the search path is used. If it cannot be started, that is
    // reported and the rest of the list is not tried.
    for (const QString& programm : FZeichentabellen) {
        const QString pfad = QStandardPaths::findExecutable(programm);
        if (!pfad.isEmpty()) {
            if (!QProcess::startDetached(pfad, {}))
                FForm.User().Inform(QString(), QStringLiteral("Die Zeichentabelle \"%1\" kann nicht gestartet "
                                                              "werden.").arg(programm));
            return;
        }
    }
    // Reached only when none of the names was found; the message lists them all.
    FForm.User().Inform(QString(), QStringLiteral("Es ist kein Programm für die Zeichentabelle installiert (%1).")
                                       .arg(FZeichentabellen.join(QStringLiteral(", "))));
}

// -- status bar --------------------------------------------------------------------------------------------------

TStatusleistenDaten TWartungsBefehle::StatusleistenDaten() const {
    TStatusleistenDaten d;
    d.BenutzerId = FOptions.BenutzerID();
    d.BenutzerName = FOptions.BenutzerName();
    d.DatenbankName = FOptions.DatabaseName();
    // A failure here must not cost the whole status bar, so the field just keeps its initial
    // value.
    try {
        d.IsServer = FOptions.IsServer();
    } catch (...) {
    }
    d.DatenbankPfad = FOptions.DatabasePath();
    // The program's own local server keeps its data in the user's data folder, which no option names.
    if (d.DatenbankPfad.isEmpty() && d.IsServer && !FOptions.DatabaseIsService())
        d.DatenbankPfad = TDBControl::DatabaseFolder(FOptions);
    // Account and host are filled in every case; StatusleistenTexte decides whether they or the
    // path are shown.
    d.DatenbankBenutzer = FOptions.UserName();
    d.ServerName = FOptions.ServerName();
    const TFileVersion version = ExeVersionNumbers();
    d.ProgrammVersion = QStringLiteral("%1.%2").arg(version.Major).arg(version.Minor);
    d.DBMajor = FOptions.DBVersionMajor();
    d.DBMinor = FOptions.DBVersionMinor();
    d.BerichtVersion = FOptions.WebVersionBerichte();
    // The login is tested first, so rights are asked for only with a user logged in.
    d.Recht5 = FForm.BenutzerActive() && FForm.HatRecht(5);
    // The date is fetched only for users who get to see it. An error while reading it is
    // swallowed, since the other fields can still be shown.
    if (d.Recht5) {
        try {
            d.LetztesBackup = FForm.Backup().LetztesBackup();
        } catch (...) {
        }
    }
    // The time travels with the data, so the same data always gives the same texts.
    d.Jetzt = TDateTime::Now();
    return d;
}

// Collects everything anew at each call, so it can be called after any change of login, database
// or backup.
void TWartungsBefehle::AktualisiereStatusleiste() {
    FForm.SetzeStatusleiste(StatusleistenTexte(StatusleistenDaten()));
}
