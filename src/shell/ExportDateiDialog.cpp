/*
 * Runs an export's save dialog: Speichern builds a QFileDialog, lets Einrichten fill it from the
 * request, and on acceptance writes the chosen path and filter position back into the same
 * request. A cancelled dialog leaves the request unchanged. NamensFilter serves both the setup and
 * the way back, so the positions agree.
 */
#include "shell/ExportDateiDialog.h"

#include "model/ExportOrdner.h"

#include <QtWidgets/QFileDialog>

QStringList TExportDateiDialogQt::NamensFilter(const QString& filter) {
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList result;
    // Texts stand at even positions with their patterns behind them; a last text without a pattern
    // is dropped. "CSV-Dateien|*.csv" gives "CSV-Dateien (*.csv *.CSV)".
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QStringList muster;
        for (const QString& m : teile.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            muster << m;
            if (m.toUpper() != m && m != QStringLiteral("*.*"))
                muster << m.toUpper();
        }
        result << teile.at(i) + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

void TExportDateiDialogQt::Einrichten(QFileDialog& fileDialog, const TExportDateiDialog& dialog) {
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    fileDialog.setFileMode(QFileDialog::AnyFile);
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite, !dialog.UeberschreibenFragen);
    const QStringList filter = NamensFilter(dialog.Filter);
    fileDialog.setNameFilters(filter);
    // FilterIndex counts from 1; a value outside the list, such as 0, leaves the dialog's own
    // selection.
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filter.size())
        fileDialog.selectNameFilter(filter.at(dialog.FilterIndex - 1));
    fileDialog.setDefaultSuffix(dialog.DefaultExt);
    const QStringList endungen = dialog.DefaultExtJeFilter;
    if (!endungen.isEmpty())
        QObject::connect(&fileDialog, &QFileDialog::filterSelected, &fileDialog,
                         [&fileDialog, filter, endungen](const QString& gewaehlt) {
                             const int index = filter.indexOf(gewaehlt);
                             // A filter beyond the end of the extension list gets an empty suffix,
                             // so no extension is added for it.
                             if (index >= 0)
                                 fileDialog.setDefaultSuffix(endungen.value(index));
                         });
    // A name without a folder starts in the documents folder, not in the program's working folder. Without a name
    // only the folder is set: selected as a file, the folder itself would be proposed and saved by Return.
    if (dialog.Dateiname.trimmed().isEmpty())
        fileDialog.setDirectory(StandardExportOrdner());
    else
        fileDialog.selectFile(ImStandardExportOrdner(dialog.Dateiname));
}

bool TExportDateiDialogQt::Speichern(TExportDateiDialog& dialog) {
    QFileDialog fileDialog(FParent);
    Einrichten(fileDialog, dialog);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    dialog.Dateiname = fileDialog.selectedFiles().constFirst();
    // The second filter comes back as 2; a text not found gives -1 and so 0.
    dialog.FilterIndex = int(NamensFilter(dialog.Filter).indexOf(fileDialog.selectedNameFilter())) + 1;
    return true;
}
