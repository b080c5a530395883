/*
 * Puts up the windows that a backup or restore needs. The file dialogs run modally and give their
 * answer through reference parameters, which stay untouched when the user cancels. The progress
 * and wait windows are shown without blocking: each is made at its first showing, reused until its
 * Hide method drops it, and painted by handling events in between, because the work itself runs in
 * the caller.
 */
#include "shell/BackupDialogs.h"

#include "model/ExportOrdner.h"
#include "shell/BackupErfolgtForm.h"
#include "shell/FormZipPassword.h"
#include "shell/ModalDialog.h"
#include "shell/ProgressDialog.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace {

// The order fixes the filter index that SaveBackupFile gives back: 0 for ZIP, 1 for SQL.
const QStringList kSaveFilters{QStringLiteral("ZIP-Datei (*.zip)"), QStringLiteral("SQL-Datei (*.sql)")};

// The backup folder of the options; one that does not exist (the documents folder of a fresh account) gives the
// documents folder, made when missing.
QString StartOrdner(const QString& folder) {
    return !folder.isEmpty() && QDir(folder).exists() ? folder : StandardExportOrdner();
}

} // namespace

TBackupDialogs::TBackupDialogs(QWidget* owner) : FOwner(owner) {}
// Defined here because the header only forward-declares the two window classes, and their
// unique_ptr members need the complete types for deletion.
TBackupDialogs::~TBackupDialogs() = default;

bool TBackupDialogs::SaveBackupFile(const QString& folder, const QString& proposedName, QString& fileName,
                                    int& filterIndex) {
    QFileDialog dialog(FOwner, QStringLiteral("Sicherungsdatei speichern unter"), StartOrdner(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kSaveFilters);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    // indexOf gives -1 should the dialog report a filter that is not in the list.
    filterIndex = int(kSaveFilters.indexOf(dialog.selectedNameFilter()));
    return true;
}

bool TBackupDialogs::OpenBackupFile(const QString& folder, QString& fileName) {
    QFileDialog dialog(FOwner, QStringLiteral("Sicherungsdatei öffnen"), StartOrdner(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Verko-Sicherungen (*.zip *.sql)"), QStringLiteral("ZIP-Datei (*.zip)"),
                           QStringLiteral("SQL-Datei (*.sql)")});
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}

int TBackupDialogs::InputPassword(TZipModus mode, const QString& purpose, QString& password) {
    return TFormZipPassword::InputPassword(FOwner, mode, purpose, password);
}

bool TBackupDialogs::ZeigeZusatzWarnung(const QString& caption, const QString& text) {
    return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
}

void TBackupDialogs::ShowProgress(TProgressStep step) {
    // A later step reuses the open window, so going from Unzip to Restore only changes its mode.
    if (!FProgress)
        FProgress = std::make_unique<TProgressDialog>(FOwner);
    switch (step) {
    case TProgressStep::Dump:
        FProgress->SetModus(pmMySQLDump);
        break;
    case TProgressStep::Restore:
        FProgress->SetModus(pmMySQLRestore);
        break;
    case TProgressStep::Zip:
        FProgress->SetModus(pmZip);
        break;
    case TProgressStep::Unzip:
        FProgress->SetModus(pmUnzip);
        break;
    }
    // Each step starts again at 0 of 100; SetProgress then brings the real maximum.
    FProgress->SetCanAbort(false);
    FProgress->SetMin(0);
    FProgress->SetMax(100);
    FProgress->SetPosition(0);
    FProgress->show();
    // Lets the window paint while the caller is busy. User input is held back, so no click can
    // start another command in the middle of the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Does nothing without an open progress window, so the caller may report progress before
// ShowProgress or after HideProgress.
void TBackupDialogs::SetProgress(int position, int maximum) {
    if (!FProgress)
        return;
    FProgress->SetMax(maximum);
    FProgress->SetPosition(position);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBackupDialogs::HideProgress() {
    FProgress.reset();
}

void TBackupDialogs::ShowWait(const QString& text) {
    if (!FWait)
        FWait = std::make_unique<TBackupErfolgtForm>(FOwner);
    FWait->SetText(text);
    FWait->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBackupDialogs::HideWait() {
    FWait.reset();
}
