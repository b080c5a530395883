// Printing the list report: the second report of Drucken painted into a PDF file and read back with pdftotext and
// pdfinfo; a printer that cannot start the job fails with its German error and the job is ended all the same.
#include "FreierReportTestSupport.h"
#include "PdfText.h"

#include "reports/FreierReport.h"
#include "reports/PagePainter.h"
#include "reports/ReportDrucker.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

using namespace verko::test;

TEST(FreierReportDruckTest, DruckenPrintsHeadRowsTotalAndPageNumbersIntoThePdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    TPdfReportDrucker drucker(file);
    TTestReportDaten daten(SchuelerFelder(), Schueler({40, 12}));
    tFreierReport report(QString::fromUtf8("Schülerliste"), false,
                         {QStringLiteral("SchuelerNachname"), QStringLiteral("Nachname"), QStringLiteral("Rufname")},
                         daten, nullptr, &drucker);
    report.fSchule = QStringLiteral("Schule am See");
    report.fJahrgang = QStringLiteral("17/18");
    report.fGruppenWechsel = true;
    report.Datum = QDate(2026, 12, 16);
    report.Drucken();

    // The report itself laid out nothing; the printed one had a page per group.
    EXPECT_EQ(report.Seiten().Count(), 0);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(PdfPages(file), 2);
    const QString text = PdfText(file);
    EXPECT_EQ(FehltInFolge(text, {"Schule am See",
                                  "16.12.2026",
                                  "17/18",
                                  QString::fromUtf8("Schülerliste"),
                                  "ShNachname",
                                  "Nachname",
                                  "Rufname",
                                  "Name001",
                                  "R1",
                                  "Name040",
                                  "R1",
                                  "Seite: 1/2",
                                  "Schule am See",
                                  "ShNachname",
                                  "Name041",
                                  "R2",
                                  "Name052",
                                  "R2",
                                  "Summe: 52",
                                  "Seite: 2/2"}),
              QString())
        << text.toStdString();
}

TEST(FreierReportDruckTest, APrintLayoutMeasuresWithTheFontItPaints) {
    // A column as wide as its widest value: the next column's text starts right of it in the PDF, on one line.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("breit.pdf"));
    TPdfReportDrucker drucker(file);
    TTestReportDaten daten(SchuelerFelder(), {{1, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("Ende")}});
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname"), QStringLiteral("Rufname")}, daten,
                         nullptr, &drucker);
    report.Drucken();
    const QString text = PdfText(file);
    EXPECT_NE(text.indexOf(QRegularExpression(QStringLiteral("WWWWWWWWWWWWWWWWWWWW +Ende"))), -1) << text.toStdString();
}

namespace {

// A printer whose job cannot start (a PDF into a folder that does not exist); counts the ends of jobs.
class TKaputterDrucker : public TReportDrucker {
public:
    QPagedPaintDevice& BeginDoc(const QString& title) override {
        FWriter = std::make_unique<QPdfWriter>(QStringLiteral("/nonexistent-folder/x.pdf"));
        return *FWriter;
    }
    void EndDoc() override {
        ++Beendet;
        FWriter.reset();
    }
    int Beendet = 0;

private:
    std::unique_ptr<QPdfWriter> FWriter;
};

} // namespace

TEST(FreierReportDruckTest, PrinterErrorsSurfaceFromTheJobWhichIsAlwaysEnded) {
    TTestReportDaten daten(SchuelerFelder(), Schueler({3}));
    {
        TReportDrucker keiner; // no printer installed: A4 at 600 dpi for the layout
        EXPECT_EQ(keiner.PageWidth(), 4961);
        EXPECT_EQ(keiner.PageHeight(), 7016);
        tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &keiner);
        try {
            report.Drucken();
            ADD_FAILURE() << "printed without a printer";
        } catch (const EReportDruckFehler& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Es ist kein Drucker installiert."));
        }
    }
    TKaputterDrucker kaputt;
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &kaputt);
    try {
        report.Drucken();
        ADD_FAILURE() << "the job did not fail";
    } catch (const EReportDruckFehler& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Druckauftrag \"Liste\" konnte nicht gestartet werden."));
    }
    EXPECT_EQ(kaputt.Beendet, 1);
}

TEST(FreierReportDruckTest, PagePainterDrawsEveryKindOfItemAtAnyScale) {
    // A page of 1000 x 1000 model pixels at 100 dpi painted at half scale: the items land at half their place.
    TPage page;
    TPageText text;
    text.Box = QRectF(100, 100, 0, 0);
    text.Text = QStringLiteral("Probe");
    text.Font.PointSize = 36;
    page.Add(text);
    page.Add(TPageLine{QPointF(0, 400), QPointF(1000, 400), 10});
    page.Add(TPageRect{QRectF(600, 600, 200, 200), true, 4, Qt::black, Qt::red});
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    page.Add(TPagePicture::FromImage(QRectF(100, 600, 200, 200), bild, true));
    page.Add(TPageCheckBox{QRectF(800, 100, 100, 100), true});

    QImage image(500, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(100 / 0.0254));
    image.setDotsPerMeterY(qRound(100 / 0.0254));
    {
        QPainter painter(&image);
        TPagePainter::Paint(painter, page, 100, 0.5);
    }
    EXPECT_EQ(image.pixelColor(350, 350), QColor(Qt::red));   // the fill at (700, 700) / 2
    EXPECT_EQ(image.pixelColor(100, 200), QColor(Qt::black)); // the line at y 400 / 2
    EXPECT_EQ(image.pixelColor(100, 350), QColor(Qt::blue));  // the picture, kept in proportion, centred
    EXPECT_EQ(image.pixelColor(100, 310), QColor(Qt::white)); // above the picture's 2:1 band
    // The text: 36 pt at 100 dpi is 50 model pixels high, 25 on the image, from (50, 50) on.
    bool dunkel = false;
    for (int y = 50; y < 80 && !dunkel; ++y)
        for (int x = 50; x < 120 && !dunkel; ++x)
            dunkel = image.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(dunkel);
    for (int x = 0; x < 45; ++x)
        EXPECT_EQ(image.pixelColor(x, 60), QColor(Qt::white)) << x;
}
