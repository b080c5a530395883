/*
 * Exports the data or photos chosen in the report selection dialog to a CSV file or a ZIP archive
 * and reports the written file. Both exports first call AuswahlUebernehmen, so that the report
 * module holds the current selection, then settle the encoding and the target file, and only then
 * let the module write. The windows apart from the encoding question go through
 * IReportExportDialoge, with the Qt implementation standing in when the caller gives none. A
 * cancelled save dialog gives false, which leaves the selection dialog open; true closes it.
 */
#include "reports/ui/ReportExporte.h"

#include "base/DelphiDateFormat.h"
#include "base/Exception.h"
#include "base/Helper.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/FileUtils.h"
#include "persistence/ZipArchive.h"
#include "reports/FotoExport.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/ReportErstellenForm.h"
#include "shell/ExportDateiDialog.h"
#include "shell/FormZipPassword.h"
#include "shell/MessageDlgExplorer.h"
#include "shell/ProgressDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>

namespace {

// Serves as the message caption, as the purpose of the password question and in the archive's
// comment, so a change shows in all three places.
const QString kCSVExport = QStringLiteral("CSV-Export");
const QString kFotoExport = QStringLiteral("Foto-Export");

// Keeps state only for the progress window, between FortschrittZeigen and FortschrittSchliessen;
// the other methods open a window and are done with it on return.
class TReportExportDialogeQt : public IReportExportDialoge {
public:
    // `dialog` is input and output: its proposal sets up the window, and on OK the chosen file and
    // filter replace the proposal. After a cancel it is unchanged.
    bool Speichern(QWidget* owner, TReportExportSpeichern& dialog) override {
        QFileDialog fileDialog(owner);
        ReportExportDialogEinrichten(fileDialog, dialog);
        if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
            return false;
        dialog.Dateiname = fileDialog.selectedFiles().constFirst();
        // indexOf counts from 0 and FilterIndex from 1, so the CSV filter at position 1 gives 2. A
        // filter text that is not in the list gives -1 + 1 = 0, which ReportExportZipModus does
        // not take for ZIP.
        dialog.FilterIndex =
            int(TExportDateiDialogQt::NamensFilter(kReportExportFilter).indexOf(fileDialog.selectedNameFilter())) + 1;
        return true;
    }
    int InputPassword(QWidget* owner, const QString& purpose, QString& password) override {
        return TFormZipPassword::InputPassword(owner, zmZip, purpose, password);
    }
    void MeldeExport(QWidget* owner, const QString& caption, const QString& fileName, bool mitFotos,
                     const QString& bilanz) override {
        // A text with photo counts takes precedence over mitFotos, which matters only when
        // `bilanz` is empty. Path and counts go into one arg call, so a "%2" inside the path is
        // not replaced by the counts.
        if (!bilanz.isEmpty())
            ZeigeMeldungMitPfad(
                owner,
                QStringLiteral("Die Daten und Fotos wurden erfolgreich exportiert:\r\n%1\r\n%2").arg(fileName, bilanz),
                caption, 0, fileName);
        else if (mitFotos)
            MeldeExportMitFotosErfolgreich(owner, caption, fileName, 0);
        else
            MeldeExportErfolgreich(owner, caption, fileName, 0);
    }
    // The events run at the end so that the window is painted before the export goes on with its
    // work. It offers no abort, because the export has no way to hear of one through this
    // interface.
    void FortschrittZeigen(QWidget* owner, int maximum) override {
        FFortschritt = new TProgressDialog(owner);
        FFortschritt->setWindowFlag(Qt::WindowStaysOnTopHint);
        FFortschritt->SetCanAbort(false);
        FFortschritt->SetModus(pmExportFoto);
        FFortschritt->SetMin(0);
        FFortschritt->SetMax(maximum);
        FFortschritt->SetPosition(0);
        FFortschritt->show();
        QCoreApplication::processEvents();
    }
    void FortschrittSetzen(int position) override {
        // The window can be gone while the export is still running; the step then only lets events
        // run.
        if (FFortschritt)
            FFortschritt->SetPosition(position);
        QCoreApplication::processEvents();
    }
    void FortschrittSchliessen() override {
        delete FFortschritt.data(); // its owner may have gone already
        FFortschritt = nullptr;
    }

private:
    // Does not own the window: the Qt parent may delete it first, for instance during
    // processEvents, and the pointer then turns null by itself. FortschrittSchliessen relies on
    // this, as deleting null does nothing.
    QPointer<TProgressDialog> FFortschritt;
};

// The photo export's password and progress through the export's windows.
class TFotoExportDialogeAdapter : public IFotoExportDialoge {
public:
    // Binds the owner window and the purpose once, since the photo export knows neither. Both the
    // dialogs and the owner are only referred to and must outlive the adapter.
    TFotoExportDialogeAdapter(IReportExportDialoge& dialoge, QWidget* owner) : FDialoge(dialoge), FOwner(owner) {}
    int InputPassword(QString& password) override { return FDialoge.InputPassword(FOwner, kFotoExport, password); }
    void FortschrittZeigen(int maximum) override { FDialoge.FortschrittZeigen(FOwner, maximum); }
    void FortschrittSetzen(int position) override { FDialoge.FortschrittSetzen(position); }
    void FortschrittSchliessen() override { FDialoge.FortschrittSchliessen(); }

private:
    IReportExportDialoge& FDialoge;
    QWidget* FOwner;
};

QString ReportExportKodierung(bool unicode) {
    return unicode ? QStringLiteral(" (UTF8)") : QStringLiteral(" (ANSI)");
}

// Swaps the last extension only: "/x/Klasse.5a.zip" with ".csv" becomes "/x/Klasse.5a.csv". A
// relative path comes back absolute.
QString ReportExportDatei(const QString& datei, const QString& endung) {
    const QFileInfo info(datei);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + endung;
}

} // namespace

