/*
 * Shows the pages of a prepared report one below the other and lets the user page, zoom, search,
 * print, save and export them. The form works on a page model it does not own, and TVorschauSeiten
 * paints straight from it. Whenever the model's pages have changed, SeitenGeaendert must run, as
 * it does after opening a file or a new page setup. FZoom and FFitModus change only together, in
 * SetZoom, GanzeSeite and Seitenbreite, which then resize the page widget and return to the page
 * shown before. The page number is derived from the scroll position rather than stored.
 */
#include "reports/ui/ReportPreviewForm.h"

#include "base/Exception.h"
#include "base/Helper.h"
#include "base/UserInteraction.h"
#include "model/ExportOrdner.h"
#include "model/RechteProvider.h"
#include "reports/PagePainter.h"
#include "reports/ReportExport.h"
#include "reports/VorschauDatei.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// Gap in screen pixels around and between the pages, independent of the zoom. Painting, scrolling,
// searching and both fits calculate with it, so they must share this one value.
constexpr int kSeitenAbstand = 12;
// Zoom limits used by all three zoom methods. The lower one also catches a window smaller than the
// gaps, where the free space and so the calculated zoom would be negative.
constexpr double kZoomMin = 0.1;
constexpr double kZoomMax = 8.0;

QToolButton* NeuerKnopf(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The pages one under the other at the form's zoom, the hit of the last search marked.
class TVorschauSeiten : public QWidget {
public:
    // Starts without a parent, as the scroll area takes ownership in setWidget. It only stores the
    // form here, whose constructor is still running.
    explicit TVorschauSeiten(TReportPreviewForm& form) : QWidget(nullptr), FForm(form) {
        setObjectName(QStringLiteral("Seiten"));
    }

    // Screen pixels per model pixel at the zoom: zoom 1 shows the page at its real size.
    double Skala() const { return FForm.FZoom * logicalDpiX() / FForm.FModel.Dpi(); }
    // Cuts to whole pixels: 2480 by 3508 model pixels at 300 dpi, zoom 1 and a 96 dpi screen give
    // a scale of 0.32 and 793 by 1122. At least 1 by 1 is returned, so an empty model size gives
    // no page without extent.
    QSize Seite() const {
        const QSizeF size = FForm.FModel.PageSize() * Skala();
        return QSize(std::max(1, int(size.width())), std::max(1, int(size.height())));
    }
    // With a page height of 1122 the pages start at 12, 1146 and 2280. An index equal to the page
    // count is valid too and gives the total height including the last gap.
    int SeitenTop(int index) const { return kSeitenAbstand + index * (Seite().height() + kSeitenAbstand); }
    // Needed after each change of zoom or pages, before anything scrolls: the scroll bars take
    // their range from this size, and a target beyond an outdated range would be cut off.
    void Anpassen() {
        const QSize seite = Seite();
        const int count = FForm.FModel.Count();
        resize(seite.width() + 2 * kSeitenAbstand, SeitenTop(count));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().dark());
        const QSize seite = Seite();
        const double skala = Skala();
        for (int i = 0; i < FForm.FModel.Count(); ++i) {
            const QRect rect(kSeitenAbstand, SeitenTop(i), seite.width(), seite.height());
            // Pages outside the exposed area are skipped, so the cost of painting depends on what
            // is visible and not on the length of the report.
            if (!rect.intersects(event->rect()))
                continue;
            painter.fillRect(rect, Qt::white);
            painter.save();
            // From here on the page's corner is the origin, as TPagePainter draws in page
            // coordinates. The clip keeps items that reach over the edge off the gap and the next
            // page.
            painter.translate(rect.topLeft());
            painter.setClipRect(QRect(QPoint(), seite));
            TPagePainter::Paint(painter, FForm.FModel.Page(i), FForm.FModel.Dpi(), skala);
            if (i == FForm.FTrefferSeite) {
                const auto& items = FForm.FModel.Page(i).Items();
                // The hit is stored as plain indexes into the model, so range and item type are
                // checked again before the box is read.
                if (FForm.FTrefferItem >= 0 && FForm.FTrefferItem < int(items.size()))
                    if (const auto* text = std::get_if<TPageText>(&items[std::size_t(FForm.FTrefferItem)])) {
                        QRectF box(text->Box.topLeft() * skala, text->Box.size() * skala);
                        // A text box under 4 pixels wide would leave hardly anything to see, so
                        // the mark gets a width of 40.
                        if (box.width() < 4)
                            box.setWidth(40);
                        painter.setPen(QPen(QColor(255, 0, 0), 2));
                        painter.setBrush(QColor(255, 255, 0, 80));
                        painter.drawRect(box.adjusted(-2, -2, 2, 2));
                    }
            }
            // Ends the shift and the clip, without which the frame could not be drawn: it lies one
            // pixel outside the page. For a page covering x 12 to 804 its lines are at 11 and 805.
            painter.restore();
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        }
    }

private:
    TReportPreviewForm& FForm;
};

