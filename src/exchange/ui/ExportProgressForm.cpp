/*
 * Shows a running export or import in a small dialog and keeps that dialog alive from Open to
 * Close. The wrapper passes kind, maximum and messages on only while a dialog is open, so they
 * have no effect before Open or after Close. Open creates the dialog hidden and Show makes it
 * visible. Progress stores count and message, rebuilds the label and processes pending events,
 * because the work runs on the window's own thread.
 */
#include "exchange/ui/ExportProgressForm.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

TExportProgressForm::TExportProgressForm(QWidget* AOwner, bool AExporting)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ExportProgressForm"));
    setWindowTitle(QStringLiteral("Daten werden exportiert"));
    auto* layout = new QVBoxLayout(this);
    FExportiere = new QLabel(QStringLiteral("Vorbereiten..."));
    FExportiere->setObjectName(QStringLiteral("lblExportiere"));
    FBar = new QProgressBar;
    FBar->setObjectName(QStringLiteral("pgbExport"));
    FBar->setTextVisible(false);
    // With minimum and maximum both 0 Qt draws a busy indicator; SetMax replaces it with a real
    // range.
    FBar->setRange(0, 0);
    FWarten = new QLabel(QStringLiteral("Bitte warten ..."));
    FWarten->setObjectName(QStringLiteral("lblWarten"));
    FWarten->setAlignment(Qt::AlignCenter);
    FWarten->hide();
    layout->addWidget(FExportiere);
    layout->addWidget(FBar);
    layout->addWidget(FWarten);
    setMinimumWidth(380);
    SetExporting(AExporting);
}

void TExportProgressForm::SetExporting(bool value) {
    FExporting = value;
    setWindowTitle(value ? QStringLiteral("Daten werden exportiert...") : QStringLiteral("Daten werden importiert..."));
    FActionStr = value ? QStringLiteral("Exportiere") : QStringLiteral("Importiere");
}

void TExportProgressForm::SetImportExportArt(TImportExportArt value) {
    FImportExportArt = value;
    const bool import = value == ieaImportNoProgress || value == ieaImportProgress;
    setWindowTitle(import ? QStringLiteral("Daten werden importiert...")
                          : QStringLiteral("Daten werden exportiert..."));
    FActionStr = import ? QStringLiteral("Importiere") : QStringLiteral("Exportiere");
    // Every kind hides the bar; the label and "Bitte warten ..." tell the progress.
    FBar->hide();
    // isHidden reports the explicit hide above, so the note is switched on even while the dialog
    // itself has not been shown yet; isVisible would still depend on the dialog.
    FWarten->setVisible(FBar->isHidden());
}

void TExportProgressForm::SetMax(int Value) {
    FMax = Value;
    FBar->setRange(0, Value);
    UpdateLabel();
}

void TExportProgressForm::Progress(int Value, const QString& Msg) {
    FCount = Value;
    FMsg = Msg;
    // QProgressBar ignores values outside its range, so a count of 12 with a maximum of 10 is held
    // at 10 to fill the bar. The label still shows the unclamped count.
    FBar->setValue(qBound(FBar->minimum(), FCount, FBar->maximum()));
    UpdateLabel();
    QCoreApplication::processEvents();
}

void TExportProgressForm::Progress2(int Value, const QString& Msg, const QString& Msg2) {
    // Both texts go into one arg call, so a "%2" that happens to stand in Msg is not taken for a
    // placeholder.
    Progress(Value, QStringLiteral("%1 [%2]").arg(Msg, Msg2));
}

QString TExportProgressForm::LabelText(const QString& AActionStr, int ACount, int AMax, const QString& AMsg) {
    if (AMsg.isEmpty())
        return AActionStr + QStringLiteral(" %1 / %2").arg(ACount).arg(AMax);
    // The message is inserted last, so percent signs in it stay as they are. "Exportiere" with 3,
    // 10 and "Abc" gives "Exportiere 3 / 10 - Abc"; with 0 and 0 only "Abc" is left.
    if (ACount != 0 || AMax != 0)
        return AActionStr + QStringLiteral(" %1 / %2 - %3").arg(ACount).arg(AMax).arg(AMsg);
    return AMsg;
}

void TExportProgressForm::UpdateLabel() {
    FExportiere->setText(LabelText(FActionStr, FCount, FMax, FMsg));
    FExportiere->repaint();
}

TExportProgressWindow::~TExportProgressWindow() {
    Close();
}

void TExportProgressWindow::Open(bool AExporting) {
    Close();
    FForm = new TExportProgressForm(QApplication::activeWindow(), AExporting);
    // The other windows take no input while it shows.
    FForm->setWindowModality(Qt::ApplicationModal);
}

void TExportProgressWindow::SetImportExportArt(TImportExportArt AArt) {
    if (FForm)
        FForm->SetImportExportArt(AArt);
}

void TExportProgressWindow::Show() {
    if (!FForm)
        return;
    FForm->show();
    QCoreApplication::processEvents();
}

void TExportProgressWindow::SetMax(int AValue) {
    if (FForm)
        FForm->SetMax(AValue);
}

void TExportProgressWindow::Progress(int AValue, const QString& AMsg) {
    if (FForm)
        FForm->Progress(AValue, AMsg);
}

void TExportProgressWindow::Progress2(int AValue, const QString& AMsg, const QString& AMsg2) {
    if (FForm)
        FForm->Progress2(AValue, AMsg, AMsg2);
}

void TExportProgressWindow::HideCursor(bool AHide) {
    // Override cursors form a stack in Qt, so repeated calls with the same value must not push or
    // pop again: each set is matched by one restore.
    if (AHide == FCursorHidden)
        return;
    if (AHide)
        QApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QApplication::restoreOverrideCursor();
    FCursorHidden = AHide;
}

// May be called repeatedly or without an open window; Open and the destructor rely on that. The
// cursor is given back first, so it also returns when a run is left by an exception.
void TExportProgressWindow::Close() {
    HideCursor(false);
    delete FForm;
    FForm = nullptr;
}

void TExportFortschrittFenster::Oeffnen(const QString& dateiname) {
    FFenster.Open(true);
    TExportProgressForm* form = FFenster.Form();
    form->setWindowTitle(QStringLiteral("%1 [%2]").arg(form->windowTitle(), dateiname));
    FFenster.Show();
    FFenster.Progress(0, QStringLiteral("Export vorbereiten..."));
}
