#pragma once
// The windows of the exchange commands as the main window's module: the export selection window, the next-school
// dialog, the import's conflict dialogs and progress window, and the CSV import window, which is joined through
// SetCSVFenster.
#include "exchange/ui/DialogImportEntscheidung.h"
#include "exchange/ui/ExportProgressForm.h"
#include "shell/AustauschBefehle.h"

class TAustauschModul : public IAustauschModul {
public:
    // The CSV import window over a file (the CSV import's ReadCSV): true on OK, with the pupils it built in the
    // application data's temporary pupil list. Unset: the CSV road imports nothing.
    using TCSVFenster = std::function<bool(QWidget* owner, const QString& datei)>;
    void SetCSVFenster(TCSVFenster fenster) { FCSVFenster = std::move(fenster); }

    void ExportAuswahl(QWidget* owner, TSchulgliederung& gliederung, const TExportieren& exportieren) override;
    bool ZielSchule(QWidget* owner, TZielSchuleAngaben& angaben) override;
    bool CSVImport(QWidget* owner, const QString& datei) override;
    IImportEntscheidung& Entscheidung() override { return FEntscheidung; }
    IExportProgress& Fortschritt() override { return FFortschritt; }
    IExportFortschritt& ExportFortschritt() override { return FExportFortschritt; }

private:
    TCSVFenster FCSVFenster;
    TDialogImportEntscheidung FEntscheidung;
    TExportProgressWindow FFortschritt;
    TExportFortschrittFenster FExportFortschritt;
};