// `model` is kept by reference and must outlive the form. Without `rights` the program's own
// provider is asked, and without any provider exporting stays off. The right is read once here, so
// a later change does not reach an open preview.
TReportPreviewForm::TReportPreviewForm(TPageModel& model, QWidget* parent, const IRechteProvider* rights,
                                       IUserInteraction* ui)
    : QDialog(parent), FModel(model), FUi(ui) {
    setObjectName(QStringLiteral("ReportPreviewForm"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1240, 900);
    const IRechteProvider* provider = rights ? rights : RechteProvider();
    FDarfExportieren = provider && provider->HatRecht(3);

    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    btnPrint = NeuerKnopf(QStringLiteral("btnPrint"), QStringLiteral("Drucken"), QStringLiteral("Den Bericht drucken"),
                          toolBar);
    btnOpen = NeuerKnopf(QStringLiteral("btnOpen"), QStringLiteral("Öffnen"),
                         QStringLiteral("Eine Vorschau-Datei öffnen"), toolBar);
    btnSave = NeuerKnopf(QStringLiteral("btnSave"), QStringLiteral("Speichern"),
                         QStringLiteral("Den Bericht als Vorschau-Datei speichern"), toolBar);
    btnPdf = NeuerKnopf(QStringLiteral("btnPdf"), QStringLiteral("PDF"),
                        QStringLiteral("Den Bericht als PDF-Datei speichern"), toolBar);
    btnExport = NeuerKnopf(QStringLiteral("btnExport"), QStringLiteral("Exportieren"),
                           QStringLiteral("Den Bericht in eine Datei exportieren"), toolBar);
    btnExport->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(btnExport);
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    // Each menu entry keeps the filter's pointer, so the objects from ReportExportFilter must live
    // as long as the form.
    for (TReportExportFilter* filter : ReportExportFilter())
        connect(exportMenu->addAction(filter->GetDescription()), &QAction::triggered, this,
                [this, filter] { Exportieren(*filter); });
    btnExport->setMenu(exportMenu);
    btnPageSetup = NeuerKnopf(QStringLiteral("btnPageSetup"), QStringLiteral("Seite einrichten"),
                              QStringLiteral("Papier und Ausrichtung wählen"), toolBar);
    btnWholePage = NeuerKnopf(QStringLiteral("btnWholePage"), QStringLiteral("Ganze Seite"),
                              QStringLiteral("Die ganze Seite in das Fenster einpassen"), toolBar);
    btnPageWidth = NeuerKnopf(QStringLiteral("btnPageWidth"), QStringLiteral("Seitenbreite"),
                              QStringLiteral("Die Seitenbreite in das Fenster einpassen"), toolBar);
    btnZoomOut = NeuerKnopf(QStringLiteral("btnZoomOut"), QStringLiteral("−"), QStringLiteral("Verkleinern"), toolBar);
    btnZoomIn = NeuerKnopf(QStringLiteral("btnZoomIn"), QStringLiteral("+"), QStringLiteral("Vergrößern"), toolBar);
    edFind = new QLineEdit(toolBar);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setPlaceholderText(QStringLiteral("Suchen"));
    edFind->setClearButtonEnabled(true);
    edFind->setMinimumWidth(110);
    edFind->setMaximumWidth(160);
    btnFind = NeuerKnopf(QStringLiteral("btnFind"), QStringLiteral("Weiter"),
                         QStringLiteral("Die nächste Fundstelle zeigen"), toolBar);
    btnFirst = NeuerKnopf(QStringLiteral("btnFirst"), QStringLiteral("|<"), QStringLiteral("Erste Seite"), toolBar);
    btnPrior = NeuerKnopf(QStringLiteral("btnPrior"), QStringLiteral("<"), QStringLiteral("Vorige Seite"), toolBar);
    edPage = new QSpinBox(toolBar);
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edPage->setAlignment(Qt::AlignRight);
    edPage->setMinimumWidth(44);
    lbPageCount = new QLabel(toolBar);
    lbPageCount->setObjectName(QStringLiteral("lbPageCount"));
    btnNext = NeuerKnopf(QStringLiteral("btnNext"), QStringLiteral(">"), QStringLiteral("Nächste Seite"), toolBar);
    btnLast = NeuerKnopf(QStringLiteral("btnLast"), QStringLiteral(">|"), QStringLiteral("Letzte Seite"), toolBar);
    btnEdit = NeuerKnopf(QStringLiteral("btnEdit"), QStringLiteral("Bearbeiten"),
                         QStringLiteral("Die Vorlage im Designer bearbeiten"), toolBar);
    btnClose = NeuerKnopf(QStringLiteral("btnClose"), QStringLiteral("Schließen"),
                          QStringLiteral("Die Vorschau schließen"), toolBar);

    // The order in these lists is the order on the tool bar. The element type is spelled out
    // because buttons, spin box and label have no common type that could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnPdf, btnOpen, btnSave, btnExport, btnPageSetup})
        bar->addWidget(w);
    bar->addSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{btnWholePage, btnPageWidth, btnZoomOut, btnZoomIn})
        bar->addWidget(w);
    bar->addSpacing(4);
    bar->addWidget(edFind);
    bar->addWidget(btnFind);
    bar->addSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFirst, btnPrior, edPage, lbPageCount, btnNext, btnLast})
        bar->addWidget(w);
    bar->addSpacing(4);
    bar->addWidget(btnEdit);
    bar->addStretch(1);
    bar->addWidget(btnClose);

    btnExport->setVisible(FDarfExportieren);
    // Editing and page setup need a callback from the caller; SetBearbeiten and SetNeuAufbereiten
    // show the buttons once there is one.
    btnEdit->setVisible(false);
    btnPageSetup->setVisible(false);

    sb = new QScrollArea(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setBackgroundRole(QPalette::Dark);
    sb->setAlignment(Qt::AlignHCenter);
    sb->setFocusPolicy(Qt::StrongFocus);
    FSeiten = new TVorschauSeiten(*this);
    sb->setWidget(FSeiten);
    // Installed only after sb and FSeiten are set, since eventFilter uses both.
    sb->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(sb, 1);

    const auto datei = [this](const QString& caption, const QString& vorschlag, const QString& filter, bool save) {
        return save ? QFileDialog::getSaveFileName(this, caption, vorschlag, filter)
                    : QFileDialog::getOpenFileName(this, caption, vorschlag, filter);
    };
    // The file windows are called through these two members and not directly, so they can be
    // exchanged. A replacement must return an empty string for a cancel, as QFileDialog does.
    OeffnenDialog = [datei](const QString& c, const QString& d, const QString& f) { return datei(c, d, f, false); };
    SpeichernDialog = [datei](const QString& c, const QString& d, const QString& f) { return datei(c, d, f, true); };

    connect(btnPrint, &QToolButton::clicked, this, &TReportPreviewForm::Drucken);
    // Strg+P anywhere in the preview, as in every program that prints.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this,
            &TReportPreviewForm::Drucken);
    connect(btnPdf, &QToolButton::clicked, this, &TReportPreviewForm::PdfSpeichern);
    connect(btnOpen, &QToolButton::clicked, this, &TReportPreviewForm::Oeffnen);
    connect(btnSave, &QToolButton::clicked, this, &TReportPreviewForm::Speichern);
    connect(btnPageSetup, &QToolButton::clicked, this, &TReportPreviewForm::SeiteEinrichten);
    connect(btnWholePage, &QToolButton::clicked, this, &TReportPreviewForm::GanzeSeite);
    connect(btnPageWidth, &QToolButton::clicked, this, &TReportPreviewForm::Seitenbreite);
    // In and out are inverse steps, 1 to 1.25 and back to 1, except at the limits: from 7 the next
    // step stops at 8, and back from there is 6.4.
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { SetZoom(FZoom * 1.25); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { SetZoom(FZoom / 1.25); });
    connect(edFind, &QLineEdit::returnPressed, this, &TReportPreviewForm::Suchen);
    connect(btnFind, &QToolButton::clicked, this, &TReportPreviewForm::Suchen);
    connect(btnFirst, &QToolButton::clicked, this, [this] { GeheZuSeite(0); });
    // No check for the first or last page is needed, because GeheZuSeite limits the index.
    connect(btnPrior, &QToolButton::clicked, this, [this] { GeheZuSeite(AktuelleSeite() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { GeheZuSeite(AktuelleSeite() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { GeheZuSeite(FModel.Count() - 1); });
    // Waits for Enter or the loss of focus; reacting to each change would jump to page 1 while
    // "12" is being typed.
    connect(edPage, &QSpinBox::editingFinished, this, [this] { GeheZuSeite(edPage->value() - 1); });
    connect(btnEdit, &QToolButton::clicked, this, [this] {
        if (!FBearbeiten)
            return;
        // An exception must not leave a slot, as Qt's event loop does not carry it on.
        try {
            FBearbeiten();
        } catch (const Exception& error) {
            Zeige(error);
        }
    });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    // Keeps the page number in step with scrolling by wheel, bar or keys. The blocker makes this a
    // pure display update without signals from edPage.
    connect(sb->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const QSignalBlocker blocker(edPage);
        edPage->setValue(AktuelleSeite() + 1);
    });
    // Last, as it reads the model and touches the page widgets, the page field and the scroll area
    // created above.
    SeitenGeaendert();
}

TReportPreviewForm::~TReportPreviewForm() = default;

// The name is more than a caption: Berichtsname derives the proposed file names and the title of
// exported documents from it.
void TReportPreviewForm::SetPreviewFilename(const QString& name) {
    // The hook of the report engine: the old caption with the name in brackets.
    FName = name;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Vorschau")
                                  : QStringLiteral("%1 [%2]").arg(QStringLiteral("Vorschau"), name));
}

// An empty function takes the command away again, which Oeffnen uses.
void TReportPreviewForm::SetNeuAufbereiten(TNeuAufbereiten neu) {
    FNeuAufbereiten = std::move(neu);
    btnPageSetup->setVisible(bool(FNeuAufbereiten));
}

void TReportPreviewForm::SetBearbeiten(std::function<void()> bearbeiten) {
    FBearbeiten = std::move(bearbeiten);
    // The designer shows the datasets' SQL and runs it under the program's account: right 3, as a new template.
    btnEdit->setVisible(FDarfExportieren && FBearbeiten);
}

// Brings the view in line with the model after its pages were replaced. The fit is applied anew,
// since the new pages may have another size; with a free zoom only the widget is resized.
void TReportPreviewForm::SeitenGeaendert() {
    // The old indexes would point at unrelated items of the new pages. -1 also makes the next
    // search start on the first page.
    FTrefferSeite = FTrefferItem = -1;
    const int count = FModel.Count();
    // Without pages the range is 0 to 1, so that the field holds a valid range next to "von 0".
    edPage->setRange(count > 0 ? 1 : 0, std::max(1, count));
    lbPageCount->setText(QStringLiteral("von %1").arg(count));
    if (FFitModus == 1)
        GanzeSeite();
    else if (FFitModus == 2)
        Seitenbreite();
    else
        FSeiten->Anpassen();
    const QSignalBlocker blocker(edPage);
    edPage->setValue(AktuelleSeite() + 1);
}

void TReportPreviewForm::Zeige(const Exception& error) {
    Fehler(error.Message());
}

void TReportPreviewForm::Fehler(const QString& text) {
    if (FUi)
        FUi->Error(QStringLiteral("Fehler"), text);
    else
        QMessageBox::critical(this, QStringLiteral("Fehler"), text);
}

void TReportPreviewForm::Drucken() {
    // Without an installed printer the print dialog still offers its PDF file.
    QPrinter printer(QPrinter::HighResolution);
    // Coordinates then count from the edge of the paper and not from the printable area, matching
    // the zero margins of the layout below.
    printer.setFullPage(true);
    const QSizeF size = FModel.PageSize();
    // Model pixels to points of 1/72 inch: 2480 by 3508 at 300 dpi are 595.2 by 841.92, which is
    // A4.
    const QSizeF punkte(size.width() * 72.0 / FModel.Dpi(), size.height() * 72.0 / FModel.Dpi());
    const bool quer = FModel.Orientation() == QPageLayout::Landscape;
    // QPageLayout expects the paper upright and turns it according to the orientation. A landscape
    // page of 841.92 by 595.2 is therefore transposed first, otherwise it would be turned twice.
    printer.setPageLayout(QPageLayout(QPageSize(quer ? punkte.transposed() : punkte, QPageSize::Point),
                                      FModel.Orientation(), QMarginsF()));
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // begin fails when the printer or the chosen output file cannot be opened; nothing has been
    // drawn then.
    if (!painter.begin(&printer)) {
        Fehler(QStringLiteral("Der Druck kann nicht begonnen werden."));
        return;
    }
    TPagePainter::PaintAll(painter, printer, FModel);
}

QString TReportPreviewForm::StartOrdner() const {
    return Ordner.isEmpty() ? StandardExportOrdner() : Ordner;
}

QString TReportPreviewForm::Berichtsname() const {
    // A prepared file is shown by its path; a template by its name alone, which may hold dots.
    const QString name =
        FName.endsWith(QLatin1String(".fp3"), Qt::CaseInsensitive) ? QFileInfo(FName).completeBaseName() : FName;
    return name.trimmed();
}

// Characters unfit for a file name are replaced before the extension is added. Without a report
// name the first argument stays empty instead of being a bare ".pdf", and "Bericht.pdf" goes along
// as the second.
QString TReportPreviewForm::Vorschlag(const QString& endung) const {
    const QString name = THelper::FilenameStringReplace(Berichtsname()).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return SpeicherVorschlag(name.isEmpty() ? QString() : name + endung, QStringLiteral("Bericht") + endung,
                             StartOrdner());
}

// After an error the method ends before the callbacks, the name and the view are touched.
void TReportPreviewForm::Oeffnen() {
    const QString datei =
        OeffnenDialog(QStringLiteral("Vorschau-Datei öffnen"), StartOrdner(), QStringLiteral("Vorschau (*.fp3)"));
    if (datei.isEmpty())
        return;
    try {
        LadeVorschauDatei(FModel, datei);
    } catch (const Exception& error) {
        Zeige(error);
        return;
    }
    // The pages are those of the file now: they cannot be laid out again nor edited.
    SetNeuAufbereiten({});
    SetBearbeiten({});
    // The full path becomes the name; Berichtsname later reduces "/x/Liste.5a.fp3" to "Liste.5a".
    SetPreviewFilename(datei);
    SeitenGeaendert();
}

void TReportPreviewForm::Speichern() {
    QString datei = SpeichernDialog(QStringLiteral("Vorschau-Datei speichern"), Vorschlag(QStringLiteral(".fp3")),
                                    QStringLiteral("Vorschau (*.fp3)"));
    if (datei.isEmpty())
        return;
    // The file window may return a name without extension: "Liste" becomes "Liste.fp3", while
    // "Liste.FP3" stays as typed.
    if (!datei.endsWith(QLatin1String(".fp3"), Qt::CaseInsensitive))
        datei += QLatin1String(".fp3");
    try {
        SpeichereVorschauDatei(FModel, datei);
    } catch (const Exception& error) {
        Zeige(error);
    }
}

void TReportPreviewForm::PdfSpeichern() {
    QString datei = SpeichernDialog(QStringLiteral("Als PDF speichern"), Vorschlag(QStringLiteral(".pdf")),
                                    QStringLiteral("PDF-Datei (*.pdf)"));
    if (datei.isEmpty())
        return;
    if (!datei.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        datei += QLatin1String(".pdf");
    try {
        TPdfExport pdf;
        // The title is the report's name and not the file name the user chose.
        pdf.Titel = Berichtsname();
        pdf.Export(FModel, datei);
    } catch (const Exception& error) {
        Zeige(error);
    }
}

// Asks for the right again, so the rule does not hang on the hidden button alone.
void TReportPreviewForm::Exportieren(TReportExportFilter& filter) {
    if (!FDarfExportieren)
        return;
    const QString endung = QLatin1Char('.') + filter.Extension();
    // A name preset in the filter wins over the report's name and is passed on without adding the
    // extension; that is made up for after the dialog if necessary.
    const QString vorschlag =
        filter.FileName.isEmpty() ? Vorschlag(endung) : SpeicherVorschlag(filter.FileName, QString(), StartOrdner());
    QString datei = SpeichernDialog(QStringLiteral("Exportieren: %1").arg(filter.GetDescription()), vorschlag,
                                    filter.DateiFilter());
    if (datei.isEmpty())
        return;
    if (!datei.endsWith(QLatin1Char('.') + filter.Extension(), Qt::CaseInsensitive))
        datei += QLatin1Char('.') + filter.Extension();
    // The filter object is shared by all exports of the menu entry, so the title is set each time,
    // or the previous report's would remain.
    filter.Titel = Berichtsname();
    try {
        filter.Export(FModel, datei);
    } catch (const Exception& error) {
        Zeige(error);
    }
}

void TReportPreviewForm::SeiteEinrichten() {
    if (!FNeuAufbereiten)
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SeiteEinrichten"));
    dialog.setWindowTitle(QStringLiteral("Seite einrichten"));
    auto* form = new QFormLayout(&dialog);
    auto* papier = new QComboBox(&dialog);
    papier->setObjectName(QStringLiteral("cbPapier"));
    papier->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    papier->addItem(QStringLiteral("A5"), int(QPageSize::A5));
    auto* ausrichtung = new QComboBox(&dialog);
    ausrichtung->setObjectName(QStringLiteral("cbAusrichtung"));
    ausrichtung->addItem(QStringLiteral("Hochformat"), int(QPageLayout::Portrait));
    ausrichtung->addItem(QStringLiteral("Querformat"), int(QPageLayout::Landscape));
    ausrichtung->setCurrentIndex(FModel.Orientation() == QPageLayout::Landscape ? 1 : 0);
    // Back from model pixels to millimetres to find the current paper: 1748 pixels at 300 dpi are
    // 147.998 mm.
    const QSizeF mm = FModel.PageSize() * 25.4 / FModel.Dpi();
    const QSizeF hoch = FModel.Orientation() == QPageLayout::Landscape ? mm.transposed() : mm;
    // The size was turned upright before, so the width is the short side for landscape too. The
    // margin of 2 mm absorbs rounding to whole pixels; any width not close to A5's 148 mm
    // preselects A4.
    papier->setCurrentIndex(std::abs(hoch.width() - 148) < 2 ? 1 : 0);
    form->addRow(QStringLiteral("&Papier:"), papier);
    form->addRow(QStringLiteral("&Ausrichtung:"), ausrichtung);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // The boxes carry the Qt enum values as integers in their item data, so the cast back
        // depends on the entries added above and not on their order.
        FNeuAufbereiten(FModel, QPageSize(QPageSize::PageSizeId(papier->currentData().toInt())),
                        QPageLayout::Orientation(ausrichtung->currentData().toInt()));
    } catch (const Exception& error) {
        Zeige(error);
    }
    // Also runs after an error, so that the view shows whatever the model holds by then.
    SeitenGeaendert();
}

// Each call finds one further hit. The position does not depend on the search text, so a changed
// text goes on from the last hit as well.
void TReportPreviewForm::Suchen() {
    const QString was = edFind->text();
    if (was.isEmpty() || FModel.Count() == 0)
        return;
    // From the item after the last hit, over the pages and round to the start once.
    int seite = FTrefferSeite < 0 ? 0 : FTrefferSeite;
    int item = FTrefferSeite < 0 ? 0 : FTrefferItem + 1;
    // One step more than there are pages, because the start page is visited twice. With 3 pages
    // and the last hit on page index 1, item 4, it looks at page 1 from item 5, then pages 2 and
    // 0, then page 1 from item 0; a sole hit is thus found again.
    for (int schritte = 0; schritte <= FModel.Count(); ++schritte) {
        const auto& items = FModel.Page(seite).Items();
        for (; item < int(items.size()); ++item)
            if (const auto* text = std::get_if<TPageText>(&items[std::size_t(item)]))
                if (text->Text.contains(was, Qt::CaseInsensitive)) {
                    FTrefferSeite = seite;
                    FTrefferItem = item;
                    GeheZuSeite(seite);
                    const double skala = FSeiten->Skala();
                    // GeheZuSeite shows the top of the page; this scrolls on to the text itself if
                    // it lies further down or to the side, with 50 pixels of surroundings. The box
                    // is converted from model pixels to the widget's coordinates.
                    sb->ensureVisible(kSeitenAbstand + int(text->Box.left() * skala),
                                      FSeiten->SeitenTop(seite) + int(text->Box.top() * skala), 50, 50);
                    // Repaints even if nothing scrolled, as the mark may only move within the
                    // visible page.
                    FSeiten->update();
                    return;
                }
        seite = (seite + 1) % FModel.Count();
        item = 0;
    }
    // Nothing found clears the mark and lets the next search begin at the first page.
    FTrefferSeite = FTrefferItem = -1;
    FSeiten->update();
    if (FUi)
        FUi->Inform(QStringLiteral("Suchen"), QStringLiteral("„%1“ wurde nicht gefunden.").arg(was));
    else
        QMessageBox::information(this, QStringLiteral("Suchen"), QStringLiteral("„%1“ wurde nicht gefunden.").arg(was));
}

// A page counts as current once its top has risen to about a third of a page below the window's
// upper edge. With 1134 pixels per page and gap, scroll position 755 is still index 0, and 756
// gives (756 + 378) / 1134 = 1. Without pages the result is 0.
int TReportPreviewForm::AktuelleSeite() const {
    const int hoehe = FSeiten->Seite().height() + kSeitenAbstand;
    return std::clamp((sb->verticalScrollBar()->value() + hoehe / 3) / std::max(1, hoehe), 0,
                      std::max(0, FModel.Count() - 1));
}

void TReportPreviewForm::GeheZuSeite(int index) {
    if (FModel.Count() == 0)
        return;
    index = std::clamp(index, 0, FModel.Count() - 1);
    // Leaves the gap above the page visible: index 1 scrolls to 1134 and not to 1146.
    sb->verticalScrollBar()->setValue(FSeiten->SeitenTop(index) - kSeitenAbstand);
    const QSignalBlocker blocker(edPage);
    // Set explicitly, because the scroll bar may stop before the last page has reached the top,
    // and its handler would then show an earlier number.
    edPage->setValue(index + 1);
}

void TReportPreviewForm::SetZoom(double zoom) {
    // Must be read before the zoom changes, as it is calculated from the scroll position and the
    // current page height. Only the page is kept, not the place within it.
    const int seite = AktuelleSeite();
    FZoom = std::clamp(zoom, kZoomMin, kZoomMax);
    // A zoom chosen by hand ends the fit, so resizing the window no longer changes it.
    FFitModus = 0;
    FSeiten->Anpassen();
    GeheZuSeite(seite);
}

void TReportPreviewForm::GanzeSeite() {
    const int seite = AktuelleSeite();
    const QSizeF size = FModel.PageSize() * (logicalDpiX() / FModel.Dpi());
    const QSize platz = sb->viewport()->size() - QSize(2 * kSeitenAbstand, 2 * kSeitenAbstand);
    // Guards the divisions below; zoom and fit mode stay as they were.
    if (size.isEmpty())
        return;
    // The tighter direction decides. For a `size` of 800 by 1100 and 1200 by 880 pixels of free
    // space the ratios are 1.5 and 0.8, so the zoom becomes 0.8.
    FZoom = std::clamp(std::min(platz.width() / size.width(), platz.height() / size.height()), kZoomMin, kZoomMax);
    FFitModus = 1;
    FSeiten->Anpassen();
    GeheZuSeite(seite);
}

void TReportPreviewForm::Seitenbreite() {
    const int seite = AktuelleSeite();
    const QSizeF size = FModel.PageSize() * (logicalDpiX() / FModel.Dpi());
    // The vertical bar's width is taken off in advance, so the page still fits when the bar
    // appears. A viewport of 1000 with a bar of 16 leaves 1000 - 24 - 16 = 960, and a `size` 800
    // wide then gives zoom 1.2.
    const int platz = sb->viewport()->width() - 2 * kSeitenAbstand - sb->verticalScrollBar()->sizeHint().width();
    if (size.isEmpty())
        return;
    FZoom = std::clamp(platz / size.width(), kZoomMin, kZoomMax);
    FFitModus = 2;
    FSeiten->Anpassen();
    GeheZuSeite(seite);
}

void TReportPreviewForm::keyPressEvent(QKeyEvent* event) {
    // Enter in the search field searches; it must not close the preview.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && edFind->hasFocus())
        return;
    // Paging keys count only together with Ctrl. The rest goes to QDialog, where Escape closes the
    // preview.
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (event->modifiers() & Qt::ControlModifier) {
            GeheZuSeite(AktuelleSeite() + 1);
            return;
        }
        break;
    case Qt::Key_PageUp:
        if (event->modifiers() & Qt::ControlModifier) {
            GeheZuSeite(AktuelleSeite() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

bool TReportPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // The fit follows the visible area, which the layout sizes after the window.
    if (watched == sb->viewport() && event->type() == QEvent::Resize) {
        // With a free zoom, mode 0, a resize changes nothing here.
        if (FFitModus == 1)
            GanzeSeite();
        else if (FFitModus == 2)
            Seitenbreite();
    }
    // The resize is only observed and passed on, so that the viewport still handles it itself.
    return QDialog::eventFilter(watched, event);
}
