/*
 * Holds the pages of a list report and turns them into a page model for the preview window or the
 * printer. Texts and rules are stored per page in layout units, and Realx and Realy add the
 * margins and apply the scale when the page is painted. The tSeiten object owns the pages and one
 * tWinRecord with resolution, spacing, scale and column widths, which CalcAbmessungen fills. A
 * page must therefore be created before widths are measured or the model is painted.
 */
#include "reports/FreierReportSeiten.h"

#include "base/Exception.h"
#include "reports/PagePainter.h"
#include "reports/ReportDrucker.h"

#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

// So 2.5 becomes 2 and 3.5 becomes 4.
int rnd(double v) {
    // The default rounding mode of the floating-point environment rounds a half to the even neighbour.
    return int(std::nearbyint(v));
}

// At 96 dpi a centimetre is rnd(37.8) = 38 units, and the column gap and line spacing are 19 each.
void tWinRecord::SetAufloesung(int resolution) {
    cm = rnd(resolution / 2.54);
    SpaltenAbstand = rnd(cm * 0.5);
    ZeilenAbstand = rnd(cm * 0.5);
}

int tPaintOBJ::Realx() const {
    return rnd(fRec.cm * fRec.Faktor * fRec.AbstandLinks + fRec.Faktor * fx);
}

int tPaintOBJ::Realy() const {
    return rnd(fRec.cm * fRec.Faktor * fRec.AbstandOben + fRec.Faktor * fy);
}

void tPaintText::Paint(TPage& canvas) const {
    TPageText text;
    text.Text = fText;
    // HeaderSize serves as a marker, not as a size: such a text is painted at 10 points in bold,
    // and its own style is ignored. Other sizes are scaled and truncated, so 8 points at Faktor
    // 0.7 become 5.
    if (fFontSize == fRec.HeaderSize) {
        text.Font.PointSize = int(fRec.Faktor * 10);
        text.Font.Bold = true;
    } else {
        text.Font.PointSize = int(fFontSize * fRec.Faktor);
        text.Font.Bold = fFontStyle.Bold;
        text.Font.Italic = fFontStyle.Italic;
    }
    // The box has no width, so right-aligned text extends leftwards from the right margin and fx
    // is not used.
    if (fAlign == tAlign::Rechts) {
        text.Box = QRectF(fRec.RechterRand(), Realy(), 0, 0);
        text.Alignment = Qt::AlignRight | Qt::AlignTop;
    } else {
        text.Box = QRectF(Realx(), Realy(), 0, 0);
        text.Alignment = Qt::AlignLeft | Qt::AlignTop;
    }
    canvas.Add(std::move(text));
}

void tPaintLine::Paint(TPage& canvas) const {
    const double y = Realy();
    canvas.Add(TPageLine{QPointF(rnd(fRec.cm * fRec.Faktor * fRec.AbstandLinks), y), QPointF(fRec.RechterRand(), y)});
}

// The list owns the item; the returned reference survives later additions because the items are
// held by pointer.
tPaintText& tPaintList::AddText(int x, int y, const QString& text, int fontSize, tAlign align, tFontStyle style) {
    auto item = std::make_unique<tPaintText>(fRec, x, y, text, fontSize, align, style);
    tPaintText& result = *item;
    FItems.push_back(std::move(item));
    return result;
}

tPaintLine& tPaintList::AddLine(int y) {
    auto item = std::make_unique<tPaintLine>(fRec, y);
    tPaintLine& result = *item;
    FItems.push_back(std::move(item));
    return result;
}

void tPaintList::Paint(TPage& canvas) const {
    for (const auto& item : FItems)
        item->Paint(canvas);
}

tSeite::tSeite(tSeiten& parent, int index) : fix(index), fParent(parent), FPaintList(parent.fRec()) {}

// Writes the shared record, so a call for one page affects the measures of all; only pb belongs to
// the page itself.
void tSeite::CalcAbmessungen() {
    tWinRecord& rec = fParent.fRec();
    const TReportDrucker& drucker = fParent.Drucker();
    rec.PrinterDPI = drucker.Dpi();
    // On paper a layout unit is one printer dot, hence Faktor 1, and no rectangle in a window is
    // needed.
    if (!fParent.fPreview()) {
        rec.Width = rec.SeitenBreite = drucker.PageWidth();
        rec.Height = rec.SeitenHoehe = drucker.PageHeight();
        rec.Faktor = 1;
        rec.SetAufloesung(rec.PrinterDPI);
        pb = QRect();
        return;
    }
    const IFreierReportVorschau& form = *fParent.fForm();
    rec.dpi = form.ScreenDpi();
    rec.SetAufloesung(rec.dpi);
    rec.Width = form.ClientWidth();
    rec.Height = form.ClientHeight();
    const double r = double(drucker.PageWidth()) / drucker.PageHeight();
    // The whole page fits the window's height, or its width where the page is wider than high enough for it (a
    // landscape page): the page is never cut at the left, where no scroll bar could reach it.
    const bool breite = rec.PageFit || int(rec.Height * r) > rec.Width - 25;
    if (breite) {
        rec.SeitenBreite = rec.Width - 25;
        rec.SeitenHoehe = int(rec.Width / r);
    } else {
        // In a window of 1000 by 700 with a page ratio of 0.707, the page becomes 693 high and 489
        // wide.
        rec.SeitenHoehe = rec.Height - 7;
        rec.SeitenBreite = int(rec.Height * r);
    }
    // Faktor is the shown page width in inches divided by the paper's: 489 pixels at 96 dpi are
    // 5.09 inches, which against 8.27 inches of paper gives about 0.62.
    rec.Faktor = (double(rec.SeitenBreite) / rec.dpi) / (double(drucker.PageWidth()) / rec.PrinterDPI);
    const int left = rec.PageFit ? 2 : std::max(2, (rec.Width - rec.SeitenBreite) / 2);
    // Pages are stacked downwards by their index, so fix must match the page's place in the list.
    pb = QRect(left, 2 + fix * (rec.SeitenHoehe + rec.SeitenAbstand), rec.SeitenBreite, rec.SeitenHoehe);
}

