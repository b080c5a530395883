// Verko: the main program. Start order: logging from "log4d.props" in the working folder with the start steps all
// three programs share (private log and options files, a killed run's leftovers wiped), the title, the check
// that the XML library validates schemas, the persistence layer, the bank-code file "/blz" names, the printer and
// preview of the list report, the options (a workstation without a database login gets the local default, and the
// first start asks for the school number), the Edit-menu, report and statistics modules, the main window, the
// event loop. An error that escapes the start or the event loop ends the program after the "Programmfehler" box;
// the local database server of this run is stopped in any case.
#include "AustauschModul.h"
#include "FilterMenuModul.h"
#include "HolvanImportAktion.h"
#include "PersonenSuchDialog.h"
#include "VerkoApplication.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "base/XMLTools.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/EditingFrames.h"
#include "editing/FotoForm.h"
#include "editing/FormWebcamKopplung.h"
#include "editing/FotosLoeschenForm.h"
#include "exchange/ui/CSVImportForm.h"
#include "editing/SchuelerFrame.h"
#include "editing/SchulgliederungEditFrame.h"
#include "model/Options.h"
#include "model/VerkoIBAN.h"
#include "operations/AssistentenModul.h"
#include "operations/SchuljahrDialoge.h"
#include "persistence/DBControl.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/StatistikDatenModul.h"
#include "reports/ui/ReportAktionen.h"
#include "reports/ui/FormPreview.h"
#include "reports/ui/QtReportDrucker.h"
#include "reports/ui/ReportExporte.h"
#include "shell/AnsichtBefehle.h"
#include "shell/AustauschBefehle.h"
#include "shell/BenutzerEditForm.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/ErsteEinrichtung.h"
#include "shell/MainForm.h"
#include "shell/ProgrammStart.h"
#include "shell/SchulnummerDialog.h"
#include "shell/WartungsBefehle.h"

#include <QtWidgets/QMessageBox>

namespace {

void Programmfehler(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Programmfehler"),
                    QStringLiteral("Es ist ein kritischer Fehler aufgetreten.\r\n") + message, QMessageBox::Ok);
    box.exec();
}

} // namespace

int main(int argc, char** argv) {
    TVerkoApplication app(argc, argv);
    DeutscheOberflaecheEinrichten(app);
    int result = 1;
    try {
        ProgrammStart(true);
        QApplication::setApplicationName(QStringLiteral("Verko"));
        // Exchange files and stored filters cannot be read without schema support.
        CheckMSXML6Installed();
        TtiPersistenceLayerDevartMySQL::Register();
        TVerkoIBAN::SetBLZFileSwitch(TVerkoIBAN::BLZFileSwitchFromArguments(QApplication::arguments().mid(1)));
        // The list report prints on the system's printers and shows its pages in the preview window.
        InstallQtReportDrucker();
        InstallFormPreview();
        // "Daten bereitstellen" and the photo export of the report selection dialog.
        InstallReportExporte();
        // The detail frames of the editing library, chosen by the main window for its tree's nodes.
        RegisterEditingFrames();
        TOptions& options = Options();
        TErsteEinrichtung::Einrichten(options);
        // The school's number, which the installation asks elsewhere: once, at the first start.
        TSchulnummerDialog::BeimErstenStart(options);
        {
            // The catalogue commands before the report module and the main window, which places them.
            TBearbeitenDatenModul bearbeiten;
            bearbeiten.BenutzerDialog = &TBenutzerEditForm::BenutzerBearbeiten;
            TReportDatenModulScope reportDatenModul; // before the main window, freed after it
            // The statistics module comes after the report module and before the main window, which creates the
            // backup module.
            TStatistikDatenModul statistik(options);
            TFilterMenuModul filterModul; // outlives the main window
            THolvanImportModul holvanImport; // outlives the main window too
            // The windows of the exchange commands; the CSV import window is joined with SetCSVFenster.
            TAustauschModul austausch;
            TMainForm mainForm(options);
            mainForm.SetStatistikModul(&statistik);
            mainForm.SetFilterModul(&filterModul);
            TAssistentenModul assistenten(mainForm); // the wizards of the tree's commands
            mainForm.SetAssistentenModul(&assistenten);
            TSchuljahrDialoge schuljahrDialoge(mainForm); // branch copy, course assignment, pupil deletion
            mainForm.SetSchuljahrDialogeModul(&schuljahrDialoge);
            // The branch frame's "Kursbelegung zeigen" opens the course enrolment view of the same module.
            TSchulgliederungEditFrame::KursbelegungAnzeigen() = [&schuljahrDialoge](QWidget* owner, TKurs& kurs) {
                schuljahrDialoge.KursbelegungZeigen(owner, kurs);
            };
            mainForm.SetHolvanImportModul(&holvanImport);
            mainForm.AustauschBefehle().SetModul(&austausch);
            // "S&chülerdaten importieren (CSV) ..." reads the file in the CSV import window; its pupils stay in the
            // temporary pupil list for the command.
            austausch.SetCSVFenster(
                [](QWidget*, const QString& datei) { return TfoCSVImport::ReadCSV(datei) == QDialog::Accepted; });
            bearbeiten.SetMainForm(mainForm);
            mainForm.SetBearbeitenModul(&bearbeiten);
            // The report commands and runs, owned by the main window, whose dialogs they show.
            auto* reportAktionen = new TReportAktionen(ReportDatenModul(), &mainForm);
            SetReportAktionen(reportAktionen);
            mainForm.SetBerichtModul(reportAktionen);
            // The pupil frame's "Foto von Webcam..." shows the program's one webcam dialog.
            TFormWebcamKopplung webcam;
            TSchuelerFrame::SetWebcamKopplung(&webcam);
            TfoFoto foFoto(&mainForm); // the photo picker lives from the start to the end and is shown on demand
            mainForm.SetFotoFenster(&foFoto);
            mainForm.AnsichtBefehle().SetPersonenSuchDialog(&PersonenSuchDialog);
            mainForm.WartungsBefehle().SetFotosLoeschenDialog([](QWidget* owner) {
                TfoFotosLoeschen dialog(owner);
                dialog.exec();
                return dialog.AnzahlFotosGeloescht();
            });
            mainForm.show();
            result = QApplication::exec();
            mainForm.SetFotoFenster(nullptr);
            TSchulgliederungEditFrame::KursbelegungAnzeigen() = nullptr;
            TSchuelerFrame::SetWebcamKopplung(nullptr);
        }
    } catch (const Exception& e) {
        Programmfehler(e.Message());
    } catch (const std::exception& e) {
        Programmfehler(ExceptionText(e));
    }
    try {
        TDBControl::FreeInstance();
        TtiPersistenceLayerDevartMySQL::Unregister();
    } catch (const std::exception& e) {
        TLogger::Get(QStringLiteral("Main")).Error(ExceptionText(e));
    }
    return result;
}
