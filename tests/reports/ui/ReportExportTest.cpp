// The CSV filter on page models built here (the matrix of the texts' edges, quotes as they are, line breaks
// removed, Windows-1252, the extra row per page, an object over several cells), the PDF filter read back with
// poppler-utils, and prepared report files written and read back whole, a foreign file refused.
#include "PdfText.h"
#include "support/FileBytes.h"
#include "support/ZielDateiFaelle.h"

#include "base/Exception.h"
#include "reports/ReportExport.h"
#include "reports/VorschauDatei.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// Sends page models built in memory through the CSV filter, the PDF filter and the preview file's
// writer and reader, and compares what comes out with literal expectations. Small helpers make the
// text items and collect them into models, and a wrapper turns a raised Exception into its
// message, so that failures can be compared as strings. The CSV bytes are compared directly, the
// PDF is read back through external tools, and the preview file goes through a save, load and save
// cycle. The last test hands all three writers to a shared check of how a target file is replaced.
TPageText ExportText(double x, double y, double w, double h, const QString& text) {
    TPageText t;
    t.Box = QRectF(x, y, w, h);
    t.Text = text;
    return t;
}

// Two pages at 600 dpi: a title over both columns, two cells under it, a line; then a text anchored at a point.
TPageModel ExportSeiten() {
    // 4960 x 7016 dots at 600 dpi are 8.27 x 11.69 inches, A4 portrait. The PDF test depends on
    // this size.
    TPageModel model(QSizeF(4960, 7016), QPageLayout::Portrait, 600);
    TPage& erste = model.NewPage();
    // The box edges x = 0, 100, 200 and y = 0, 10, 20 span a grid of two columns and two rows. The
    // title covers both columns of the first row, so the CSV filter must write it at its first
    // cell and not repeat it.
    erste.Add(ExportText(0, 0, 200, 10, QStringLiteral("Klassenliste \"5a\"")));
    erste.Add(TPageLine{QPointF(0, 10), QPointF(200, 10)});
    erste.Add(ExportText(0, 10, 100, 10, QStringLiteral("Müller")));
    // "Ł" has no code in Windows-1252 and comes out as "?". The line break is dropped without a
    // space in its place, which gives "?ukaszzweite Zeile".
    erste.Add(ExportText(100, 10, 100, 10, QStringLiteral("Łukasz\nzweite Zeile")));
    TPage& zweite = model.NewPage();
    zweite.Add(ExportText(50, 50, 0, 0, QStringLiteral("Seite 2")));
    return model;
}

// The message of the error the action raises, empty when it raises none.
QString ExportFehler(const std::function<void()>& action) {
    // An empty result means that no Exception was raised. Errors of other types are not caught
    // here and reach the test framework.
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

} // namespace

