/*
 * Shows the pages of a report in a window and offers fitting, orientation, printer choice,
 * printing and PDF output. BeginnUpdate and EndUpdate bracket a change of the pages; the outermost
 * EndUpdate calls SeitenGeaendert, which keeps one TPaintBox per page at that page's rectangle.
 * Report and pages are held by reference and must outlive the window. Toolbar handlers write to
 * the settings or the printer in fSeiten and, for fit and orientation, then have the pages laid
 * out again or the report reloaded. InstallFormPreview registers the window as the preview that
 * reports create.
 */
#include "reports/ui/FormPreview.h"

#include "base/AktualisierenEvent.h"
#include "base/Exception.h"
#include "base/Helper.h"
#include "base/UserInteraction.h"
#include "model/ExportOrdner.h"
#include "reports/FreierReport.h"
#include "reports/PagePainter.h"
#include "reports/ReportDrucker.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// One page on the scroll box; it paints the page through the page model.
class TPaintBox : public QWidget {
public:
    // The box keeps the page number and not the page, so after a reload it paints the new page
    // with that number.
    TPaintBox(tSeiten& seiten, int index, QWidget* parent) : QWidget(parent), FSeiten(seiten), FIndex(index) {
        setObjectName(QStringLiteral("pb%1").arg(index));
        // Qt no longer clears the background before painting, so TPagePainter has to cover the
        // whole box.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The page count can drop before SeitenGeaendert removes the surplus boxes, and a paint
        // event in between must not read past the end.
        if (FIndex >= FSeiten.Count())
            return;
        TPage page;
        FSeiten.GetSeite(FIndex).Paint(page);
        QPainter painter(this);
        TPagePainter::Paint(painter, page, FSeiten.fRec().dpi);
    }

private:
    tSeiten& FSeiten;
    int FIndex;
};

