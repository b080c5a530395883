#pragma once
// The save dialog of the exports to other programs (IExportDateiAuswahl) as a file dialog: the filter pairs
// "Text|pattern" become name filters, a change of the file type sets the default extension the exporter named
// for it, and an existing file is confirmed when the exporter asks for that.
#include "exchange/ExportZiel.h"

#include <QtCore/QStringList>

class QFileDialog;
class QWidget;

class TExportDateiDialogQt : public IExportDateiAuswahl {
public:
    explicit TExportDateiDialogQt(QWidget* parent) : FParent(parent) {}
    bool Speichern(TExportDateiDialog& dialog) override;

    // "CSV-Dateien|*.csv|Alle Dateien|*.*" as name filters; a pattern in lower case also matches its upper-case
    // form, since file names on Linux keep their letter case ("S_2017.DBF").
    static QStringList NamensFilter(const QString& filter);
    // The dialog set up as Speichern shows it, for the tests.
    static void Einrichten(QFileDialog& fileDialog, const TExportDateiDialog& dialog);

private:
    QWidget* FParent;
};