TEST(VerkofrxCSVExport, WritesEachTextOnceAtItsFirstCellWithTheExtraRowPerPage) {
    TVerkofrxCSVExport csv;
    EXPECT_EQ(csv.GetDescription(), QStringLiteral("CSV-Datei"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const TPageModel model = ExportSeiten();
    // With a device given, the empty file name is no obstacle. Without a device the same empty
    // name makes Start fail, as the next test checks.
    ASSERT_TRUE(csv.Start(QString(), &buffer));
    for (int p = 0; p < model.Count(); ++p) {
        csv.StartPage();
        for (const TPageItem& item : model.Page(p).Items())
            csv.ExportObject(item);
        csv.FinishPage();
    }
    csv.Finish();
    // Page 1 gives the title row, the row of two cells and one blank row, page 2 its single text
    // and a blank row. The quotes inside the title are not doubled, and \xFC is "ü" as one
    // Windows-1252 byte.
    const QByteArray expected = "\"Klassenliste \"5a\"\"\r\n"
                                "\"M\xFCller\";\"?ukaszzweite Zeile\"\r\n"
                                "\r\n"
                                "\"Seite 2\"\r\n"
                                "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(VerkofrxCSVExport, RowsStartWithoutSeparatorAndAnEmptyPageGivesNoRow) {
    TPageModel model(QSizeF(1000, 1000), QPageLayout::Portrait, 600);
    model.NewPage();
    TPage& page = model.NewPage();
    // A text in the second column only, a right-anchored text and an empty text in the row under it.
    page.Add(ExportText(100, 0, 100, 10, QStringLiteral("rechts")));
    page.Add(ExportText(0, 10, 100, 10, QString()));
    // A box without width is an anchor point. Aligned right, the text ends at x = 200 and so
    // belongs to the second column, not to a third one behind it.
    TPageText anker = ExportText(200, 10, 0, 0, QStringLiteral("Summe"));
    anker.Alignment = Qt::AlignRight | Qt::AlignTop;
    page.Add(anker);
    QTemporaryDir dir;
    TVerkofrxCSVExport csv;
    // The default separator is the semicolon, as the expected bytes of the test above show.
    csv.Separator = QStringLiteral(",");
    csv.Export(model, dir.filePath(QStringLiteral("liste.csv")));
    // The output begins at once with "rechts": the empty first page leaves nothing in front of it,
    // and the unused first column of that row gets no separator. In the second row the empty text
    // does occupy a cell, so it is written as "" and the separator follows.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("liste.csv"))),
              QByteArray("\"rechts\"\r\n\"\",\"Summe\"\r\n\r\n\r\n"));
    EXPECT_EQ(csv.FileName, QStringLiteral("liste.csv"));

    // Start reports a target it cannot open by returning false, whereas Export raises an Exception
    // with a message for the user.
    EXPECT_FALSE(csv.Start(QString()));
    EXPECT_FALSE(csv.Start(dir.filePath(QStringLiteral("fehlt/liste.csv"))));
    EXPECT_NE(ExportFehler([&] {
                  csv.Export(model, dir.filePath(QStringLiteral("fehlt/liste.csv")));
              }).indexOf(QStringLiteral("kann nicht geschrieben werden")),
              -1);
}

TEST(PdfExport, PaintsEveryPageIntoTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    TPdfExport pdf;
    EXPECT_EQ(pdf.GetDescription(), QStringLiteral("PDF-Datei"));
    TPageModel model = ExportSeiten();
    // The texts of the CSV grid are 10 dots high, a sixtieth of an inch. This one gets a box of 5
    // x 0.5 inches, and 14 points are about 117 dots, which fits its height of 300.
    TPageText gross = ExportText(600, 600, 3000, 300, QStringLiteral("Schule am See"));
    gross.Font.PointSize = 14;
    model.Page(0).Add(gross);
    pdf.Export(model, file);
    EXPECT_EQ(PdfPages(file), 2);
    EXPECT_EQ(FehltInFolge(PdfText(file), {QStringLiteral("Schule am See"), QStringLiteral("Seite 2")}), QString());
    // 4960 / 600 * 72 = 595.2 and 7016 / 600 * 72 = 841.9 points; the file carries the whole
    // numbers 595 x 842.
    EXPECT_NE(RunTool(QStringLiteral("pdfinfo"), {file}).indexOf(QStringLiteral("595 x 842 pts (A4)")), -1);
}

TEST(VorschauDatei, WrittenAndReadBackWholeWithItsPicture) {
    TPageModel model(QSizeF(7016, 4960), QPageLayout::Landscape, 600);
    TPage& page = model.NewPage();
    TPageText text = ExportText(10, 20, 300, 40, QStringLiteral("Zeugnis für Zoë"));
    text.Font.Bold = true;
    // The half point shows whether the size survives as a fraction; stored as a whole number it
    // would come back as 12 or 13.
    text.Font.PointSize = 12.5;
    text.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    text.WordWrap = true;
    text.Frame = true;
    text.Fill = QColor(200, 220, 240);
    page.Add(text);
    page.Add(TPageLine{QPointF(1, 2), QPointF(300, 2), 3, Qt::red});
    page.Add(TPageRect{QRectF(5, 5, 50, 60), true, 2, Qt::blue, QColor(10, 20, 30)});
    QImage bild(4, 3, QImage::Format_ARGB32);
    bild.fill(Qt::green);
    // One odd pixel off the centre fixes the orientation: mirrored sideways it would return at (2,
    // 2), upside down at (1, 0). Its exact colour also rules out lossy compression.
    bild.setPixelColor(1, 2, QColor(12, 34, 56));
    page.Add(TPagePicture::FromImage(QRectF(100, 100, 40, 30), bild, false));
    page.Add(TPageCheckBox{QRectF(200, 200, 20, 20), true});
    model.NewPage();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bericht.fp3"));
    SpeichereVorschauDatei(model, file);
    TPageModel gelesen;
    LadeVorschauDatei(gelesen, file);
    EXPECT_EQ(gelesen.PageSize(), model.PageSize());
    EXPECT_EQ(gelesen.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(gelesen.Dpi(), 600);
    // The two counts are asserted, not just expected, because the lines below index pages and
    // items directly. std::get also throws if an item comes back at another position with another
    // type.
    ASSERT_EQ(gelesen.Count(), 2);
    ASSERT_EQ(gelesen.Page(0).Items().size(), 5u);
    EXPECT_TRUE(gelesen.Page(1).Items().empty());
    const auto& t = std::get<TPageText>(gelesen.Page(0).Items()[0]);
    EXPECT_EQ(t.Text, text.Text);
    EXPECT_EQ(t.Box, text.Box);
    EXPECT_TRUE(t.Font.Bold);
    EXPECT_EQ(t.Font.PointSize, 12.5);
    EXPECT_EQ(t.Alignment, text.Alignment);
    EXPECT_TRUE(t.WordWrap && t.Frame);
    EXPECT_EQ(t.Fill, text.Fill);
    const auto& l = std::get<TPageLine>(gelesen.Page(0).Items()[1]);
    EXPECT_EQ(l.To, QPointF(300, 2));
    EXPECT_EQ(l.Color, QColor(Qt::red));
    EXPECT_EQ(std::get<TPageRect>(gelesen.Page(0).Items()[2]).Fill, QColor(10, 20, 30));
    const auto& p = std::get<TPagePicture>(gelesen.Page(0).Items()[3]);
    EXPECT_EQ(p.Decode().size(), QSize(4, 3));
    EXPECT_EQ(p.Decode().pixelColor(1, 2), QColor(12, 34, 56));
    EXPECT_FALSE(p.KeepAspect);
    EXPECT_TRUE(std::get<TPageCheckBox>(gelesen.Page(0).Items()[4]).Checked);

    // Written again, the file is the same.
    const QString again = dir.filePath(QStringLiteral("wieder.fp3"));
    SpeichereVorschauDatei(gelesen, again);
    // Comparing bytes also covers fields not checked one by one, such as the line's width 3: a
    // value written to the file but lost in reading would make the second file differ.
    EXPECT_EQ(ReadAll(again), ReadAll(file));
}

TEST(VorschauDatei, ForeignAndDamagedFilesAreRefusedAndTheModelStays) {
    QTemporaryDir dir;
    const QString fremd = dir.filePath(QStringLiteral("fremd.fp3"));
    {
        QFile f(fremd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed XML, but not this program's format, so it must be refused as foreign and not
        // as damaged.
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages/></preparedreport>");
    }
    const QString kurz = dir.filePath(QStringLiteral("kurz.fp3"));
    SpeichereVorschauDatei(ExportSeiten(), kurz);
    {
        QFile f(kurz);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The start of the file stays intact and five bytes are missing at its end. It is
        // therefore recognised as a preview file and reported as damaged. The block closes the
        // file before it is loaded.
        f.resize(f.size() - 5);
    }
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {fremd, QStringLiteral("Die Datei „%1“ ist keine Vorschau-Datei dieses Programms.").arg(fremd)},
        {kurz, QStringLiteral("Die Vorschau-Datei „%1“ ist beschädigt und kann nicht gelesen werden.").arg(kurz)},
        {dir.filePath(QStringLiteral("fehlt.fp3")), QStringLiteral("Die Vorschau-Datei „%1“ kann nicht gelesen werden")
                                                        .arg(dir.filePath(QStringLiteral("fehlt.fp3")))},
    };
    for (const auto& c : cases) {
        TPageModel model = ExportSeiten();
        const QString message = ExportFehler([&] { LadeVorschauDatei(model, c.file); });
        // Compared by its beginning, because the expected text for the missing file stops before
        // the end of the sentence.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        // The model held two pages before the failed load and must still hold them, so a load may
        // not clear or fill its target before the file has proved readable.
        EXPECT_EQ(model.Count(), 2);
    }
}

// Pages of texts enough for files of several kilobytes in each format.
TPageModel VieleSeiten() {
    // Five pages of 40 texts make 200 items. The rows are stacked 10 dots apart and end at 400,
    // well inside the page height of 7016.
    TPageModel model(QSizeF(4960, 7016), QPageLayout::Portrait, 600);
    for (int p = 0; p < 5; ++p) {
        TPage& seite = model.NewPage();
        for (int z = 0; z < 40; ++z)
            seite.Add(ExportText(0, z * 10, 200, 10, QStringLiteral("Schüler %1 der Seite %2").arg(z).arg(p)));
    }
    return model;
}

TEST(ReportExportDateien, EveryReportFileIsPrivateAndWholeOrTheOldOneStays) {
    const TPageModel model = VieleSeiten();
    // The lambdas hold the model by reference and build a new exporter on each call, so no state
    // passes from one run to the next.
    const TZielDateiFall faelle[] = {
        {"the PDF export",
         [&](const QString& ziel) {
             TPdfExport pdf;
             pdf.Export(model, ziel);
         }},
        {"the CSV export of a report",
         [&](const QString& ziel) {
             TVerkofrxCSVExport csv;
             csv.Export(model, ziel);
         }},
        {"the prepared report", [&](const QString& ziel) { SpeichereVorschauDatei(model, ziel); }},
    };
    // Matched to the cases above by index; a new case needs its name at the same position, or the
    // loop reads past the end of this array.
    const char* namen[] = {"liste.pdf", "liste.csv", "liste.fp3"};
    QTemporaryDir dir;
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        // A folder per case keeps the files of one writer out of the check of the next.
        const QString ordner = dir.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(ordner));
        PruefeZielDatei(faelle[i], QDir(ordner).filePath(QString::fromLatin1(namen[i])));
    }
}
