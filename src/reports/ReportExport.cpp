#include "reports/ReportExport.h"

#include "base/CodePage.h"
#include "base/ZielDatei.h"
#include "reports/PagePainter.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <algorithm>

namespace {

QString ExportAnzeige(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

EReportExportFehler ExportNichtGeschrieben(const QString& fileName, const QString& grund) {
    return EReportExportFehler(
        QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(ExportAnzeige(fileName), grund));
}

// The box a text takes in the matrix. A box of width 0 anchors a text of one line: it gets a sliver on the side the
// text runs to, so that it still bounds a column and comes before the texts right of it.
QRectF CsvMatrixBox(const TPageText& text) {
    QRectF box = text.Box.normalized();
    if (box.width() <= 0) {
        if (text.Alignment & Qt::AlignRight)
            box.setLeft(box.left() - 1);
        else
            box.setRight(box.left() + 1);
    }
    if (box.height() <= 0)
        box.setBottom(box.top() + 1);
    return box;
}

void CsvKanten(std::vector<double>& kanten) {
    std::sort(kanten.begin(), kanten.end());
    kanten.erase(std::unique(kanten.begin(), kanten.end()), kanten.end());
}

} // namespace

QString TReportExportFilter::DateiFilter() const {
    return QStringLiteral("%1 (*.%2)").arg(GetDescription(), Extension());
}

void TReportExportFilter::Export(const TPageModel& model, const QString& fileName) {
    Schreibe(model, fileName);
    FileName = QFileInfo(fileName).fileName();
}

QString TPdfExport::GetDescription() const {
    return QStringLiteral("PDF-Datei");
}

void TPdfExport::Schreibe(const TPageModel& model, const QString& fileName) {
    // Laid out in memory, then written at once, privately and whole; an earlier file stays after a failure.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Verko"));
        writer.setTitle(Titel);
        writer.setResolution(int(model.Dpi()));
        const QSizeF size = model.PageSize();
        const QSizeF punkte(size.width() * 72.0 / model.Dpi(), size.height() * 72.0 / model.Dpi());
        // The model's size is already turned for its orientation.
        writer.setPageLayout(QPageLayout(QPageSize(punkte, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ExportNichtGeschrieben(fileName, QStringLiteral("Das PDF kann nicht begonnen werden."));
        TPagePainter::PaintAll(painter, writer, model);
        painter.end();
    }
    try {
        ZielDateiSchreiben(fileName, bytes);
    } catch (const Exception& e) {
        throw ExportNichtGeschrieben(fileName, e.Message());
    }
}

TVerkofrxCSVExport::TVerkofrxCSVExport() : CRLFAnsi("\r\n") {}

TVerkofrxCSVExport::~TVerkofrxCSVExport() = default;

QString TVerkofrxCSVExport::GetDescription() const {
    return QStringLiteral("CSV-Datei");
}

bool TVerkofrxCSVExport::Start(const QString& fileName, QIODevice* stream) {
    FMyMatrix.clear();
    FDateiName.clear();
    if (stream) {
        MyExp = stream;
        return true;
    }
    if (fileName.isEmpty())
        return false;
    // Private and whole: the temporary file replaces an earlier one only at a Finish that wrote everything.
    try {
        auto file = std::make_unique<TZielDatei>(fileName);
        MyExp = &file->Datei();
        FEigeneDatei = std::move(file);
    } catch (const Exception& e) {
        FFehler = e.Message();
        MyExp = nullptr;
        return false;
    }
    FDateiName = fileName;
    return true;
}

void TVerkofrxCSVExport::StartPage() {
    FMyMatrix.clear();
}

void TVerkofrxCSVExport::ExportObject(const TPageItem& item) {
    // Only texts give values; pictures, lines and frames neither give one nor bound a cell.
    if (const auto* text = std::get_if<TPageText>(&item))
        FMyMatrix.push_back(*text);
}

QByteArray TVerkofrxCSVExport::Kodiert(const QString& text) const {
    return OemCodepage ? ToCp850(text) : ToCp1252(text);
}

void TVerkofrxCSVExport::FinishPage() {
    std::vector<QRectF> boxen;
    std::vector<double> zeilen, spalten;
    for (const TPageText& text : FMyMatrix) {
        const QRectF box = CsvMatrixBox(text);
        boxen.push_back(box);
        zeilen.insert(zeilen.end(), {box.top(), box.bottom()});
        spalten.insert(spalten.end(), {box.left(), box.right()});
    }
    CsvKanten(zeilen);
    CsvKanten(spalten);
    std::vector<bool> geschrieben(FMyMatrix.size(), false);
    const QByteArray separator = Kodiert(Separator);
    QByteArray out;
    // One row per horizontal grid line: the last one bounds no cell and gives the empty row under the page.
    for (std::size_t y = 0; y < zeilen.size(); ++y) {
        bool erster = true;
        for (std::size_t x = 0; x + 1 < spalten.size(); ++x) {
            for (std::size_t i = 0; i < boxen.size(); ++i) {
                const QRectF& box = boxen[i];
                if (geschrieben[i] || box.left() > spalten[x] || box.right() <= spalten[x] || box.top() > zeilen[y] ||
                    box.bottom() <= zeilen[y])
                    continue;
                geschrieben[i] = true;
                QString wert = FMyMatrix[i].Text;
                wert.replace(QLatin1String("\r\n"), QString()).remove(QLatin1Char('\n'));
                if (!erster)
                    out += separator;
                erster = false;
                out += '"' + Kodiert(wert) + '"';
                break;
            }
        }
        out += CRLFAnsi;
    }
    if (MyExp)
        MyExp->write(out);
    FMyMatrix.clear();
}

bool TVerkofrxCSVExport::Finish() {
    FMyMatrix.clear();
    const QString datei = FDateiName;
    bool ok = true;
    if (FEigeneDatei) {
        std::unique_ptr<TZielDatei> file = std::move(FEigeneDatei);
        MyExp = nullptr;
        try {
            file->Commit();
            FFehler.clear();
        } catch (const Exception& e) {
            ok = false;
            FFehler = e.Message();
        }
    }
    MyExp = nullptr;
    FDateiName.clear();
    if (datei.isEmpty())
        return ok;
    if (ok && OpenAfterExport)
        QDesktopServices::openUrl(QUrl::fromLocalFile(datei));
    FileName = QFileInfo(datei).fileName();
    return ok;
}

void TVerkofrxCSVExport::Schreibe(const TPageModel& model, const QString& fileName) {
    if (!Start(fileName))
        throw ExportNichtGeschrieben(fileName, QStringLiteral("Die Datei kann nicht angelegt werden."));
    for (int p = 0; p < model.Count(); ++p) {
        StartPage();
        for (const TPageItem& item : model.Page(p).Items())
            ExportObject(item);
        FinishPage();
    }
    // A file that could not be written whole is not left behind, and the export does not pass for done.
    if (!Finish())
        throw ExportNichtGeschrieben(fileName, FFehler);
}

const std::vector<TReportExportFilter*>& ReportExportFilter() {
    static TPdfExport pdf;
    static const std::vector<TReportExportFilter*> filter{&pdf, &VerkofrxCSVExport()};
    return filter;
}

TVerkofrxCSVExport& VerkofrxCSVExport() {
    static TVerkofrxCSVExport csv;
    return csv;
}
