/*
 * Carries pupils into and out of the program as files and shows address blocks for the clipboard.
 * The constructor creates the actions and popup entries and ties them to the methods, which find
 * their object through the sending action. The import ways end in TVerkoXMLMapper::Read: a zip is
 * unpacked first and a CSV file is turned into XML first. The pupil exports meet in
 * ExportiereSchuelerZip, which takes object ids and writes the XML either directly or into an
 * archive. FModul supplies progress, decisions and further dialogs, and without it imports and
 * pupil exports return at once. File and password dialogs go through FDialoge, which SetDialoge
 * can replace.
 */
#include "shell/AustauschBefehle.h"

#include "base/DelphiDateFormat.h"
#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "exchange/AustauschDatei.h"
#include "exchange/CSVXMLMapper.h"
#include "exchange/HolvanExportBefehle.h"
#include "exchange/ImportExportTypes.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/AlleSchuelerListe.h"
#include "model/ApplicationData.h"
#include "model/ExportOrdner.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/Jahrgangsdaten.h"
#include "model/OberstufenExportSchuelerListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "persistence/FileUtils.h"
#include "persistence/ZipArchive.h"
#include "shell/BefehlsSchritte.h"
#include "shell/ExportDateiDialog.h"
#include "shell/FormZipPassword.h"
#include "shell/MainForm.h"
#include "shell/ZwischenablageForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>

namespace {

// A folder of our own for the command's temporary files (mode 0700), removed with its object.
std::unique_ptr<QTemporaryDir> PrivaterOrdner() {
    // QTemporaryDir replaces the XXXXXX with random characters, so two runs do not share a folder.
    // It reports a failure only through isValid, hence the check before a caller uses the path.
    auto ordner = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/verko-austausch-XXXXXX"));
    if (!ordner->isValid())
        throw Exception(QStringLiteral("Der temporäre Ordner kann nicht angelegt werden: ") + ordner->errorString());
    return ordner;
}

// Deletes the file securely when the scope ends, also after a failure.
class TSicherLoeschen {
public:
    explicit TSicherLoeschen(QString datei) : FDatei(std::move(datei)) {}
    ~TSicherLoeschen() {
        // An empty name or a file that was never created is passed over, so the guard can be set
        // up before the file is written.
        if (!FDatei.isEmpty() && QFileInfo::exists(FDatei))
            DateiSicherLoeschen(FDatei, 1);
    }
    // A copy would be a second guard that deletes the same file when its own scope ends.
    TSicherLoeschen(const TSicherLoeschen&) = delete;
    TSicherLoeschen& operator=(const TSicherLoeschen&) = delete;
    void Setze(const QString& datei) { FDatei = datei; }

private:
    QString FDatei;
};

// Copies the ids in list order, so the export needs only ids and holds no pointers to the list's
// objects.
std::vector<TOID> Identifikatoren(const TtiObjectList& liste) {
    std::vector<TOID> ids;
    ids.reserve(size_t(liste.Count()));
    for (int i = 0; i < liste.Count(); ++i)
        ids.push_back(liste.Items(i)->OID());
    return ids;
}

} // namespace

// -- dialogs ------------------------------------------------------------------------------------------------------

bool TAustauschDialogeQt::Oeffnen(const QString& titel, const QString& filter, QString& datei) {
    QFileDialog dialog(FOwner, titel);
    dialog.setObjectName("dlgImportXML");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(TExportDateiDialogQt::NamensFilter(filter));
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setDirectory(StandardExportOrdner());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // `datei` is written only after an accepted choice; a cancelled dialog leaves the caller's
    // value as it was.
    datei = dialog.selectedFiles().constFirst();
    return true;
}

