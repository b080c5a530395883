/*
 * Computes A4 page sizes in device pixels, measures text at the printer's resolution and runs
 * print jobs. The base class serves as the printerless default: it can lay out pages, but starting
 * a job throws. The PDF variant inherits page size and measuring, which follow its own Dpi(), and
 * holds a writer from BeginDoc to EndDoc.
 */
#include "reports/ReportDrucker.h"

#include <QtCore/QtMath>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPdfWriter>

namespace {

constexpr double kInchesPerMeter = 1 / 0.0254;

// From the millimetres (QPageSize::sizePixels goes through whole points: 4958 x 7017 at 600 dpi).
QSize A4Pixels(int dpi, QPageLayout::Orientation orientation) {
    // At 600 dpi, 210 x 297 mm gives 4961 x 7016 pixels; landscape swaps the two.
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QSize size(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi));
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

} // namespace

int TDeviceTextMessung::TextWidth(const TPageFont& font, const QString& text) const {
    if (text.isEmpty())
        return 0;
    // QFontMetricsF takes the device's resolution; a null device stands for the screen.
    const QFontMetricsF metrics(font.ToQFont(), const_cast<QPaintDevice*>(FDevice));
    // Rounded up: an advance of 100.2 gives 101.
    return int(qCeil(metrics.horizontalAdvance(text)));
}

// Defined here, where QImage is complete, because the unique_ptr member must be able to delete it.
TReportDrucker::TReportDrucker() = default;
TReportDrucker::~TReportDrucker() = default;

int TReportDrucker::PageWidth() const {
    return A4Pixels(Dpi(), FOrientation).width();
}

int TReportDrucker::PageHeight() const {
    return A4Pixels(Dpi(), FOrientation).height();
}

const QPaintDevice& TReportDrucker::MessGeraet() const {
    const int dotsPerMeter = qRound(Dpi() * kInchesPerMeter);
    // The image is rebuilt only when the resolution changes; 600 dpi is 23622 dots per metre.
    if (!FMessBild || FMessBild->dotsPerMeterX() != dotsPerMeter) {
        FMessBild = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
        FMessBild->setDotsPerMeterX(dotsPerMeter);
        FMessBild->setDotsPerMeterY(dotsPerMeter);
    }
    return *FMessBild;
}

const ITextMessung& TReportDrucker::Canvas() const {
    // The device may change with the printer: the measuring follows it.
    const QPaintDevice* device = &MessGeraet();
    // The measuring object keeps a bare pointer to the device, so it must be replaced together
    // with it.
    if (!FCanvas || FCanvasDevice != device) {
        FCanvas = std::make_unique<TDeviceTextMessung>(device);
        FCanvasDevice = device;
    }
    return *FCanvas;
}

QPagedPaintDevice& TReportDrucker::BeginDoc(const QString& title) {
    throw EReportDruckFehler(QStringLiteral("Es ist kein Drucker installiert."));
}

TPdfReportDrucker::TPdfReportDrucker(QString fileName, int dpi) : FFileName(std::move(fileName)), FDpi(dpi) {}

TPdfReportDrucker::~TPdfReportDrucker() = default;

QPagedPaintDevice& TPdfReportDrucker::BeginDoc(const QString& title) {
    FWriter = std::make_unique<QPdfWriter>(FFileName);
    FWriter->setResolution(FDpi);
    FWriter->setTitle(title);
    FWriter->setCreator(QStringLiteral("Verko"));
    // The orientation is read here, so a later SetOrientation does not affect the running job.
    FWriter->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), Orientation(), QMarginsF(0, 0, 0, 0)));
    return *FWriter;
}

void TPdfReportDrucker::EndDoc() {
    // Destroys the device BeginDoc returned, so painting on it must have ended; without a job this
    // does nothing.
    FWriter.reset();
}

namespace {
std::unique_ptr<TReportDrucker>& CurrentDrucker() {
    static std::unique_ptr<TReportDrucker> drucker;
    return drucker;
}
} // namespace

TReportDrucker& ReportDrucker() {
    auto& drucker = CurrentDrucker();
    if (!drucker)
        drucker = std::make_unique<TReportDrucker>();
    return *drucker;
}

void SetReportDrucker(std::unique_ptr<TReportDrucker> drucker) {
    // Destroys the previous printer, so references from ReportDrucker() become invalid; after a
    // null pointer the next call there creates the printerless default.
    CurrentDrucker() = std::move(drucker);
}
