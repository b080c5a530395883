#pragma once
// The current printer of Qt PrintSupport behind the list report's printer interface. With no installed printer
// (CI, many desktops) it keeps the page of TReportDrucker (A4 at 600 dpi) and a job fails with its German error.
#include "reports/ReportDrucker.h"

#include <memory>

class QPrinter;

class TQtReportDrucker : public TReportDrucker {
public:
    // The system's default printer, when there is one.
    TQtReportDrucker();
    ~TQtReportDrucker() override;

    QString Name() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int Dpi() const override;
    void SetOrientation(QPageLayout::Orientation orientation) override;
    bool SelectPrinter(const QString& name) override;
    QPagedPaintDevice& BeginDoc(const QString& title) override;

protected:
    const QPaintDevice& MessGeraet() const override;

private:
    std::unique_ptr<QPrinter> FPrinter; // none without an installed printer
};

// Makes a TQtReportDrucker the program's current printer.
void InstallQtReportDrucker();