QToolButton* NewToolButton(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// A widget is returned as it is, main window or not. For any other owner, null included, the first
// QMainWindow among the top-level widgets is taken, and the result is null if there is none.
QWidget* MainWindowOf(QObject* owner) {
    if (auto* widget = qobject_cast<QWidget*>(owner))
        return widget;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

} // namespace

TFormPreview::TFormPreview(tFreierReport& report, tSeiten& seiten, QWidget* parent, IUserInteraction* ui)
    : QDialog(parent), fReport(report), fSeiten(seiten), FUi(ui), FCanvas(this) {
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(800, 900);

    FToolBar = new QWidget(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(FToolBar);
    bar->setContentsMargins(4, 2, 10, 2);
    sbHeight = NewToolButton(QStringLiteral("sbHeight"), QStringLiteral("Ganze Seite"),
                             QStringLiteral("Die Seitenhöhe in das Fenster einpassen"), FToolBar);
    sbWidth = NewToolButton(QStringLiteral("sbWidth"), QStringLiteral("Seitenbreite"),
                            QStringLiteral("Die Seitenbreite in das Fenster einpassen"), FToolBar);
    sbPortrait = NewToolButton(QStringLiteral("sbPortrait"), QStringLiteral("Hochformat"),
                               QStringLiteral("Im Hochformat drucken"), FToolBar);
    sbLandscape = NewToolButton(QStringLiteral("sbLandscape"), QStringLiteral("Querformat"),
                                QStringLiteral("Im Querformat drucken"), FToolBar);
    // Button groups are exclusive by default, so one button of each pair is down and the handlers
    // need to ask only one of the two.
    auto* fitGroup = new QButtonGroup(this);
    fitGroup->addButton(sbHeight);
    fitGroup->addButton(sbWidth);
    auto* orientationGroup = new QButtonGroup(this);
    orientationGroup->addButton(sbPortrait);
    orientationGroup->addButton(sbLandscape);
    sbHeight->setChecked(!fSeiten.fRec().PageFit);
    sbWidth->setChecked(fSeiten.fRec().PageFit);
    const bool quer = fSeiten.Drucker().Orientation() == QPageLayout::Landscape;
    sbPortrait->setChecked(!quer);
    sbLandscape->setChecked(quer);

    auto* label = new QLabel(QStringLiteral("Drucker"), FToolBar);
    cbPrinter = new QComboBox(FToolBar);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbPrinter->setMinimumContentsLength(20);
    label->setBuddy(cbPrinter);
    BitBtn1 = new QPushButton(QStringLiteral("&Drucken"), FToolBar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default. Without this the Enter key could start a print
    // job.
    BitBtn1->setAutoDefault(false);
    btnPdf = new QPushButton(QStringLiteral("Als &PDF speichern"), FToolBar);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnPdf->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("&Schließen"), FToolBar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    bar->addWidget(sbHeight);
    bar->addWidget(sbWidth);
    bar->addSpacing(8);
    bar->addWidget(sbPortrait);
    bar->addWidget(sbLandscape);
    bar->addSpacing(8);
    bar->addWidget(label);
    bar->addWidget(cbPrinter);
    bar->addWidget(BitBtn1);
    bar->addWidget(btnPdf);
    bar->addStretch(1);
    bar->addWidget(btnClose);

    sb = new QScrollArea(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setFocusPolicy(Qt::StrongFocus);
    sb->setBackgroundRole(QPalette::Dark);
    FPages = new QWidget;
    FPages->setObjectName(QStringLiteral("Seiten"));
    // The scroll area does not resize its widget by default, so SeitenGeaendert must set the size
    // of FPages for the scroll bars to fit.
    sb->setWidget(FPages);
    sb->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(sb, 1);

    // The label is in no layout because it floats above the pages; PlaceWaitLabel positions it.
    lbWait = new QLabel(QStringLiteral("Bitte warten, Daten werden aufbereitet ..."), this);
    lbWait->setObjectName(QStringLiteral("lbWait"));
    lbWait->setAlignment(Qt::AlignCenter);
    lbWait->setAutoFillBackground(true);
    lbWait->setFrameShape(QFrame::Box);
    lbWait->setMargin(12);
    lbWait->hide();

    // The installed printers, the current one selected.
    const QString current = fSeiten.Drucker().Name();
    cbPrinter->addItems(QPrinterInfo::availablePrinterNames());
    // If the current printer is not in the list, the index is -1 and the box shows no choice,
    // while FPrinterName still keeps the name.
    cbPrinter->setCurrentIndex(cbPrinter->findText(current));
    FPrinterName = current;

    setTabOrder(sb, sbHeight);
    setTabOrder(sbHeight, sbWidth);
    setTabOrder(sbWidth, sbPortrait);
    setTabOrder(sbPortrait, sbLandscape);
    setTabOrder(sbLandscape, cbPrinter);
    setTabOrder(cbPrinter, BitBtn1);
    setTabOrder(BitBtn1, btnPdf);
    setTabOrder(btnPdf, btnClose);

    connect(sbHeight, &QToolButton::clicked, this, &TFormPreview::OnFit);
    connect(sbWidth, &QToolButton::clicked, this, &TFormPreview::OnFit);
    connect(sbPortrait, &QToolButton::clicked, this, &TFormPreview::OnOrientation);
    connect(sbLandscape, &QToolButton::clicked, this, &TFormPreview::OnOrientation);
    // Connected only after the box was filled, since adding the names would otherwise already
    // select a printer.
    connect(cbPrinter, &QComboBox::currentIndexChanged, this, &TFormPreview::OnPrinterChanged);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormPreview::OnDrucken);
    connect(btnPdf, &QPushButton::clicked, this, &TFormPreview::OnPdf);
    // An empty result means that the user cancelled, and OnPdf relies on this.
    PdfDateiWahl = [this](const QString& vorschlag) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Als PDF speichern"), vorschlag,
                                            QStringLiteral("PDF-Datei (*.pdf)"));
    };
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// An update still open would leave the wait cursor set for the whole application. EndUpdate reads
// the pages once more, so they must still exist at this point.
TFormPreview::~TFormPreview() {
    while (FUpdateDepth > 0)
        EndUpdate();
}

int TFormPreview::ClientWidth() const {
    return width();
}

// The size hint is used because the toolbar's real height is not settled before the first layout.
// A window height of 900 with a hint of 40 leaves 860.
int TFormPreview::ClientHeight() const {
    return height() - FToolBar->sizeHint().height();
}

int TFormPreview::ScreenDpi() const {
    return logicalDpiX();
}

// Calls may nest, and only the outermost one switches to the waiting state. A second call just
// raises the depth from 1 to 2.
void TFormPreview::BeginnUpdate() {
    if (FUpdateDepth++ > 0)
        return;
    FPages->hide();
    PlaceWaitLabel();
    lbWait->show();
    lbWait->raise();
    // Lets the label appear before the work that follows keeps the event loop from running. User
    // input is held back, so a click cannot start another run in between. The depth is already 1,
    // so a resize delivered here does not lay out the pages.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFormPreview::EndUpdate() {
    // A surplus call at depth 0 is ignored, and inner calls only count down.
    if (FUpdateDepth == 0 || --FUpdateDepth > 0)
        return;
    // The boxes are placed while FPages is still hidden, so pages do not jump about in view.
    SeitenGeaendert();
    lbWait->hide();
    FPages->show();
    QGuiApplication::restoreOverrideCursor();
}

// Boxes are added and removed only at the end, so box i goes on showing page i.
void TFormPreview::SeitenGeaendert() {
    const int count = fSeiten.Count();
    while (int(FPaintBoxes.size()) > count) {
        delete FPaintBoxes.back();
        FPaintBoxes.pop_back();
    }
    while (int(FPaintBoxes.size()) < count) {
        auto* box = new TPaintBox(fSeiten, int(FPaintBoxes.size()), FPages);
        // Qt does not show a child that is added to a visible parent by itself. While FPages is
        // hidden, the call takes effect once it is shown.
        box->show();
        FPaintBoxes.push_back(box);
    }
    QRect all;
    for (int i = 0; i < count; ++i) {
        const QRect& pb = fSeiten.GetSeite(i).pb;
        FPaintBoxes[std::size_t(i)]->setGeometry(pb);
        all |= pb;
    }
    // right() is left + width - 1. A page at x 10 with width 600 ends at 609, so the width becomes
    // 612 and leaves two pixels beside it. Without pages right() and bottom() are -1 and the size
    // is 2 by 2.
    FPages->resize(all.right() + 3, all.bottom() + 3);
    FPages->update();
    // A page can have new content in an unchanged rectangle, and then setGeometry alone causes no
    // repaint.
    for (QWidget* box : FPaintBoxes)
        box->update();
    // A list too wide for portrait turns itself to landscape: the buttons show what the pages are.
    const bool quer = fSeiten.Drucker().Orientation() == QPageLayout::Landscape;
    // Both calls are needed, because the pressed button of an exclusive group cannot be released
    // directly. If landscape is down and the pages are portrait, the first call does nothing and
    // the second presses portrait, which releases landscape. setChecked sends no clicked signal,
    // so OnOrientation does not reload the report again.
    sbLandscape->setChecked(quer);
    sbPortrait->setChecked(!quer);
}

void TFormPreview::ShowModal() {
    exec();
}

// The event is posted, not sent, so the main window handles it later from the event loop. Qt takes
// over and deletes the posted event.
void TFormPreview::done(int result) {
    QDialog::done(result);
    if (QWidget* main = MainWindowOf(parent()))
        QCoreApplication::postEvent(main, new QEvent(kAktualisierenEvent));
}

void TFormPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    sb->setFocus();
}

void TFormPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceWaitLabel();
    // During an update the pages may be incomplete, so a resize then leaves them alone.
    if (fSeiten.Count() > 0 && FUpdateDepth == 0)
        fSeiten.UpdateEigenschaften();
}