// For the school "Nordschule", the year "2024" and 5 March 2025 the name is
// "Nordschule_2024_20250305". The multi-value arg call fills all places at once, so a "%2" in the
// school's name stays as it is. Backslashes are replaced last, so that none is left to be read as
// a folder separator.
QString WegmatrixExportName(const QString& schulname, const QString& schuljahrWegmatrix, TDateTime heute) {
    const QString datum = FormatDateTime(QStringLiteral("yyyymmdd"), heute);
    const QString name = schuljahrWegmatrix.isEmpty()
                             ? QStringLiteral("%1_%2").arg(schulname, datum)
                             : QStringLiteral("%1_%2_%3").arg(schulname, schuljahrWegmatrix, datum);
    return THelper::FilenameStringReplace(name).replace(QLatin1Char('\\'), QLatin1Char('_'));
}

std::unique_ptr<IReportExportDialoge> ReportExportDialogeDesProgramms() {
    return std::make_unique<TReportExportDialogeQt>();
}

// Both conditions must hold: "daten.csv" under the ZIP filter is written as a plain CSV file,
// without a password question.
bool ReportExportZipModus(const TReportExportSpeichern& dialog) {
    return dialog.FilterIndex == 1 &&
           QFileInfo(dialog.Dateiname).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

void ReportExportDialogEinrichten(QFileDialog& fileDialog, const TReportExportSpeichern& dialog) {
    fileDialog.setObjectName(QStringLiteral("dlgExportCSV"));
    fileDialog.setWindowTitle(dialog.Titel);
    fileDialog.setDirectory(dialog.Ordner);
    TExportDateiDialog einstellungen;
    einstellungen.Filter = kReportExportFilter;
    einstellungen.FilterIndex = dialog.FilterIndex;
    einstellungen.DefaultExt = dialog.DefaultExt;
    // As the Windows dialog does, the chosen file type gives a name without extension its own.
    einstellungen.DefaultExtJeFilter = {QStringLiteral("zip"), QStringLiteral("csv")};
    // The export's own folder when it exists; otherwise the name alone, which starts in the documents folder.
    einstellungen.Dateiname = !dialog.Ordner.isEmpty() && QDir(dialog.Ordner).exists()
                                  ? QDir(dialog.Ordner).filePath(dialog.Dateiname)
                                  : dialog.Dateiname;
    einstellungen.UeberschreibenFragen = true;
    TExportDateiDialogQt::Einrichten(fileDialog, einstellungen);
}

// Fills each empty member on its own, so a test can replace the dialogs and keep the real date.
// Afterwards all three are set, and the export methods call them without a check. Dialogs passed
// in stay the caller's and must outlive this object; only the program's own are held in
// FEigeneDialoge.
TReportExporte::TReportExporte(TReportExportUmgebung umgebung) : FUmgebung(std::move(umgebung)) {
    if (!FUmgebung.Dialoge) {
        FEigeneDialoge = ReportExportDialogeDesProgramms();
        FUmgebung.Dialoge = FEigeneDialoge.get();
    }
    if (!FUmgebung.Schulname) {
        // Reads the school when the name is needed, not at construction; without a school the name
        // is empty.
        FUmgebung.Schulname = [] {
            TSchule* schule = AppData().Schule();
            return schule ? schule->Name() : QString();
        };
    }
    if (!FUmgebung.Heute)
        FUmgebung.Heute = [] { return TDateTime::Today(); };
}

TReportExporte::~TReportExporte() = default;

// The result points into the dialog's own filter instead of copying it, so it must not be used
// after the form is gone.
TExportAuswahl TReportExporte::Auswahl(TReportErstellenForm& form) {
    TExportAuswahl auswahl;
    auswahl.ReportArt = form.ReportArt();
    auswahl.FeldListe = form.FeldListe();
    auswahl.Filter = &form.FilterR();
    auswahl.VerzProGruppe = form.VerzProGruppe();
    return auswahl;
}

// Anything but Yes means ANSI; there is no way to cancel the export here.
bool TReportExporte::FrageUnicode(TReportErstellenForm& form) {
    return form.Meldungen().Ask(
               QStringLiteral("CSV-Export in UTF8"),
               QStringLiteral("Sind Sie sicher, dass das Programm, das diese Exportdatei weiterverarbeiten soll, "
                              "fremdsprachige Sonderzeichen (Unicode) verarbeiten kann?\nBei \"Ja\" wird im "
                              "\"Unicode-Format\" (UTF8) exportiert.\nBei \"Nein\" wird im \"Ansi-Format\" (wie "
                              "bisher) exportiert. "),
               TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Warning) == TUserAnswer::Yes;
}

QWidget* TReportExporte::Besitzer(TReportErstellenForm& form) {
    return form.isVisible() ? &form : form.parentWidget();
}

bool TReportExporte::DatenBereitstellen(TReportErstellenForm& form) {
    // Must come first: it puts the selection predicate, the sort order and the filter conditions
    // into the module. After its message about a missing selection nothing else is asked.
    if (!form.AuswahlUebernehmen())
        return false;
    const TReportArt art = form.ReportArt();
    const bool wegmatrix = art == raWegmatrix;
    // The pupil-transport file is always UTF-8; the short-circuit spares the user the question.
    const bool unicode = wegmatrix || FrageUnicode(form);

    TReportExportSpeichern dialog;
    dialog.Ordner = Options().SerienBriefPath();
    if (art == raFreieListe)
        dialog.Dateiname = form.ReportUeberschrift() + QStringLiteral(".zip");
    else if (wegmatrix)
        dialog.Dateiname = QStringLiteral("%1.csv").arg(
            WegmatrixExportName(FUmgebung.Schulname(), form.SchuljahrWegmatrix(), FUmgebung.Heute()));
    else
        dialog.Dateiname = QStringLiteral("Serienbriefdaten.csv");
    dialog.DefaultExt = wegmatrix ? QStringLiteral("csv") : QStringLiteral("zip");
    // Extension and filter must agree with each other. For raWegmatrix "csv" and 2 lead past the
    // ZIP branch below if the user keeps the proposal; the other kinds start with "zip" and 1.
    dialog.FilterIndex = wegmatrix ? 2 : 1;
    if (art == raNormal || art == raFotoExport)
        dialog.Titel = QStringLiteral("Serienbriefdaten exportieren");
    else if (wegmatrix)
        dialog.Titel = QStringLiteral("Schülerbeförderung-Export");
    dialog.Titel += ReportExportKodierung(unicode);

    QWidget* owner = Besitzer(form);
    if (!FUmgebung.Dialoge->Speichern(owner, dialog))
        return false;
    const TExportAuswahl auswahl = Auswahl(form);
    // Speichern has replaced name and filter by the user's choice, so the choice and not the
    // report kind decides between CSV and archive.
    if (!ReportExportZipModus(dialog)) {
        form.Modul().ExportCSV(dialog.Dateiname, unicode, auswahl);
        FUmgebung.Dialoge->MeldeExport(owner, kCSVExport, dialog.Dateiname, false, QString());
        return true;
    }

    QString passwort;
    const int antwort = FUmgebung.Dialoge->InputPassword(owner, kCSVExport, passwort);
    if (antwort != 1 && antwort != 5)
        return false;
    // The CSV is only a step to the archive: it lies in a private folder and is wiped in every outcome.
    QTemporaryDir privat;
    if (!privat.isValid())
        throw Exception(QStringLiteral("Der temporäre Ordner für den CSV-Export kann nicht angelegt werden. %1")
                            .arg(privat.errorString()));
    // The entry in the archive is named after the archive: "Liste.5a.zip" holds "Liste.5a.csv".
    const QString csvName = QFileInfo(dialog.Dateiname).completeBaseName() + QStringLiteral(".csv");
    const QString csv = privat.filePath(csvName);
    // Declared after `privat` and therefore destroyed before it: the CSV is wiped while its folder
    // still exists, also when the export or the packing throws. It refers to `csv`, which must be
    // declared earlier.
    struct TWegraeumen {
        const QString& datei;
        ~TWegraeumen() {
            if (QFileInfo::exists(datei))
                DateiSicherLoeschen(datei, 1);
        }
    } wegraeumen{csv};
    form.Modul().ExportCSV(csv, unicode, auswahl);
    if (!QFileInfo::exists(csv))
        return false;
    // With answer 5 Pack gets an empty password, whatever InputPassword left in `passwort`.
    TZipArchive::Pack(csv, dialog.Dateiname, antwort == 1 ? passwort : QString(),
                      ExportZipComment(Options(), kCSVExport, csvName));
    if (!QFileInfo::exists(dialog.Dateiname))
        return false;
    FUmgebung.Dialoge->MeldeExport(owner, kCSVExport, dialog.Dateiname, false, QString());
    return true;
}

// Takes the same path as DatenBereitstellen up to the save dialog, but leaves packing, password
// and progress to ExportFotos. FilterIndex keeps its default 1, so ZIP is proposed.
bool TReportExporte::FotosExportieren(TReportErstellenForm& form) {
    if (!form.AuswahlUebernehmen())
        return false;
    const bool unicode = FrageUnicode(form);
    TReportExportSpeichern dialog;
    dialog.Ordner = Options().FotoExportDir();
    dialog.Dateiname = form.ReportArt() == raFreieListe ? form.ReportUeberschrift() : QStringLiteral("Fotos");
    dialog.DefaultExt = QStringLiteral("zip");
    dialog.Titel = QStringLiteral("Fotos exportieren") + ReportExportKodierung(unicode);

    QWidget* owner = Besitzer(form);
    if (!FUmgebung.Dialoge->Speichern(owner, dialog))
        return false;
    const bool zip = ReportExportZipModus(dialog);
    TFotoExportDialogeAdapter fotoDialoge(*FUmgebung.Dialoge, owner);
    TFotoExportBilanz bilanz;
    // Only the result 1 counts as a finished export; any other ends without a success message.
    if (form.Modul().ExportFotos(dialog.Dateiname, zip, unicode, Auswahl(form), form.GlobaleEinstellungen(),
                                 fotoDialoge, &bilanz) != 1)
        return false;
    // The reported name follows the mode and not what was typed: "Fotos.zip" chosen under the CSV
    // filter is reported as "Fotos.csv".
    FUmgebung.Dialoge->MeldeExport(
        owner, kFotoExport, ReportExportDatei(dialog.Dateiname, zip ? QStringLiteral(".zip") : QStringLiteral(".csv")),
        true, bilanz.Text());
    return true;
}

// Each command builds a TReportExporte of its own that lives just for the call, so no dialog state
// passes from one export to the next.
void InstallReportExporte() {
    TReportErstellenExporte exporte;
    exporte.DatenBereitstellen = [](TReportErstellenForm& form) { return TReportExporte().DatenBereitstellen(form); };
    exporte.FotosExportieren = [](TReportErstellenForm& form) { return TReportExporte().FotosExportieren(form); };
    TReportErstellenForm::SetExporte(std::move(exporte));
}
