// Single-line texts cut to their boxes: for a table of texts (long double names, umlauts, kerned pairs and
// ligatures whose measured cut is wider than the letters' sum, a line break, wide and narrow letters) in boxes from
// 4 to 60 mm, with and without shrinking, the engine's cut is the one found by taking one letter after the other
// off the font metrics' elided text until the line with "..." fits.
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/PageModel.h"
#include "support/TestDatabase.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// The cut as the letter-by-letter search makes it, on a device of the model's resolution.
QString SchnittBuchstabenweise(const TPageText& text, const QString& original, double dpi) {
    // The single pixel is never painted on; the image only lends its resolution to the font
    // metrics. Dots per inch become dots per metre, for example 600 / 0.0254 = 23622, so widths
    // come out in the units of the page model.
    QImage geraet(1, 1, QImage::Format_ARGB32);
    geraet.setDotsPerMeterX(qRound(dpi / 0.0254));
    geraet.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Takes the font as the engine set it, so for a shrunken text the cut is searched at the
    // shrunken size.
    const QFontMetricsF metrics(text.Font.ToQFont(), &geraet);
    const double breite = text.Box.width();
    QStringList zeilen = original.split(QLatin1Char('\n'));
    double breitest = 0;
    for (const QString& zeile : zeilen)
        breitest = qMax(breitest, metrics.horizontalAdvance(zeile));
    // The widest line decides for the whole text. If it fits, nothing is changed; otherwise every
    // line goes through the loop, where a line that fits by itself comes back whole.
    if (breitest <= breite)
        return original;
    const QChar auslassung(0x2026);
    for (QString& zeile : zeilen) {
        zeile = metrics.elidedText(zeile, Qt::ElideRight, breite);
        // The elided text can still measure wider than the box. Each round drops the ellipsis and
        // the letter before it and puts the ellipsis back, as "Meye…" becomes "Mey…"; a lone "…"
        // stays even if it is too wide.
        while (zeile.size() > 1 && metrics.horizontalAdvance(zeile) > breite)
            zeile = zeile.chopped(zeile.endsWith(auslassung) ? 2 : 1) + auslassung;
    }
    return zeilen.join(QLatin1Char('\n'));
}

TEST(BerichtEinpassenTest, CutsEachLineAsTheLetterByLetterSearchDoes) {
    qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    QStringList texte = {QStringLiteral("Meyer-Lüdenscheidt, Anna-Katharina"),
                         QStringLiteral("Mustermann-Oberhausen-Schmidt, Anna-Lena Charlotte"),
                         QStringLiteral("Öztürk-Ångström, Ælfgifu Çiğdem"),
                         QStringLiteral("Schulze\nvon Brelstad-Neuenkirchen")};
    // Adds 18 texts to the four above. The longest is "To.Ty," twenty times, 120 characters, which
    // fits the column of 200.
    for (const QString& teil : {QStringLiteral("AV"), QStringLiteral("To.Ty,"), QStringLiteral("ffi"),
                                QStringLiteral("fl ff"), QStringLiteral("W"), QStringLiteral("il")})
        for (int n : {3, 9, 20})
            texte << teil.repeated(n);
    QStringList zeilen;
    // The index becomes the Id and the template sorts by it, so the printed order is the order of
    // the list. The texts go into the SQL unescaped and must not contain an apostrophe.
    for (int i = 0; i < texte.size(); ++i)
        zeilen << QStringLiteral("(%1, '%2')").arg(i).arg(texte[i]);
    // A temporary table exists only in its own session, so the engine below has to work on this
    // same connection.
    TSqlQuery q(connection);
    q.SetSQL(QStringLiteral("CREATE TEMPORARY TABLE texte (Id int, Text varchar(200));"
                            "INSERT INTO texte VALUES ") +
             zeilen.join(QLatin1Char(',')));
    q.ExecSQL();

    const double breiten[] = {4, 5.7, 9.9, 12, 20.4, 30, 45, 60};
    QString objekte;
    // Puts the eight plain boxes before the eight shrinking ones; the index arithmetic at the end
    // depends on this order. The boxes overlap, which does not matter because only their texts are
    // read.
    for (bool schrumpfen : {false, true})
        for (double breite : breiten)
            objekte += QStringLiteral("<text x=\"0\" y=\"0\" breite=\"%1\" hoehe=\"5\"%2>[S.Text]</text>")
                           .arg(breite)
                           .arg(schrumpfen ? QStringLiteral(" schrumpfen=\"true\"") : QString());
    const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(
        (QStringLiteral("<?xml version=\"1.0\"?>\n<bericht xmlns=\"http://www.verko-schulverwaltung.de/"
                        "Verkobericht\"><seite/><datenmenge name=\"S\">SELECT Text FROM texte ORDER BY Id"
                        "</datenmenge><stammdaten daten=\"S\"><zeile hoehe=\"12\">") +
         objekte + QStringLiteral("</zeile></stammdaten></bericht>"))
            .toUtf8(),
        QStringLiteral("Schnitte.fr3"));
    TReportEngine engine(connection);
    TPageModel model;
    engine.Prepare(vorlage, model);

    std::vector<TPageText> gesetzt;
    for (int i = 0; i < model.Count(); ++i)
        for (const TPageItem& item : model.Page(i).Items())
            if (const auto* text = std::get_if<TPageText>(&item))
                gesetzt.push_back(*text);
    // Each record prints 16 texts, so the 22 texts give 352 items. A different count would make
    // the indexes below point at the wrong original, hence the assertion that stops the test.
    const std::size_t jeZeile = 2 * std::size(breiten);
    ASSERT_EQ(gesetzt.size(), std::size_t(texte.size()) * jeZeile);
    int geschnitten = 0;
    for (std::size_t i = 0; i < gesetzt.size(); ++i) {
        // For example item 37 belongs to text 37 / 16 = 2, and 37 % 8 = 5 names the 30 mm box, in
        // its plain form as 37 % 16 is below 8.
        const QString& original = texte[int(i / jeZeile)];
        const QString erwartet = SchnittBuchstabenweise(gesetzt[i], original, model.Dpi());
        EXPECT_EQ(gesetzt[i].Text.toStdString(), erwartet.toStdString())
            << original.toStdString() << " in " << breiten[i % std::size(breiten)] << " mm"
            << (i % jeZeile >= std::size(breiten) ? ", shrinking" : "");
        if (gesetzt[i].Text != original)
            ++geschnitten;
    }
    // Guards the table itself: if most texts fitted whole, the comparison above would say little
    // about cutting.
    EXPECT_GT(geschnitten, int(gesetzt.size()) / 2) << "most texts of the table are cut";
}

} // namespace