// Each wheel event moves the view by one ZeilenAbstand, however far the wheel was turned. A
// negative angle scrolls down.
bool TFormPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sb->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = sb->verticalScrollBar();
        const int step = fSeiten.fRec().ZeilenAbstand;
        if (wheel->angleDelta().y() < 0)
            bar->setValue(bar->value() + step);
        else if (wheel->angleDelta().y() > 0)
            bar->setValue(std::max(0, bar->value() - step));
        // Swallowing the event keeps the scroll area from scrolling a second time. A purely
        // sideways turn is swallowed too and moves nothing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPreview::OnFit() {
    fSeiten.fRec().PageFit = sbWidth->isChecked();
    fSeiten.UpdateEigenschaften();
}

// The report is run again and not just scaled, since a turned page holds different content. The
// orientation must be set before Reload.
void TFormPreview::OnOrientation() {
    fSeiten.Drucker().SetOrientation(sbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    fReport.Reload();
}

void TFormPreview::OnPrinterChanged(int index) {
    FPrinterName = cbPrinter->itemText(index);
    fSeiten.Drucker().SelectPrinter(FPrinterName);
}

void TFormPreview::OnDrucken() {
    // Without an installed printer the list goes into a PDF file instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty() && fSeiten.Drucker().Name().isEmpty()) {
        // Both conditions must hold for this path: a selected printer that the system does not
        // list is still tried below.
        OnPdf();
        return;
    }
    try {
        fReport.Drucken();
    } catch (const Exception& e) {
        Fehler(e.Message());
    }
}

void TFormPreview::OnPdf() {
    // A backslash left in the title could be read as a folder separator in the proposed file name.
    const QString titel = THelper::FilenameStringReplace(fReport.fTitle().trimmed()).replace(u'\\', u'_');
    // An empty title passes an empty name on, and not a bare ".pdf".
    QString datei = PdfDateiWahl(
        SpeicherVorschlag(titel.isEmpty() ? QString() : titel + QStringLiteral(".pdf"), QStringLiteral("Bericht.pdf")));
    if (datei.isEmpty())
        return;
    // "liste" becomes "liste.pdf", while "LISTE.PDF" stays as it is.
    if (!datei.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        datei += QLatin1String(".pdf");
    try {
        fReport.DruckenPdf(datei);
    } catch (const Exception& e) {
        Fehler(e.Message());
    }
}

// Without an IUserInteraction the message appears in a plain message box over the preview.
void TFormPreview::Fehler(const QString& text) {
    if (FUi)
        FUi->Error(windowTitle(), text);
    else
        QMessageBox::critical(this, windowTitle(), text);
}

void TFormPreview::PlaceWaitLabel() {
    // The label needs its final size first, because centring subtracts half of it: a label 300
    // wide starts 150 left of the centre.
    lbWait->adjustSize();
    const QRect area = sb->geometry();
    lbWait->move(area.center() - QPoint(lbWait->width() / 2, lbWait->height() / 2));
}

void InstallFormPreview(IUserInteraction* ui) {
    // The factory keeps the pointer for each later preview, so the object must outlive them. Null
    // is allowed, and the caller owns the preview it gets.
    SetFreierReportVorschauFactory([ui](tFreierReport& report, tSeiten& seiten, QObject* owner) {
        return std::unique_ptr<IFreierReportVorschau>(new TFormPreview(report, seiten, MainWindowOf(owner), ui));
    });
}