bool TAustauschDialogeQt::Speichern(const QString& titel, TExportDateiDialog& angaben) {
    QFileDialog dialog(FOwner, titel);
    dialog.setObjectName("dlgExportXML");
    TExportDateiDialogQt::Einrichten(dialog, angaben);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    angaben.Dateiname = dialog.selectedFiles().constFirst();
    // The index counts from 1: the first filter is found at 0 and gives 1, the second gives 2, and
    // a filter that is not found (-1) gives 0. ExportiereSchuelerZip relies on 1 being the zip
    // filter.
    angaben.FilterIndex =
        int(TExportDateiDialogQt::NamensFilter(angaben.Filter).indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

int TAustauschDialogeQt::Passwort(TZipModus modus, const QString& zweck, QString& passwort) {
    return TFormZipPassword::InputPassword(FOwner, modus, zweck, passwort);
}

// -- helpers ------------------------------------------------------------------------------------------------------

TImportWeg ImportWegFuer(const QString& datei, bool nurCSV) {
    // The suffix is compared in lower case, so "LISTE.XML" counts as xml. IstZipDatei is asked
    // before any suffix, so a file it recognises goes the zip way whatever its name says.
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (IstZipDatei(datei))
        return iwZip;
    if (endung == QLatin1String("zip"))
        return iwZip;
    if (endung == QLatin1String("xml"))
        return iwXml;
    // Zip and XML have been decided above, whatever `nurCSV` says. For the rest, the general
    // import takes an unknown suffix as CSV, while the CSV command insists on csv or txt:
    // "liste.dat" gives iwCsv for the first and iwKeiner for the second.
    if (!nurCSV || endung == QLatin1String("csv") || endung == QLatin1String("txt"))
        return iwCsv;
    return iwKeiner;
}

// Replaces control characters and the characters that Windows forbids in file names, one for one:
// "Schule A/B" becomes "Schule A_B". Path separators are among them, so the text stays a single
// file name and cannot point into another folder.
QString ExportDateinameAus(const QString& text) {
    QString name = text;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name;
}

QString SchuelerExportName(const QString& schulname, TDateTime heute) {
    const QString datum = FormatDateTime(QStringLiteral("yyyymmdd"), heute);
    const QString schule = schulname.trimmed();
    // A school "Nord" gives "Schueler_Nord_", then the day as yyyymmdd, then ".zip"; a blank name
    // drops its part together with the underscore. Both values go into one arg call, so a "%2"
    // inside the school's name is not taken for a placeholder. Characters that a file name cannot
    // hold are replaced later, in ExportiereSchuelerZip.
    return schule.isEmpty() ? QStringLiteral("Schueler_%1.zip").arg(datum)
                            : QStringLiteral("Schueler_%1_%2.zip").arg(schule, datum);
}

QString SchuelerExportName() {
    const TSchule* schule = AppData().Schule();
    return SchuelerExportName(schule ? schule->Name() : QString(), TDateTime::Now());
}

// The save dialog of the exports to the other programs through the command's file dialogs.
class TExportDateiAuswahl : public IExportDateiAuswahl {
public:
    explicit TExportDateiAuswahl(IAustauschDialoge& dialoge) : FDialoge(dialoge) {}
    // The interface passes no title, so the command's dialog gets an empty one.
    bool Speichern(TExportDateiDialog& dialog) override { return FDialoge.Speichern(QString(), dialog); }

private:
    IAustauschDialoge& FDialoge;
};

IExportFortschritt& IAustauschModul::ExportFortschritt() {
    // One shared object that lives until the program ends, so the returned reference stays valid
    // after the call.
    static TKeinExportFortschritt keiner;
    return keiner;
}

// -- the module ---------------------------------------------------------------------------------------------------

TAustauschBefehle::TAustauschBefehle(TMainForm& form)
    : QObject(&form), FForm(form), FEigeneDialoge(std::make_unique<TAustauschDialogeQt>(&form)),
      FDialoge(FEigeneDialoge.get()) {
    actAlleExportieren =
        FForm.NewAction(QStringLiteral("actAlleExportieren"), QStringLiteral("&Alle Schüler exportieren..."), 7);
    actSchuelerDatenImport =
        FForm.NewAction(QStringLiteral("actSchuelerDatenImport"), QStringLiteral("&Schülerdaten importieren ..."), 7);
    actSchuelerDatenImportCSV = FForm.NewAction(QStringLiteral("actSchuelerDatenImportCSV"),
                                                QStringLiteral("S&chülerdaten importieren (CSV) ..."), 7);
    // Hidden, though connected like the others. The general import accepts CSV files as well,
    // through its filter and ImportWegFuer.
    actSchuelerDatenImportCSV->setVisible(false);
    for (QAction* a : {actAlleExportieren, actSchuelerDatenImport, actSchuelerDatenImportCSV})
        a->setProperty("Category", QStringLiteral("Datei"));
    actTirasolExport = FForm.NewAction(QStringLiteral("actTirasolExport"),
                                       QStringLiteral("Schüler für Oberstufenverwaltung exportieren..."), 7, 44);
    actTirasolExport->setProperty("Category", QStringLiteral("Schulgliederung"));
    actTirasolExport->setToolTip(QStringLiteral("Neue Oberstufenschüler für Tirasol zur Verfügung stellen"));
    FForm.BefehlVerbinden(actAlleExportieren, [this] { AlleExportieren(); });
    FForm.BefehlVerbinden(actSchuelerDatenImport, [this] { SchuelerDatenImport(false); });
    FForm.BefehlVerbinden(actSchuelerDatenImportCSV, [this] { SchuelerDatenImport(true); });
    FForm.BefehlVerbinden(actTirasolExport, [this] { TirasolExport(actTirasolExport); });
    // Offered by the popups of school years and branches only. Access databases cannot be written here, so the
    // lending export names the two formats it writes.
    actHolvanExport = FForm.NewAction(QStringLiteral("actHolvanExport"),
                                      QStringLiteral("Schulgliederung im DBF-Format (Holvan) exportieren..."), 7);
    actHolvanLehrmittelExport = FForm.NewAction(QStringLiteral("actHolvanLehrmittelExport"),
                                                QStringLiteral("Lernmittel (ausleihe.csv/.dbf) exportieren..."), 7);
    for (QAction* a : {actHolvanExport, actHolvanLehrmittelExport})
        a->setProperty("Category", QStringLiteral("HOLVAN"));
    FForm.BefehlVerbinden(actHolvanExport, [this] { HolvanExport(actHolvanExport); });
    FForm.BefehlVerbinden(actHolvanLehrmittelExport, [this] { HolvanLehrmittelExport(actHolvanLehrmittelExport); });

    // The popup entries, children of their popups.
    const auto eintrag = [this](const char* popup, const char* name, const QString& caption, int helpContext,
                                void (TAustauschBefehle::*befehl)(QAction*)) {
        // The popups are looked up by object name, so they must exist before this module is
        // constructed; for a popup that is not found the entry is left out.
        auto* menu = FForm.findChild<QMenu*>(QLatin1String(popup));
        if (!menu)
            return;
        auto* action = new QAction(caption, menu);
        action->setObjectName(QLatin1String(name));
        action->setProperty("HelpContext", helpContext);
        // The action hands itself over as the sender, because the command finds the object it is
        // meant for through that action.
        FForm.BefehlVerbinden(action, [this, action, befehl] { (this->*befehl)(action); });
    };
    eintrag("pmSchulgliederung", "AusgewaelteSchlerexportieren", QStringLiteral("Ausgewählte Schüler exportieren..."),
            64, &TAustauschBefehle::AusgewaehlteExportieren);
    eintrag("pmSchueler", "miSchuelerExportieren", QStringLiteral("Schüler(in) exportieren..."), 0,
            &TAustauschBefehle::SchuelerExportieren);
    eintrag("pmJahrgangsdaten", "miExportSchuelerAusJahrgang", QStringLiteral("Schüler(in) exportieren..."), 0,
            &TAustauschBefehle::SchuelerAusJahrgangExportieren);
    eintrag("pmSchueler", "miSchuelerZwischenablage", QStringLiteral("Zwischenablage..."), 0,
            &TAustauschBefehle::SchuelerZwischenablage);
    eintrag("pmJahrgangsdaten", "miJahrgangsdatenZwischenablage", QStringLiteral("Zwischenablage..."), 0,
            &TAustauschBefehle::JahrgangsdatenZwischenablage);
}

TAustauschBefehle::~TAustauschBefehle() = default;

void TAustauschBefehle::SetDialoge(IAustauschDialoge* dialoge) {
    // nullptr brings back the module's own dialogs. A replacement is only pointed to, not owned,
    // so it must live as long as commands can use it.
    FDialoge = dialoge ? dialoge : FEigeneDialoge.get();
}

// -- import -------------------------------------------------------------------------------------------------------

void TAustauschBefehle::SchuelerDatenImport(bool nurCSV) {
    if (!FModul)
        return;
    TSchule* schule = AppData().Schule();
    // The checks down to DetailViewFreigeben run while the tree is still open, so a refusal leaves
    // the window as it was.
    if (!AenderungenPruefen(FForm))
        return;
    TtiObjectErrors fehler;
    if (!schule || !schule->IsValid(fehler)) {
        FForm.UserInteraction().Inform(
            QString(), QStringLiteral("Um Schüler importieren zu können, muss für die Schule ein Name festgelegt werden."));
        return;
    }
    if (!DetailViewFreigeben(FForm))
        return;
    FForm.CloseNavTree();
    // Finally, also after an error: the program user renewed and the tree reopened.
    struct TDanach {
        TMainForm& form;
        ~TDanach() {
            // A destructor must not let an exception out, as that would end the program, so
            // failures stop here. The user is renewed before the tree is opened again.
            try {
                form.Login().SetBenutzerActive(true, true);
                form.OpenNavTree();
            } catch (...) {
                // The failure of the import is the one the user hears of.
            }
        }
    } danach{FForm};
    AppData().Flush(false);
    const QString titel =
        nurCSV ? QStringLiteral("Schülerdaten importieren (CSV)...") : QStringLiteral("Schüler importieren");
    const QString filter = nurCSV ? QStringLiteral("CSV-Dateien|*.csv;*.txt")
                                  : QStringLiteral("Schüler-Dateien|*.zip;*.xml;*.csv;*.txt|ZIP-Datei|*.zip|XML-"
                                                   "Datei|*.xml|CSV-Dateien|*.csv;*.txt");
    QString datei;
    // Cancelling, or choosing a file that does not exist, ends the import here. The tree is
    // already closed by now, and `danach` opens it again on this way out too.
    if (!FDialoge->Oeffnen(titel, filter, datei) || !QFileInfo::exists(datei))
        return;
    Importieren(datei, ImportWegFuer(datei, nurCSV));
}

// A file that ImportWegFuer could not place arrives as iwKeiner and is passed over without a
// message.
void TAustauschBefehle::Importieren(const QString& datei, TImportWeg weg) {
    switch (weg) {
    case iwZip:
        ImportiereSchuelerZip(datei);
        break;
    case iwXml:
        ImportiereSchueler(datei);
        break;
    case iwCsv:
        ImportiereSchuelerCSV(datei, false);
        break;
    case iwKeiner:
        break;
    }
}

// Serves plain XML files and the XML unpacked from a zip. The CSV way calls the mapper itself and
// does without the deletion at the end.
void TAustauschBefehle::ImportiereSchueler(const QString& datei) {
    if (!FModul)
        return;
    TVerkoXMLUmgebung umgebung{FForm.UserInteraction(), FModul->Entscheidung(), FModul->Fortschritt()};
    TVerkoXMLMapper::Read(AppData().SchuelerListe(), datei, umgebung);
    DeleteJahrgangsdatenOhneGruppeUndStatus0(-1, FForm.UserInteraction());
}

QString TAustauschBefehle::EntpackeErsteDatei(const QString& zipDatei, const QString& ordner,
                                              const QString& passwort) {
    return TZipArchive::ExtractFirst(zipDatei, ordner, passwort);
}

void TAustauschBefehle::ImportiereSchuelerZip(const QString& datei) {
    // Stays empty for an archive whose first entry is not encrypted, as the user is asked only for
    // an encrypted one. Any answer other than 1 ends the import before something is unpacked.
    QString passwort;
    // The exports write encrypted containers; their password is asked for here.
    if (TZipArchive::FirstEntryEncrypted(datei) &&
        FDialoge->Passwort(zmUnzip, QStringLiteral("Schülerimport"), passwort) != 1)
        return;
    const std::unique_ptr<QTemporaryDir> ordner = PrivaterOrdner();
    // Starts without a name, since the name is known only after unpacking. It is declared after
    // `ordner` and so destroyed before it: the file is deleted securely while its folder still
    // exists, and the folder is removed afterwards.
    TSicherLoeschen loeschen{QString()};
    const QString xml = EntpackeErsteDatei(datei, ordner->path(), passwort);
    loeschen.Setze(xml);
    if (!xml.isEmpty() && QFileInfo::exists(xml))
        ImportiereSchueler(xml);
}

void TAustauschBefehle::ImportiereSchuelerCSV(const QString& datei, bool cOnlyConvertToXML) {
    Q_UNUSED(cOnlyConvertToXML);
    if (!FModul)
        return;
    struct TDanach {
        // Runs on every way out below, so automatic creation of places, if the import has switched
        // it on, does not stay on for later work.
        ~TDanach() { AppData().SetOrtNeuAutoAnlegen(false); }
    } danach;
    TSchuelerOhneZuordnungListe* temp = AppData().SchuelerListeTemp();
    // CSVImport gets no list as an argument; its pupils are expected in this shared one. It is
    // emptied first so that the count below speaks only of this run, and a count of 0 ends the
    // import like a refusal.
    temp->Clear();
    if (!FModul->CSVImport(&FForm, datei) || temp->Count() == 0)
        return;
    const std::unique_ptr<QTemporaryDir> ordner = PrivaterOrdner();
    const QString xml = QDir(ordner->path()).filePath(QStringLiteral("CSVImport.xml"));
    TSicherLoeschen loeschen{xml};
    QString meldung;
    TCSVXMLMapper::Write(xml, meldung, FModul->Fortschritt());
    // The refresh comes before the read, and the pupil list is fetched only afterwards, so no
    // reference to it is held across the refresh.
    FForm.Aktualisieren(true);
    TVerkoXMLUmgebung umgebung{FForm.UserInteraction(), FModul->Entscheidung(), FModul->Fortschritt()};
    TVerkoXMLMapper::Read(AppData().SchuelerListe(), xml, umgebung);
}

// -- export -------------------------------------------------------------------------------------------------------

void TAustauschBefehle::ExportiereSchuelerZip(const std::vector<TOID>& ids, const QString& defaultFileName) {
    if (!FModul)
        return;
    TExportDateiDialog dialog;
    dialog.Filter = QStringLiteral("Zip-Datei|*.zip|XML-Datei|*.xml");
    dialog.DefaultExt = QStringLiteral("zip");
    dialog.DefaultExtJeFilter = {QStringLiteral("zip"), QStringLiteral("xml")};
    // A name from the caller may be a school's or a pupil's and is cleaned in the same way as the
    // default; an empty one is replaced by the name built from the school.
    dialog.Dateiname = ExportDateinameAus(defaultFileName.isEmpty() ? SchuelerExportName() : defaultFileName);
    dialog.UeberschreibenFragen = true;
    if (!FDialoge->Speichern(QStringLiteral("Schüler exportieren"), dialog))
        return;
    TVerkoXMLUmgebung umgebung{FForm.UserInteraction(), FModul->Entscheidung(), FModul->Fortschritt()};
    QString meldung;
    // The kind is decided from the name together with the chosen filter, where filter 1 stands for
    // zip and any other for XML.
    if (AustauschDateiArt(dialog.Dateiname, dialog.FilterIndex == 1 ? TAustauschDateiArt::Zip
                                                                    : TAustauschDateiArt::Xml) ==
        TAustauschDateiArt::Zip) {
        QString passwort;
        const int antwort = FDialoge->Passwort(zmZip, QStringLiteral("Schülerexport"), passwort);
        // 1 means that a password was entered, mrKeinPasswort that the user wants to go on without
        // one. Any other answer leaves before a file is written.
        if (antwort != 1 && antwort != TFormZipPassword::mrKeinPasswort)
            return;
        // The XML, named like the archive, in a folder of our own: the archive's entry keeps that name, and no file
        // beside the archive is overwritten or left in clear.
        const std::unique_ptr<QTemporaryDir> ordner = PrivaterOrdner();
        // completeBaseName drops only the last suffix: "klasse.5b.zip" gives "klasse.5b.xml".
        const QString xml =
            QDir(ordner->path()).filePath(QFileInfo(dialog.Dateiname).completeBaseName() + QStringLiteral(".xml"));
        // Set before the mapper writes, so a file left half written by an error is deleted too,
        // and declared after the folder so that it runs first.
        TSicherLoeschen loeschen{xml};
        TVerkoXMLMapper::Write(ids, xml, meldung, true, ieaExportProgress, umgebung);
        // No archive is made when the mapper left no file. The last argument asks for encryption
        // only if the password is not empty.
        if (QFileInfo::exists(xml))
            FForm.Backup().DoEncryptXMLZip(xml, dialog.Dateiname, passwort, !passwort.isEmpty());
    } else {
        // The XML way writes straight to the chosen file and asks for no password.
        TVerkoXMLMapper::Write(ids, dialog.Dateiname, meldung, true, ieaExportProgress, umgebung);
    }
    if (!meldung.isEmpty())
        FForm.UserInteraction().Inform(QString(), meldung);
}

void TAustauschBefehle::AlleExportieren() {
    if (!FModul || !AenderungenPruefen(FForm) || !DetailViewFreigeben(FForm))
        return;
    TAlleSchuelerListe liste;
    liste.ReadPK();
    // The empty name makes the export propose the file name built from the school and the day.
    ExportiereSchuelerZip(Identifikatoren(liste), QString());
}

void TAustauschBefehle::AusgewaehlteExportieren(QAction* sender) {
    auto* gliederung = KontextObjekt<TSchulgliederung>(FForm, sender);
    if (!FModul || !gliederung || !DetailViewFreigeben(FForm))
        return;
    // The window reads the year records of the branch's groups anew, which frees those the tree shows.
    FForm.CloseNavTree();
    struct TDanach {
        TMainForm& form;
        // The refresh comes at the end of the scope, after the choice and the export, and also
        // when one of them fails.
        ~TDanach() { form.Aktualisieren(true); }
    } danach{FForm};
    // The module lets the user choose and gives ids and a name back through this callback, which
    // leads into the common export.
    FModul->ExportAuswahl(&FForm, *gliederung, [this](const std::vector<TOID>& ids, const QString& name) {
        ExportiereSchuelerZip(ids, name);
    });
}

namespace {

// The next-school dialog filled from the pupil; true on OK. With the check box the pupil takes the values and is
// saved.
bool ZielSchuleAbfragen(IAustauschModul& modul, QWidget* owner, TSchueler& schueler, TZielSchuleAngaben& angaben) {
    angaben.NachSchule = schueler.NachSchule();
    angaben.NachSchulform = schueler.NachSchulform();
    angaben.Abgangsdatum = schueler.Abgangsdatum();
    angaben.SchuelerName = schueler.Caption();
    angaben.Abschluss = schueler.Abschluss();
    if (!modul.ZielSchule(owner, angaben))
        return false;
    // Only these three values travel back to the pupil; the caption and the Abschluss go into the
    // dialog and are not taken from it. Without the check box the result is still true, so the
    // export goes on with the pupil unchanged.
    if (angaben.WerteEintragen) {
        schueler.SetNachSchule(angaben.NachSchule);
        schueler.SetNachSchulform(angaben.NachSchulform);
        schueler.SetAbgangsdatum(angaben.Abgangsdatum);
        schueler.Save();
    }
    return true;
}

} // namespace

void TAustauschBefehle::SchuelerExportieren(QAction* sender) {
    auto* schueler = KontextObjekt<TSchueler>(FForm, sender);
    if (!FModul || !schueler)
        return;
    // The dialog is filled from the pupil's fields, so they must be read completely before it
    // opens.
    ReadIfIncomplete(*schueler);
    if (!DetailViewFreigeben(FForm))
        return;
    TZielSchuleAngaben angaben;
    if (!ZielSchuleAbfragen(*FModul, &FForm, *schueler, angaben))
        return;
    // The proposed file name is the next school held by the pupil, so a school typed into the
    // dialog appears in it only if the values were taken over. If it is empty, the default name is
    // used.
    ExportiereSchuelerZip({schueler->OID()}, schueler->NachSchule());
}

void TAustauschBefehle::SchuelerAusJahrgangExportieren(QAction* sender) {
    if (!FModul || !AenderungenPruefen(FForm))
        return;
    auto* jgd = KontextObjekt<TJahrgangsdaten>(FForm, sender);
    if (!jgd)
        return;
    // The year record is completed before it is asked for its pupil, and the pupil before the
    // dialog shows the values. A record without a pupil ends the command.
    ReadIfIncomplete(*jgd);
    TSchueler* schueler = jgd->GetSchueler();
    if (!schueler)
        return;
    ReadIfIncomplete(*schueler);
    if (!DetailViewFreigeben(FForm))
        return;
    TZielSchuleAngaben angaben;
    if (!ZielSchuleAbfragen(*FModul, &FForm, *schueler, angaben))
        return;
    // With the check box the year record is closed as well: it gets the leaving date as its end
    // and the status jgdsAbgang. This is saved before the file dialog opens, so cancelling that
    // dialog does not take it back.
    if (angaben.WerteEintragen) {
        jgd->SetEndDatum(angaben.Abgangsdatum);
        jgd->SetStatus(jgdsAbgang);
        jgd->Save();
    }
    ExportiereSchuelerZip({schueler->OID()}, schueler->Nachname() + schueler->Rufname());
}

void TAustauschBefehle::TirasolExport(QAction* sender) {
    if (!FModul || !AenderungenPruefen(FForm))
        return;
    auto* gliederung = KontextObjekt<TSchulgliederung>(FForm, sender);
    if (!gliederung || !DetailViewFreigeben(FForm))
        return;
    // The proposal in the input box; AskText puts the user's answer in its place.
    QString wert = QStringLiteral("10");
    if (!FForm.UserInteraction().AskText(QStringLiteral("Welchen Jahrgang exportieren?"), QStringLiteral("Jahrgang"),
                                         wert))
        return;
    bool zahl = false;
    // The whole text must be a number: " 11 " gives 11, while "10a" or an empty answer leaves
    // `zahl` false and ends the command without a message.
    const int jahrgang = wert.trimmed().toInt(&zahl);
    if (!zahl)
        return;
    OberstufenSchuelerExportieren(int(gliederung->OID().AsInteger()), jahrgang);
}

void TAustauschBefehle::HolvanExport(QAction* sender) {
    HolvanBefehl(sender, &actHolvanExportExecute);
}

void TAustauschBefehle::HolvanLehrmittelExport(QAction* sender) {
    HolvanBefehl(sender, &actHolvanLehrmittelExportExecute);
}

void TAustauschBefehle::HolvanBefehl(QAction* sender, void (*befehl)(TtiObject*, TExportBefehlUmgebung&)) {
    TtiObject* knoten = KontextObjekt(FForm, sender);
    // The cast of a null pointer is null again, so a missing object is turned away here together
    // with nodes of other types.
    if (!qobject_cast<TSchulgliederung*>(knoten) && !qobject_cast<TSchuljahr*>(knoten))
        return;
    // Stands in when no module is set, so these exports work without FModul, unlike the pupil
    // exports. Being static, it outlives the reference kept in `umgebung`.
    static TKeinExportFortschritt keinFortschritt;
    TExportDateiAuswahl dateien(*FDialoge);
    // The checks and the refresh are handed over as callbacks, so the command decides when they
    // run. The environment refers to the local `dateien` and must not be used after this method
    // has returned.
    TExportBefehlUmgebung umgebung{FForm.UserInteraction(),
                                   dateien,
                                   FModul ? FModul->ExportFortschritt() : keinFortschritt,
                                   [this] { return AenderungenPruefen(FForm); },
                                   [this] { return DetailViewFreigeben(FForm); },
                                   [this] { FForm.Aktualisieren(true); }};
    befehl(knoten, umgebung);
}

void TAustauschBefehle::OberstufenSchuelerExportieren(int schulgliederungId, int jahrgang) {
    TOberstufenExportSchuelerListe liste;
    liste.SetSchulgliederungID(schulgliederungId);
    // The branch is set on the list but the year level on the application data. Both must be in
    // place before ReadPK, which takes no arguments.
    AppData().SetOberstufenExportJahrgang(jahrgang);
    liste.ReadPK();
    // Without pupils the user gets a message that names the year level, and no file dialog opens.
    if (liste.Count() == 0) {
        FForm.UserInteraction().Inform(
            QString(), QStringLiteral("Keine Schüler der Jahrgansstufe %1 zum Export vorhanden.").arg(jahrgang));
        return;
    }
    ExportiereSchuelerZip(Identifikatoren(liste), QString());
}

// -- clipboard ----------------------------------------------------------------------------------------------------

namespace {

// The address block that a copy of the object builds, in the clipboard dialog; the copy goes with the dialog and
// nothing in the model changes.
template <class T>
void AnschriftZeigen(QWidget* owner, const T& objekt, const std::function<void(T&, QStringList&)>& erzeugen) {
    // `erzeugen` needs an object it may change, while `objekt` is const, so it works on the copy.
    // The word `template` is required because CloneAs is a template member of the dependent type
    // T.
    const std::unique_ptr<T> kopie = objekt.template CloneAs<T>();
    QStringList zeilen;
    erzeugen(*kopie, zeilen);
    TZwischenablageForm dialog(owner);
    dialog.SetText(zeilen);
    dialog.exec();
}

} // namespace

void TAustauschBefehle::SchuelerZwischenablage(QAction* sender) {
    // No pending changes are checked and no view is released here, as the model is only read.
    // Without a pupil in the context nothing opens.
    if (auto* schueler = KontextObjekt<TSchueler>(FForm, sender))
        AnschriftZeigen<TSchueler>(&FForm, *schueler,
                                   [](TSchueler& s, QStringList& zeilen) { s.ErzeugeAnschrift(zeilen, QString()); });
}

void TAustauschBefehle::JahrgangsdatenZwischenablage(QAction* sender) {
    // The year record builds its own address block and needs no second argument, unlike the
    // pupil's.
    if (auto* jgd = KontextObjekt<TJahrgangsdaten>(FForm, sender))
        AnschriftZeigen<TJahrgangsdaten>(&FForm, *jgd,
                                         [](TJahrgangsdaten& j, QStringList& zeilen) { j.ErzeugeAnschrift(zeilen); });
}