void tSeite::Paint(TPage& canvas) const {
    const tWinRecord& rec = fParent.fRec();
    if (fParent.fPreview())
        canvas.Add(TPageRect{QRectF(0, 0, rec.SeitenBreite - 1, rec.SeitenHoehe - 1), true, 0, Qt::black, Qt::white});
    FPaintList.Paint(canvas);
}

void tSeite::AddText(int x, int y, const QString& text, int size) {
    FPaintList.AddText(x, y, text, size, tAlign::Links, {});
}

void tSeite::AddText(int y, int size, const QString& text, tAlign align, tFontStyle style) {
    FPaintList.AddText(0, y, text, size, align, style);
}

void tSeite::AddLine(int y) {
    FPaintList.AddLine(y);
}

// With widths 100 and 50 and a gap of 19, column 2 starts at 188. The widths are read at the time
// of the call, so they must be final before column texts are set.
int tSeite::ColX(int column) const {
    const tWinRecord& rec = fParent.fRec();
    int x = 0;
    for (int c = 0; c < column && c < int(rec.fColWidth.size()); ++c)
        x += rec.fColWidth[std::size_t(c)] + rec.SpaltenAbstand;
    return x;
}

void tSeite::SetColText(int column, const QString& text) {
    AddText(ColX(column), GetAktZeile(), text, fParent.fRec().TextSize);
}

void tSeite::SetColHeaderText(int column, const QString& text) {
    AddText(ColX(column), GetAktZeile(), text, fParent.fRec().HeaderSize);
}

int tSeite::GetAktZeile() const {
    return fZeile * fParent.fRec().ZeilenAbstand;
}

namespace {
// A static inside the function is created on first use, so the factory can be set even during the
// start-up of other static objects.
TFreierReportVorschauFactory& VorschauFactory() {
    static TFreierReportVorschauFactory factory;
    return factory;
}
} // namespace

void SetFreierReportVorschauFactory(TFreierReportVorschauFactory factory) {
    VorschauFactory() = std::move(factory);
}

tSeiten::tSeiten(tFreierReport& report, bool preview, QObject* owner, TReportDrucker& drucker)
    : FRec(std::make_unique<tWinRecord>()), FPreview(preview), FDrucker(drucker) {
    if (!preview)
        return;
    if (!VorschauFactory())
        throw Exception(QStringLiteral("Die Vorschau steht in diesem Programm nicht zur Verfügung."));
    // FForm is still null while the factory runs, so the window must not ask for page measures,
    // which dereference it, during its construction.
    FForm = VorschauFactory()(report, *this, owner);
}

tSeiten::~tSeiten() {
    // The preview window goes first: its paint boxes show these pages.
    FForm.reset();
}

tSeite& tSeiten::NeueSeite() {
    // Count is read before the page is added, so the first page gets index 0.
    FSeiten.push_back(std::make_unique<tSeite>(*this, Count()));
    tSeite& seite = *FSeiten.back();
    seite.CalcAbmessungen();
    return seite;
}

// References to pages end here; the window is told afterwards, when the list is already empty.
void tSeiten::Clear() {
    FSeiten.clear();
    if (FForm)
        FForm->SeitenGeaendert();
}

TPageModel tSeiten::Paint() const {
    TPageModel model(QSizeF(FRec->SeitenBreite, FRec->SeitenHoehe), FDrucker.Orientation(),
                     FPreview ? FRec->dpi : FRec->PrinterDPI);
    for (const auto& seite : FSeiten)
        seite->Paint(model.NewPage());
    return model;
}

void tSeiten::Drucken(const QString& title) {
    QPagedPaintDevice& device = FDrucker.BeginDoc(title);
    try {
        // The painter lives inside the try block so that it is gone before EndDoc closes the
        // document, on success as on an exception.
        QPainter painter;
        if (!painter.begin(&device))
            throw EReportDruckFehler(
                QStringLiteral("Der Druckauftrag \"%1\" konnte nicht gestartet werden.").arg(title));
        TPagePainter::PaintAll(painter, device, Paint());
        if (!painter.end())
            throw EReportDruckFehler(QStringLiteral("Der Druckauftrag \"%1\" wurde abgebrochen.").arg(title));
    } catch (...) {
        FDrucker.EndDoc();
        throw;
    }
    FDrucker.EndDoc();
}

void tSeiten::BeginnUpdate() {
    if (FForm)
        FForm->BeginnUpdate();
}

void tSeiten::EndUpdate() {
    if (FForm)
        FForm->EndUpdate();
}

// Recomputes measures and scale only; the stored texts keep their layout units and are not laid
// out again.
void tSeiten::UpdateEigenschaften() {
    for (const auto& seite : FSeiten)
        seite->CalcAbmessungen();
    if (FForm)
        FForm->SeitenGeaendert();
}

// Measures with the device whose resolution the layout uses: the window in a preview, otherwise
// the printer.
const ITextMessung& tSeiten::Canvas() const {
    return FForm ? FForm->Canvas() : FDrucker.Canvas();
}
