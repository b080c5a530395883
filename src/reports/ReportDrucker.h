#pragma once
// The printer as the list report sees it (the current printer of the program): the page in device pixels, the
// resolution, the orientation, the device that layouts measure on, and the print job. Without any installed
// printer the page is A4 at 600 dpi and a job fails with EReportDruckFehler; the widget layer puts a QPrinter
// behind the same interface, tests and the PDF export a QPdfWriter.
#include "base/Exception.h"
#include "reports/PageModel.h"

#include <QtCore/QString>
#include <QtGui/QPageLayout>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPdfWriter;

// A print job that could not be started or was cancelled; the message is for the user.
class EReportDruckFehler : public Exception {
public:
    using Exception::Exception;
};

// Text widths in whole device pixels, as the layout uses them.
class ITextMessung {
public:
    virtual ~ITextMessung() = default;
    virtual int TextWidth(const TPageFont& font, const QString& text) const = 0;
};

// Widths with QFontMetricsF of a device (rounded up, so that a column never cuts its widest text).
class TDeviceTextMessung : public ITextMessung {
public:
    explicit TDeviceTextMessung(const QPaintDevice* device) : FDevice(device) {}
    int TextWidth(const TPageFont& font, const QString& text) const override;

private:
    const QPaintDevice* FDevice;
};

class TReportDrucker {
public:
    TReportDrucker();
    virtual ~TReportDrucker();

    // The name of the current printer; empty when none is installed.
    virtual QString Name() const { return {}; }
    // The printable page in device pixels and the horizontal resolution.
    virtual int PageWidth() const;
    virtual int PageHeight() const;
    virtual int Dpi() const { return 600; }
    QPageLayout::Orientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(QPageLayout::Orientation orientation) { FOrientation = orientation; }
    // Makes the installed printer of that name current; false (and nothing changed) when there is none.
    virtual bool SelectPrinter(const QString& name) { return false; }

    // Where a layout for this printer measures its texts.
    virtual const ITextMessung& Canvas() const;

    // Starts a job and gives the device to paint on; EReportDruckFehler when there is none. EndDoc ends the job
    // and is called after every BeginDoc, also after an error.
    virtual QPagedPaintDevice& BeginDoc(const QString& title);
    virtual void EndDoc() {}

protected:
    // A device of the printer's resolution for measuring (a small image at Dpi()).
    virtual const QPaintDevice& MessGeraet() const;

private:
    QPageLayout::Orientation FOrientation = QPageLayout::Portrait;
    mutable std::unique_ptr<QImage> FMessBild;
    mutable std::unique_ptr<TDeviceTextMessung> FCanvas;
    mutable const QPaintDevice* FCanvasDevice = nullptr;
};

// Prints into a PDF file: A4 at the resolution given, no margins.
class TPdfReportDrucker : public TReportDrucker {
public:
    explicit TPdfReportDrucker(QString fileName, int dpi = 600);
    ~TPdfReportDrucker() override;

    QString Name() const override { return FFileName; }
    int Dpi() const override { return FDpi; }
    QPagedPaintDevice& BeginDoc(const QString& title) override;
    void EndDoc() override;

private:
    QString FFileName;
    int FDpi;
    std::unique_ptr<QPdfWriter> FWriter;
};

// The current printer of the program; a TReportDrucker (no printer) until one is set.
TReportDrucker& ReportDrucker();
void SetReportDrucker(std::unique_ptr<TReportDrucker> drucker);
