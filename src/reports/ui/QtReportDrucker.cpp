/*
 * Answers the list report's questions about page size, resolution and paint device from a
 * QPrinter. While FPrinter is null each of them falls through to TReportDrucker. The constructor
 * takes the default printer, and SelectPrinter can replace it later.
 */
#include "reports/ui/QtReportDrucker.h"

#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

TQtReportDrucker::TQtReportDrucker() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        FPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

TQtReportDrucker::~TQtReportDrucker() = default;

QString TQtReportDrucker::Name() const {
    return FPrinter ? FPrinter->printerName() : QString();
}

// The printable area without the margins, in device pixels at the printer's own resolution, so it
// fits the value of Dpi().
int TQtReportDrucker::PageWidth() const {
    return FPrinter ? FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).width()
                    : TReportDrucker::PageWidth();
}

int TQtReportDrucker::PageHeight() const {
    return FPrinter ? FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).height()
                    : TReportDrucker::PageHeight();
}

int TQtReportDrucker::Dpi() const {
    return FPrinter ? FPrinter->resolution() : TReportDrucker::Dpi();
}

void TQtReportDrucker::SetOrientation(QPageLayout::Orientation orientation) {
    // The base class remembers the orientation, also without a printer; SelectPrinter reads it
    // back for the new QPrinter.
    TReportDrucker::SetOrientation(orientation);
    if (FPrinter)
        FPrinter->setPageOrientation(orientation);
}

bool TQtReportDrucker::SelectPrinter(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // An unknown name leaves the present printer in place.
    if (info.isNull())
        return false;
    FPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    FPrinter->setPageOrientation(Orientation());
    return true;
}

QPagedPaintDevice& TQtReportDrucker::BeginDoc(const QString& title) {
    if (!FPrinter)
        return TReportDrucker::BeginDoc(title);
    // The name is set before the caller starts painting on the device.
    FPrinter->setDocName(title);
    return *FPrinter;
}

const QPaintDevice& TQtReportDrucker::MessGeraet() const {
    return FPrinter ? static_cast<const QPaintDevice&>(*FPrinter) : TReportDrucker::MessGeraet();
}

void InstallQtReportDrucker() {
    SetReportDrucker(std::make_unique<TQtReportDrucker>());
}
