/*
 * Lets the user pick a stored filter by name, loads it from the table into the application's
 * filter and has the report module build its view from that. Choosing changes only the name; the
 * filter takes effect through FilterAktivieren.
 */
#include "FilterMenuModul.h"

#include "base/Zeilenende.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "operations/FilterEdit.h"
#include "reports/ReportDatenModul.h"

#include <QtWidgets/QDialog>

bool TFilterMenuModul::FilterWaehlen(QWidget* owner, QString& name) {
    TformFilterEdit formFilterEdit(owner);
    formFilterEdit.SetAktiverFilter(name);
    if (formFilterEdit.ShowModal() != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's name as it was.
    name = formFilterEdit.AktiverFilter();
    return true;
}

bool TFilterMenuModul::FilterAktivieren(const QString& name) {
    TReportDatenModul& modul = ReportDatenModul();
    TFilterTabelle& tabelle = modul.tblFilter();
    // The table, the module's session and the helper tables are given up also after an error.
    auto schliessen = [&] {
        tabelle.Close();
        modul.MyConnection().Disconnect();
        modul.SetTempTablesExists(false);
    };
    modul.SetTempTablesExists(false);
    bool geladen = false;
    try {
        tabelle.Open();
        TFilter& filter = AppData().Filter();
        geladen = GespeichertenFilterLaden(tabelle, name, filter, FMeldungen);
        if (geladen) {
            AppData().SetFilterAktiv(true);
            modul.SetFilterD(nullptr); // the application's filter
            // Empty parts are dropped: "a", a line break, "b" and a final line break give two
            // conditions, not three.
            filter.Conditions() = filter.GetFeldConditions(false).split(kCrLf, Qt::SkipEmptyParts);
            modul.InitVerkoSQLView();
            // Set after the view is built, so an error there leaves the previous filter name.
            modul.SetFilterName(name);
        }
    } catch (...) {
        schliessen();
        throw;
    }
    schliessen();
    return geladen;
}

void TFilterMenuModul::FilterDeaktivieren() {
    TReportDatenModul& modul = ReportDatenModul();
    modul.SetFilterName(QString());
    modul.SetTempTablesExists(false);
}
