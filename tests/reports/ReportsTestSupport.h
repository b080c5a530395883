#pragma once
// Helpers of the report tests: a filter environment the test controls, and a fixture school of two years.
#include "model/FilterEnvironment.h"
#include "support/QStringPrinter.h"

#include <QtCore/QString>

namespace verko::test {

// Installed while it lives: whether leavers are hidden, and no special-needs catalogue.
class ReportFilterEnvironment : public IFilterEnvironment {
public:
    ReportFilterEnvironment() : FPrevious(InstalledFilterEnvironment()) { SetFilterEnvironment(this); }
    ~ReportFilterEnvironment() override { SetFilterEnvironment(FPrevious); }
    bool AbgaengerAusblenden() const override { return Hide; }
    bool FindSonderpaedBezeichnung(qint64, QString&) const override { return false; }
    bool Hide = false;

private:
    const IFilterEnvironment* FPrevious;
};

} // namespace verko::test
