/*
 * Adapts the CSV import window to converting. The constructor fills in the services that
 * TKonverterAusgabe calls, and the two dialogs as replaceable functions. The first show registers
 * the visitors and connects the database; later activations log the program user in. A run goes
 * through StarteImport: the inherited import builds and checks the pupils, its findings decide
 * whether to go on, and then the save dialog supplies the target for DoWrite.
 */
#include "csvkonverter/KonverterForm.h"

#include "base/FileVersion.h"
#include "base/UserInteraction.h"
#include "csvkonverter/KonverterStart.h"
#include "exchange/CSVXMLMapper.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "exchange/ui/ExportProgressForm.h"
#include "model/ApplicationData.h"
#include "model/ExportOrdner.h"
#include "model/Options.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "opf/OPFManager.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "persistence/RegVisitors.h"
#include "shell/FormZipPassword.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

bool SpeicherDialogZeigen(QWidget* owner, const QString& vorschlag, QString& datei, int& filterIndex) {
    const QStringList filter = {QStringLiteral("Zip-Datei (*.zip)"), QStringLiteral("XML-Datei (*.xml)")};
    QFileDialog dialog(owner, QStringLiteral("Schüler exportieren"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filter);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    // The default suffix does not follow the chosen filter by itself: without this, a name typed
    // without an extension under the XML filter would still get ".zip".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString& f) {
        dialog.setDefaultSuffix(f == filter.at(1) ? QStringLiteral("xml") : QStringLiteral("zip"));
    });
    // In the documents folder, never the folder alone, which Return would save as a file.
    dialog.selectFile(SpeicherVorschlag(vorschlag, QStringLiteral("Schueler.zip")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    datei = dialog.selectedFiles().constFirst();
    // The index counts from 1 to match cFilterZip and cFilterXml: ZIP at position 0 gives 1, XML
    // at position 1 gives 2. A filter not found gives -1 + 1 = 0, which DoWrite treats like XML.
    filterIndex = static_cast<int>(filter.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

QString OeffnenDialogZeigen(QWidget* owner) {
    QFileDialog dialog(owner, QStringLiteral("CSV-Datei öffnen"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Text-Dateien (*.txt)"),
                           QStringLiteral("Alle Dateien (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// FAusgabe holds a reference to the user interaction, so it has to be bound in the initialiser
// list; its four functions start empty and are set in the body.
TCSVKonverterForm::TCSVKonverterForm(IUserInteraction* ui, TBackupDatenModul* backup)
    : TfoCSVImport(nullptr, ui), FAusgabe{UI(), {}, {}, {}, {}} {
    setObjectName(QStringLiteral("foCSVKonverter"));
    setWindowTitle(QStringLiteral("CSV-Konverter"));
    actCancel->setText(QStringLiteral("Beenden"));
    btCancel->setText(QStringLiteral("Beenden"));
    btImport->setText(QStringLiteral("Konvertieren..."));
    actOeffnen->setVisible(true);
    actLetzteCSV->setVisible(true); // visible, but never filled

    SpeicherDialog = [this](const QString& vorschlag, QString& datei, int& filterIndex) {
        return SpeicherDialogZeigen(this, vorschlag, datei, filterIndex);
    };
    OeffnenDialog = [this] { return OeffnenDialogZeigen(this); };
    connect(actOeffnen, &QAction::triggered, this, [this] {
        const QString datei = OeffnenDialog();
        if (datei.isEmpty())
            return;
        // A file that cannot be opened is reported here, so the exception does not leave the menu
        // action.
        try {
            CSVOeffnen(datei);
        } catch (const Exception& e) {
            UI().Error(QString(), e.Message());
        }
    });

    FAusgabe.AnzahlSchueler = [] { return AppData().SchuelerListeTemp()->Count(); };
    FAusgabe.Passwort = [](QString& passwort) {
        return TFormZipPassword::InputPassword(nullptr, zmZip, QStringLiteral("Schülerexport"), passwort);
    };
    FAusgabe.Schreiben = [](const QString& datei, QString& meldung) {
        TExportProgressWindow fortschritt;
        TCSVXMLMapper::Write(datei, meldung, fortschritt,
                             KonverterProgrammversion(QFileInfo(RunningProgramFile()).absolutePath()));
    };
    // Only the pointer is captured, so the backup module must outlive the window. Without a module
    // the exception ends up in DoWrite, which shows its text as the reason for the failed
    // conversion.
    FAusgabe.Packen = [backup](const QString& xml, const QString& zip, const QString& passwort, bool verschluesseln) {
        if (!backup)
            throw Exception(QStringLiteral("Das ZIP-Archiv kann nicht erstellt werden."));
        backup->DoEncryptXMLZip(xml, zip, passwort, verschluesseln);
    };
}

QString TCSVKonverterForm::Titel(const QString& csvDatei) const {
    return QStringLiteral("CSV-Konverter [%1]").arg(csvDatei);
}

// Only the last extension is replaced: "liste.5a.csv" gives "liste.5a.zip". The folder is dropped;
// SpeicherDialogZeigen passes the name through SpeicherVorschlag for that. With neither a target
// nor a CSV file the result is empty.
QString TCSVKonverterForm::Vorschlag() const {
    const QString basis = !FLetztesZiel.isEmpty() ? FLetztesZiel : Import().Filename();
    if (basis.isEmpty())
        return {};
    return QFileInfo(basis).completeBaseName() + QStringLiteral(".zip");
}

void TCSVKonverterForm::showEvent(QShowEvent* event) {
    // Once, before the first activation: the visitors and the database connection.
    if (!FGezeigt) {
        // Set before the work, so a failed connection is reported once and not tried again when
        // the window is shown again.
        FGezeigt = true;
        RegisterVisitors();
        try {
            DBConnect();
        } catch (const Exception& e) {
            UI().Error(QString(), e.Message());
        }
    }
    TfoCSVImport::showEvent(event);
}

void TCSVKonverterForm::DBConnect() {
    TOptions& o = Options();
    o.SetSocketError(false);
    const QString name = QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(o.ServerName())
                             .arg(o.ServerPort())
                             .arg(o.DatabaseName())
                             .arg(o.DBVersionMajor())
                             .arg(o.DBVersionMinor());
    TtiOPFManager::Get().ConnectDatabase(name, o.UserName(), o.UserPassword(), cMySQLPersistenceLayerName);
    // Reached only when ConnectDatabase did not throw; until then event() attempts no login.
    FVerbunden = true;
}

bool TCSVKonverterForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && FVerbunden) {
        // The program user of the options logs in on every activation; the converter does not use the result,
        // and a failure must not ask again at each activation.
        try {
            AppData().ConnectBenutzer();
        } catch (const std::exception&) {
        }
    }
    return TfoCSVImport::event(e);
}

void TCSVKonverterForm::StarteImport(bool bImport) {
    const QString vorschlag = Vorschlag();
    // The list window is detached before the run and bound to the messages again afterwards, on
    // the Exception path as well as on the normal one. Keep both halves together when adding
    // another way out.
    TCSVSchuelerSelectForm::Loesen();
    auto selektieren = [this](const TCSVSchueler* m) { SelectCSVSchueler(m); };
    try {
        // The converter never imports: the run builds and checks, the outcome is decided here.
        Import().StarteImport(false, NeueOrteOhneRueckfrage());
    } catch (const Exception& e) {
        AnsichtAktualisieren();
        TCSVSchuelerSelectForm::NeuBinden(&Import().Meldungen());
        UI().Error(QString(), e.Message());
        return;
    }
    AnsichtAktualisieren();
    TCSVSchuelerSelectForm::NeuBinden(&Import().Meldungen());
    const TCSVSchuelerListe& meldungen = Import().Meldungen();
    // Errors rule out any output. A conversion gets a message, a mere check (bImport false) opens
    // the list, where picking a pupil selects it in this window.
    if (meldungen.CountFehler() > 0) {
        if (bImport)
            UI().Error(QString(), TCSVImport::cImportFehler);
        else
            TCSVSchuelerSelectForm::MyDoShow(this, &meldungen, selektieren);
        return;
    }
    // Pupils to be skipped do not block a conversion, but it needs an explicit Yes. A check shows
    // them in the list and asks nothing.
    if (meldungen.CountUebergehen() > 0) {
        if (!bImport) {
            TCSVSchuelerSelectForm::MyDoShow(this, &meldungen, selektieren);
            return;
        }
        if (UI().Ask(QString(), TCSVImport::cImportFrage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                     TUserMessageKind::Information) != TUserAnswer::Yes)
            return;
    }
    if (bImport) {
        QString datei;
        int filter = TKonverterAusgabe::cFilterZip;
        if (SpeicherDialog(vorschlag, datei, filter)) {
            // Remembered before writing, so the next proposal carries this name even when DoWrite
            // fails or the password question is cancelled.
            FLetztesZiel = datei;
            FAusgabe.DoWrite(datei, filter);
            return;
        }
    }
    // Reached by a check without findings, and also when the save dialog of a conversion was
    // cancelled.
    UI().Inform(QString(), TCSVImport::cValidierungOhneFehler);
    TCSVSchuelerSelectForm::MyDoClose();
}
