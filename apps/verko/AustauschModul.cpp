/*
 * Passes the exchange commands on to their windows: the export form and the school dialog are
 * called directly, the CSV import through the function set with SetCSVFenster.
 */
#include "AustauschModul.h"

#include "exchange/ui/ExportForm.h"
#include "operations/ZielSchuleForm.h"

void TAustauschModul::ExportAuswahl(QWidget* owner, TSchulgliederung& gliederung, const TExportieren& exportieren) {
    TExportForm form(exportieren, owner);
    form.ShowModal(&gliederung);
}

bool TAustauschModul::ZielSchule(QWidget* owner, TZielSchuleAngaben& angaben) {
    return TZielSchuleForm::Anzeigen(owner, angaben);
}

bool TAustauschModul::CSVImport(QWidget* owner, const QString& datei) {
    return FCSVFenster && FCSVFenster(owner, datei);
}
