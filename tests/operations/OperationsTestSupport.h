#pragma once
// The report module of the operations tests: on its own test database, with a filter of the test's own and a
// filter environment that hides no leavers.
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "operations/FilterFelder.h"
#include "reports/ReportDatenModul.h"
#include "reports/ReportsTestSupport.h"
#include "support/TestDatabase.h"

#include <QtWidgets/QWidget>

namespace verko::test {

class OperationsReportModul {
public:
    OperationsReportModul() { modul.SetFilterD(&filter); }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

// Two profiles and, for the name-or-text fields, two countries.
class FilterTestKatalog : public IFilterKatalog {
public:
    TFilterVorgaben Katalogwerte(const QString& feld) const override {
        if (feld == QLatin1String("JahrgangsdatenProfil"))
            return {{QStringLiteral("Musik"), 71}, {QStringLiteral("Sport"), 72}};
        return {};
    }
    QStringList Vorschlaege(const QString& feld) const override {
        if (feld == QLatin1String("SchuelerStaatsangehoerigkeit"))
            return {QStringLiteral("Deutschland"), QStringLiteral("Dänemark")};
        return {};
    }
};

// The widget's picture at its size when VERKO_SCREENSHOT names a folder: <folder>/<name>.png.
inline void OperationsScreenshot(QWidget& widget, const char* name) {
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        widget.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT") + QLatin1Char('/') + QLatin1String(name) +
                           QStringLiteral(".png"));
}

} // namespace verko::test
