// The save dialog of the exports to other programs, offscreen.
#include "shell/ExportDateiDialog.h"

#include <QtWidgets/QFileDialog>

#include <gtest/gtest.h>

namespace {

TEST(ExportDateiDialogTest, FiltersAndTheDefaultExtensionPerFileType) {
    // Label and pattern alternate between the bars. Each pattern with lower-case letters is
    // repeated in capitals, for file systems that tell case apart; *.* has no letters and stays
    // single.
    EXPECT_EQ(
        TExportDateiDialogQt::NamensFilter(QStringLiteral("CSV-Dateien|*.csv|Holvan-Dateien|S_????.dbf|Alle "
                                                          "Dateien|*.*")),
        (QStringList{QStringLiteral("CSV-Dateien (*.csv *.CSV)"),
                     QStringLiteral("Holvan-Dateien (S_????.dbf S_????.DBF)"), QStringLiteral("Alle Dateien (*.*)")}));

    TExportDateiDialog d;
    d.Filter = QStringLiteral("CSV-Dateien|*.csv|Holvan-Dateien|*.dbf|Alle Dateien|*.*");
    // Counted from 1: 2 selects the Holvan entry.
    d.FilterIndex = 2;
    d.DefaultExt = QStringLiteral("dbf");
    // Runs parallel to the filters; the empty third entry means no suffix.
    d.DefaultExtJeFilter = {QStringLiteral("csv"), QStringLiteral("dbf"), QString()};
    d.Dateiname = QStringLiteral("ausleihe");
    d.UeberschreibenFragen = true;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    TExportDateiDialogQt::Einrichten(dialog, d);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.selectedNameFilter(), "Holvan-Dateien (*.dbf *.DBF)");
    EXPECT_EQ(dialog.defaultSuffix(), "dbf");
    dialog.selectNameFilter(QStringLiteral("CSV-Dateien (*.csv *.CSV)"));
    // Emitted by hand because selectNameFilter() does not send the signal that a user's choice
    // does.
    Q_EMIT dialog.filterSelected(QStringLiteral("CSV-Dateien (*.csv *.CSV)"));
    EXPECT_EQ(dialog.defaultSuffix(), "csv");
    // The selected filter is still CSV here, so the suffix has to follow the signal's argument.
    Q_EMIT dialog.filterSelected(QStringLiteral("Alle Dateien (*.*)"));
    EXPECT_EQ(dialog.defaultSuffix(), "") << "removed for all files";
}

} // namespace
