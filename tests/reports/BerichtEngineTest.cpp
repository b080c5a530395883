// Report templates prepared on the test server over a fixture verko: group pages, page header and footer with the
// page count, guardians in a detail band, a growing text, pictures, check boxes, sums and counts, asserted on the
// page model and on the PDF that the page painter renders; templates whose datasets fail are refused.
#include "ReportsTestSupport.h"
#include "reports/ui/PdfText.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "reports/BerichtEngine.h"
#include "reports/PagePainter.h"
#include "reports/ReportDatenModul.h"
#include "reports/ReportExport.h"
#include "reports/ui/VorlagenVorschau.h"
#include "support/CapturedLog.h"
#include "support/TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// A picture of one colour, so that a test can tell from a single pixel which picture was printed.
// PNG keeps colours exactly, which lets the tests compare them for equality.
QByteArray Png(QColor farbe) {
    QImage bild(4, 2, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return bytes;
}

// Five pupils in two groups, three guardians, one photo.
class BerichtEngineTest : public ::testing::Test {
protected:
    // Runs before each test with a new database and connection, so rows that one test adds do not
    // reach the next. The temporary tables belong to the session of FConnection; an engine that is
    // to read them must use that connection.
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        FConnection.Open(SqlParamsFor(FDb));
        // The amounts are chosen for the sums: 1.50 + 2.25 with Cem's NULL left out gives 3.75 for
        // group 10, and 4 + 1 gives 5.00 for group 20. The remarks and photos start as NULL, and
        // only the first pupil gets them below.
        Exec(QStringLiteral(
            "CREATE TEMPORARY TABLE verko (SchuelerID int, GruppeID int, Gruppe varchar(10), Nachname varchar(60), "
            "Geschlecht int, BildVorhanden tinyint(1), Foto longblob, Bemerkung text, Betrag decimal(8,2));"
            "CREATE TEMPORARY TABLE verantw (SchuelerID int, Name varchar(30), Art int);"
            "INSERT INTO verko VALUES (1, 10, '5a', 'Adam', 1, 1, NULL, NULL, 1.50),"
            "(2, 10, '5a', 'Berg', 2, 0, NULL, NULL, 2.25), (3, 10, '5a', 'Cem', 2, 0, NULL, NULL, NULL),"
            "(4, 20, '6b', 'Dorn', 1, 0, NULL, NULL, 4), (5, 20, '6b', 'Ernst', 2, 0, NULL, NULL, 1);"
            "INSERT INTO verantw VALUES (1, 'Eva Adam', 0), (1, 'Udo Adam', 1), (4, 'Jens Dorn', 8)"));
        // The picture's bytes go in as a parameter, since they could not stand in the text of an
        // SQL statement.
        TSqlQuery foto(FConnection);
        foto.SetSQL(QStringLiteral("UPDATE verko SET Foto = :Foto, Bemerkung = :Text WHERE SchuelerID = 1"));
        foto.SetParamAsBlob(QStringLiteral("Foto"), Png(Qt::green));
        foto.SetParamAsString(QStringLiteral("Text"), QStringLiteral("Ein langer Text, der in der schmalen Spalte "
                                                                     "über mehrere Zeilen umbrechen muss."));
        foto.ExecSQL();
    }

    void Exec(const QString& sql) {
        TSqlQuery q(FConnection);
        q.SetSQL(sql);
        q.ExecSQL();
    }

    // Builds a new engine with fixed texts for the functions, a fixed day and a blue logo, so that
    // nothing printed depends on the school's data or on the clock. Blue sets the logo apart from
    // the green photo.
    TReportEngine Engine() {
        TReportEngine engine(FConnection, TFunctions({[] { return QStringLiteral("12345"); },
                                                      [] { return QStringLiteral("Geschlecht = weiblich"); },
                                                      [] { return QStringLiteral("abc"); }}));
        engine.Datum = QDate(2026, 12, 16);
        engine.SetSchulLogo(Png(Qt::blue));
        return engine;
    }

    // Declared before the connection and therefore destroyed after it: the connection is gone
    // before its database is.
    TestDatabase FDb;
    TSqlConnection FConnection;
};

// Wraps the elements of a test into a whole template with 10 mm margins at top and bottom. The
// positions and row counts computed in the tests rest on these margins.
QByteArray Vorlage(const QString& rumpf) {
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<bericht xmlns=\"http://www.verko-schulverwaltung.de/"
                           "Verkobericht\"><seite rand-oben=\"10\" rand-unten=\"10\"/>") +
            rumpf + QStringLiteral("</bericht>"))
        .toUtf8();
}

// Eltern is read per pupil, with :SchuelerID taken from the current row of Schueler. [Line] starts
// again in each group; [COUNT] gives the group's pupils in its footer but all pupils in the
// summary. [TotalPages] on the first page needs a number that is known only once all pages are
// laid out.
const QString kKlassenliste = QStringLiteral(
    "<datenmenge name=\"Schueler\">SELECT * FROM verko ORDER BY GruppeID, Nachname</datenmenge>"
    "<datenmenge name=\"Eltern\" master=\"Schueler\">SELECT Name, Art FROM verantw WHERE SchuelerID = :SchuelerID "
    "ORDER BY Name</datenmenge>"
    "<titel hoehe=\"10\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"8\" groesse=\"14\" fett=\"true\">Klassenliste "
    "[d_Schulnummer]</text><bild name=\"Verko_SchulLogo\" x=\"150\" y=\"0\" breite=\"20\" hoehe=\"10\"/></titel>"
    "<seitenkopf hoehe=\"6\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"5\">Filter: [AktuellerFilter]</text>"
    "</seitenkopf>"
    "<stammdaten daten=\"Schueler\">"
    "<gruppe ausdruck=\"Schueler.GruppeID\" neueseite=\"true\">"
    "<kopf hoehe=\"8\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"6\">Gruppe [Schueler.Gruppe]</text></kopf>"
    "<fuss hoehe=\"8\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"6\">[COUNT] Schüler, Summe "
    "[FormatFloat('0.00', SUM(Schueler.Betrag))]</text></fuss></gruppe>"
    "<zeile hoehe=\"6\" wachsen=\"true\">"
    "<text x=\"0\" y=\"0\" breite=\"10\" hoehe=\"5\" ausrichtung=\"rechts\">[Line].</text>"
    "<text x=\"12\" y=\"0\" breite=\"40\" hoehe=\"5\">[Schueler.Nachname] ([d_Geschlecht(Schueler.Geschlecht)])"
    "</text>"
    "<ankreuz x=\"55\" y=\"0\" breite=\"4\" hoehe=\"4\" ausdruck=\"Schueler.BildVorhanden\"/>"
    "<bild x=\"60\" y=\"0\" breite=\"8\" hoehe=\"4\" feld=\"Schueler.Foto\"/>"
    "<text x=\"70\" y=\"0\" breite=\"30\" hoehe=\"5\" umbruch=\"true\" wachsen=\"true\">[Schueler.Bemerkung]</text>"
    "</zeile>"
    "<detaildaten daten=\"Eltern\"><zeile hoehe=\"5\"><text x=\"20\" y=\"0\" breite=\"80\" hoehe=\"5\" "
    "kursiv=\"true\">[Eltern.Name], [d_Verantwortlichenart(Eltern.Art)]</text></zeile></detaildaten>"
    "</stammdaten>"
    "<zusammenfassung hoehe=\"8\"><text x=\"0\" y=\"0\" breite=\"100\" hoehe=\"6\">Gesamt: [COUNT]</text>"
    "</zusammenfassung>"
    "<seitenfuss hoehe=\"6\"><text x=\"0\" y=\"0\" breite=\"190\" hoehe=\"5\" ausrichtung=\"rechts\">Seite "
    "[Page]/[TotalPages]</text></seitenfuss>");

// Copies the items of one kind in the order they have on the page, so a test can address them by
// position; items of other kinds are skipped.
template <typename T> std::vector<T> Items(const TPage& seite) {
    std::vector<T> result;
    for (const TPageItem& item : seite.Items())
        if (const T* t = std::get_if<T>(&item))
            result.push_back(*t);
    return result;
}

TEST_F(BerichtEngineTest, PreparesAClassListWithGroupPagesDetailsSumsAndPageNumbers) {
    const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(Vorlage(kKlassenliste), "/tmp/Klassen.fr3");
    TPageModel model;
    Engine().Prepare(vorlage, model);

    // Stops the test if a page is missing, because Page(1) is read below.
    ASSERT_EQ(model.Count(), 2);
    // The texts stand in the order of printing. A pupil without a remark still leaves an empty
    // text, so the positions used further down include it: 4 is Adam's name, 5 his remark, 6 his
    // first guardian.
    EXPECT_EQ(model.Page(0).Texts(),
              (QStringList{"Klassenliste 12345", "Filter: Geschlecht = weiblich", "Gruppe 5a", "1.", "Adam (männlich)",
                           "Ein langer Text, der in der schmalen Spalte über mehrere Zeilen umbrechen muss.",
                           "Eva Adam, Mutter", "Udo Adam, Vater", "2.", "Berg (weiblich)", "", "3.", "Cem (weiblich)",
                           "", "3 Schüler, Summe 3,75", "Seite 1/2"}));
    // The title appears on the first page alone, while the page header with the filter comes
    // again. The line number restarts with the group, and the summary counts both groups, 3 + 2 =
    // 5.
    EXPECT_EQ(model.Page(1).Texts(), (QStringList{"Filter: Geschlecht = weiblich", "Gruppe 6b", "1.", "Dorn (männlich)",
                                                  "", "Jens Dorn, Vormund", "2.", "Ernst (weiblich)", "",
                                                  "2 Schüler, Summe 5,00", "Gesamt: 5", "Seite 2/2"}));

    // The logo on the title, the photo of the one pupil who has one, a check box per pupil.
    const auto bilder = Items<TPagePicture>(model.Page(0));
    // Pupils without a photo leave no picture item behind, so three pupils and the logo make two
    // pictures.
    ASSERT_EQ(bilder.size(), 2u);
    EXPECT_EQ(bilder[0].Decode().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(bilder[1].Decode().pixelColor(0, 0), QColor(Qt::green));
    const auto kreuze = Items<TPageCheckBox>(model.Page(0));
    ASSERT_EQ(kreuze.size(), 3u);
    EXPECT_TRUE(kreuze[0].Checked);
    EXPECT_FALSE(kreuze[1].Checked);

    // The growing remark makes Adam's band taller than its 6 mm: his first guardian starts below the remark.
    const auto texte = Items<TPageText>(model.Page(0));
    // Model units per millimetre at 600 dpi, about 23.6.
    const double mm = 600 / 25.4;
    const TPageText& bemerkung = texte[5];
    EXPECT_TRUE(bemerkung.WordWrap);
    // The template gives this box 5 mm; more than 10 mm shows that it grew with its wrapped lines.
    EXPECT_GT(bemerkung.Box.height(), 10 * mm);
    EXPECT_GE(texte[6].Box.top(), bemerkung.Box.bottom() - 0.01);
    EXPECT_EQ(texte[4].Font.Family, "Liberation Sans");
    EXPECT_TRUE(texte[6].Font.Italic);
    EXPECT_DOUBLE_EQ(texte[0].Font.PointSize, 14);
    // The page footer sits at the bottom margin.
    EXPECT_NEAR(texte.back().Box.bottom(), (297 - 10) * mm - 1 * mm, 0.5);

    // Painted into a PDF: the texts in their order, a page per group.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("klassen.pdf"));
    {
        // The inner block ends the painter and then the writer, so the PDF is complete before it
        // is read below. The resolution matches the model's 600 dpi, and the writer has no margins
        // of its own because the boxes already include the template's.
        QPdfWriter writer(datei);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        TPagePainter::PaintAll(painter, writer, model);
    }
    EXPECT_EQ(PdfPages(datei), 2);
    EXPECT_EQ(FehltInFolge(PdfText(datei), {"Klassenliste 12345", "Gruppe 5a", "Adam (männlich)", "Eva Adam, Mutter",
                                            "Berg (weiblich)", "3 Schüler, Summe 3,75", "Seite 1/2", "Gruppe 6b",
                                            "Jens Dorn, Vormund", "Gesamt: 5", "Seite 2/2"}),
              QString());
}

TEST_F(BerichtEngineTest, BreaksLongListsWithThePageHeadOnEveryPageAndLettersPerRecord) {
    // seq_1_to_120 is a virtual table of MariaDB that yields the numbers 1 to 120. Group 30 keeps
    // these rows apart from the five pupils of the fixture.
    Exec(QStringLiteral("INSERT INTO verko (SchuelerID, GruppeID, Nachname) SELECT 100 + seq, 30, CONCAT('N', seq) "
                        "FROM seq_1_to_120"));
    const TReportTemplate liste = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT * FROM verko WHERE GruppeID = 30 ORDER BY SchuelerID"
                               "</datenmenge><seitenkopf hoehe=\"6\"><text x=\"0\" y=\"0\" breite=\"50\" hoehe=\"5\">"
                               "Kopf</text></seitenkopf><stammdaten daten=\"S\"><zeile hoehe=\"5\"><text x=\"0\" "
                               "y=\"0\" breite=\"50\" hoehe=\"5\">[S.Nachname]</text></zeile></stammdaten>"
                               "<seitenfuss hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"50\" hoehe=\"5\">[Page] von "
                               "[TotalPages]</text></seitenfuss>")),
        "Liste.fr3");
    TPageModel model;
    Engine().Prepare(liste, model);
    // (297 - 20 - 5 - 6) mm hold 53 rows of 5 mm.
    ASSERT_EQ(model.Count(), 3);
    // One header, 53 rows and one footer. 266 mm divided by 5 mm leaves a rest that is too small
    // for another row, and 120 rows split into 53 + 53 + 14.
    EXPECT_EQ(model.Page(0).Texts().size(), 1 + 53 + 1);
    EXPECT_EQ(model.Page(1).Texts().constFirst(), "Kopf");
    // The second page goes on with the record after the 53rd, so none is lost or printed twice at
    // the break.
    EXPECT_EQ(model.Page(1).Texts().at(1), "N54");
    EXPECT_EQ(model.Page(2).Texts().constLast(), "3 von 3");

    // Three bands of 50 mm would fit on one page; it is neueseite on the row that gives each pupil
    // a page.
    const TReportTemplate brief = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral("<datenmenge name=\"S\">SELECT * FROM verko WHERE GruppeID = 10 ORDER BY Nachname"
                               "</datenmenge><stammdaten daten=\"S\"><zeile hoehe=\"50\" neueseite=\"true\"><text "
                               "x=\"0\" y=\"0\" breite=\"90\" hoehe=\"5\">Liebe Eltern von [S.Nachname],</text>"
                               "</zeile></stammdaten>")),
        "Brief.fr3");
    Engine().Prepare(brief, model);
    // The model still held the three pages of the list. Prepare replaces them: added pages would
    // make six, and the third page would not be Cem's letter.
    ASSERT_EQ(model.Count(), 3);
    EXPECT_EQ(model.Page(2).Texts(), QStringList{"Liebe Eltern von Cem,"});
}

// The width of a text as the engine measures it, at the model's resolution.
double TextBreite(const TPageText& text, double dpi) {
    // The image only carries the resolution. The text is measured in its own font, so a shrunken
    // text is measured at its shrunken size.
    QImage geraet(1, 1, QImage::Format_ARGB32);
    geraet.setDotsPerMeterX(qRound(dpi / 0.0254));
    geraet.setDotsPerMeterY(qRound(dpi / 0.0254));
    return QFontMetricsF(text.Font.ToQFont(), &geraet).horizontalAdvance(text.Text);
}

TEST_F(BerichtEngineTest, KeepsLinesInTheirCellsAndRepeatsTheGroupHeadOnEveryPage) {
    const QString lang = QStringLiteral("Mustermann-Oberhausen-Schmidt, Anna-Lena Charlotte");
    // Only the first record gets the long name of 50 characters; the others are N2 to N80 and fit
    // their cells. 80 rows of 5 mm need 400 mm, so the list must break within its one group.
    Exec(QStringLiteral("INSERT INTO verko (SchuelerID, GruppeID, Nachname) SELECT 100 + seq, 30, "
                        "IF(seq = 1, '%1', CONCAT('N', seq)) FROM seq_1_to_80")
             .arg(lang));
    const TReportTemplate liste = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral(
            "<datenmenge name=\"S\">SELECT * FROM verko WHERE GruppeID = 30 ORDER BY SchuelerID</datenmenge>"
            "<stammdaten daten=\"S\"><gruppe ausdruck=\"S.GruppeID\"><kopf hoehe=\"8\" wiederholen=\"true\"><text "
            "x=\"0\" y=\"0\" breite=\"80\" hoehe=\"6\">Gruppe [S.GruppeID]</text></kopf></gruppe>"
            "<zeile hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"30\" hoehe=\"5\">[S.Nachname]</text>"
            "<text x=\"31\" y=\"0\" breite=\"40\" hoehe=\"5\" schrumpfen=\"true\">[S.Nachname]</text>"
            "<rechteck x=\"0\" y=\"0\" breite=\"30\" hoehe=\"5\"/></zeile></stammdaten>")),
        "Karos.fr3");
    TPageModel model;
    Engine().Prepare(liste, model);
    ASSERT_GE(model.Count(), 2);
    // Exactly one head per page: a second one on the first page would be as wrong as a missing one
    // on the next.
    for (int i = 0; i < model.Count(); ++i)
        EXPECT_EQ(model.Page(i).Texts().count(QStringLiteral("Gruppe 30")), 1) << "the head on page " << i + 1;
    EXPECT_EQ(model.Page(1).Texts().constFirst(), "Gruppe 30") << "above the rows that go on";

    const auto texte = Items<TPageText>(model.Page(0));
    ASSERT_GE(texte.size(), 3u);
    // The first row (its name cut to the column's 30 characters): cut inside its 30 mm cell, and shrunk into its
    // 40 mm one, both inside their boxes.
    const TPageText& geschnitten = texte[1];
    // Position 0 is the group head, and each row then adds two texts, the plain cell and the
    // shrinking one. The first row therefore has 1 and 2, the second 3 and 4.
    const TPageText& geschrumpft = texte[2];
    EXPECT_TRUE(geschnitten.Text.endsWith(QStringLiteral("…"))) << geschnitten.Text.toStdString();
    // Without the ellipsis the rest must be the beginning of the name, so letters are taken from
    // the end and nowhere else.
    EXPECT_TRUE(lang.startsWith(geschnitten.Text.chopped(1)));
    EXPECT_LE(TextBreite(geschnitten, model.Dpi()), geschnitten.Box.width());
    // Cutting changes the text and leaves the box alone. It starts 10 mm from the left and 18 mm
    // from the top, the margin plus the 8 mm group head, and measures 30 by 5 mm.
    EXPECT_EQ(geschnitten.Box,
              QRectF(10 / 25.4 * 600, 10 / 25.4 * 600 + 8 / 25.4 * 600, 30 / 25.4 * 600, 5 / 25.4 * 600))
        << "the cell of the template";
    // The size lies between the 10 points of an unshrunken text and a lower bound of 6; the tiny
    // allowance absorbs the rounding of floating-point numbers.
    EXPECT_LT(geschrumpft.Font.PointSize, 10);
    EXPECT_GE(geschrumpft.Font.PointSize, 6 - 1e-9);
    EXPECT_LE(TextBreite(geschrumpft, model.Dpi()), geschrumpft.Box.width());
    EXPECT_EQ(texte[4].Text, QStringLiteral("N2")) << "short names stay whole";
    // This is the shrinking cell of the second row: a text that fits keeps its full size even
    // where shrinking is allowed.
    EXPECT_EQ(texte[4].Font.PointSize, 10);
}

// Texts around the width of their cell, of wide and narrow letters, kerned pairs and ligatures: each stays whole
// exactly when it fits as measured, else it is cut with "…"; either way it lies inside its box.
TEST_F(BerichtEngineTest, SingleLineTextsNearTheirCellsWidthFitOrAreCut) {
    QStringList namen;
    // Lengths grow in steps of three repeats until the column is full. "To.Ty," with its six
    // characters gives 24, 42 and 60, so short, nearly fitting and far too long names all occur.
    for (const QString& teil :
         {QStringLiteral("W"), QStringLiteral("i"), QStringLiteral("Mü"), QStringLiteral("ab "), QStringLiteral("AV"),
          QStringLiteral("To.Ty,"), QStringLiteral("ffi"), QStringLiteral("fl ff")})
        for (int n = 4; teil.size() * n <= 60; n += 3) // the column holds 60 characters
            namen << teil.repeated(n);
    QStringList zeilen;
    // The Id follows the index in the list and the template sorts by Id, so the n-th printed text
    // belongs to the n-th name.
    for (int i = 0; i < namen.size(); ++i)
        zeilen << QStringLiteral("(%1, 31, '%2')").arg(200 + i).arg(namen[i]);
    Exec(QStringLiteral("INSERT INTO verko (SchuelerID, GruppeID, Nachname) VALUES ") + zeilen.join(QLatin1Char(',')));
    const TReportTemplate liste = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral(
            "<datenmenge name=\"S\">SELECT * FROM verko WHERE GruppeID = 31 ORDER BY SchuelerID</datenmenge>"
            "<stammdaten daten=\"S\"><zeile hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"30\" hoehe=\"5\">"
            "[S.Nachname]</text></zeile></stammdaten>")),
        "Breiten.fr3");
    TPageModel model;
    Engine().Prepare(liste, model);
    std::vector<TPageText> texte;
    for (int i = 0; i < model.Count(); ++i)
        for (const TPageText& text : Items<TPageText>(model.Page(i)))
            texte.push_back(text);
    // The loop below pairs texts and names by index; a row missing or doubled would shift all
    // later pairs.
    ASSERT_EQ(texte.size(), std::size_t(namen.size()));
    int ganz = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const QString& name = namen[int(i)];
        // A copy with the engine's font and box but the whole name. Measuring it tells whether the
        // name would have fitted, independently of what the engine decided.
        TPageText vorher = texte[i];
        vorher.Text = name;
        const bool passt = TextBreite(vorher, model.Dpi()) <= texte[i].Box.width();
        // Demands the whole name where it fits. Where it does not, this compares the text with
        // itself, and the else branch below makes the check.
        EXPECT_EQ(texte[i].Text, passt ? name : texte[i].Text) << name.toStdString();
        if (passt)
            ++ganz;
        else
            EXPECT_TRUE(texte[i].Text.endsWith(QStringLiteral("…")) && name.startsWith(texte[i].Text.chopped(1)))
                << name.toStdString() << " -> " << texte[i].Text.toStdString();
        // Holds for whole and cut texts alike: the ellipsis counts towards the width too.
        EXPECT_LE(TextBreite(texte[i], model.Dpi()), texte[i].Box.width()) << name.toStdString();
    }
    // Both outcomes must occur, otherwise one of the two branches above was not run at all.
    EXPECT_GT(ganz, 0);
    EXPECT_LT(ganz, int(texte.size()));
}

// The remark is far taller than a page, so the band cannot simply move to the next one and has to
// be divided. The test collects the pieces and puts them together again.
TEST_F(BerichtEngineTest, SplitsAGrowingTextTallerThanAPageAboveTheFooter) {
    QStringList zeilen;
    // Numbered lines make a lost, doubled or swapped line visible in the comparison at the end.
    for (int i = 1; i <= 150; ++i)
        zeilen << QStringLiteral("Zeile %1").arg(i);
    TSqlQuery q(FConnection);
    q.SetSQL(QStringLiteral("UPDATE verko SET Bemerkung = :Text WHERE SchuelerID = 2"));
    q.SetParamAsString(QStringLiteral("Text"), zeilen.join(QLatin1Char('\n')));
    q.ExecSQL();
    const TReportTemplate brief = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral(
            "<datenmenge name=\"S\">SELECT * FROM verko WHERE SchuelerID = 2</datenmenge>"
            "<stammdaten daten=\"S\"><zeile hoehe=\"20\" wachsen=\"true\"><text x=\"0\" y=\"0\" breite=\"90\" "
            "hoehe=\"5\">An [S.Nachname]</text><text x=\"0\" y=\"10\" breite=\"150\" hoehe=\"5\" umbruch=\"true\" "
            "wachsen=\"true\">[S.Bemerkung]</text></zeile></stammdaten>"
            "<seitenfuss hoehe=\"10\"><text x=\"0\" y=\"0\" breite=\"90\" hoehe=\"5\">Seite [Page]</text>"
            "</seitenfuss>")),
        "Brief.fr3");
    TPageModel model;
    Engine().Prepare(brief, model);
    ASSERT_GE(model.Count(), 2);
    // Upper edge of the footer in model units: the page height less the 10 mm margin and the 10 mm
    // footer band, 277 mm from the top.
    const double fussOben = model.PageSize().height() - (10 + 10) / 25.4 * 600;
    QStringList gelesen;
    for (int i = 0; i < model.Count(); ++i) {
        const auto texte = Items<TPageText>(model.Page(i));
        ASSERT_FALSE(texte.empty());
        // The footer is the last text of its page even where the band above it goes on.
        EXPECT_EQ(texte.back().Text, QStringLiteral("Seite %1").arg(i + 1));
        // Leaves out the last text, the footer, which lies below the limit by design. The
        // assertion above makes sure there is one.
        for (std::size_t t = 0; t + 1 < texte.size(); ++t) {
            EXPECT_LE(texte[t].Box.bottom(), fussOben + 0.5)
                << "page " << i + 1 << ": " << texte[t].Text.left(20).toStdString();
            // One piece may hold many lines, so it is split at the line breaks; the fixed text "An
            // Berg" is passed over by its beginning.
            if (texte[t].Text.startsWith(QStringLiteral("Zeile")))
                gelesen << texte[t].Text.split(QLatin1Char('\n'));
        }
    }
    EXPECT_EQ(gelesen, zeilen) << "every line once, in order";
    EXPECT_EQ(model.Page(0).Texts().constFirst(), QStringLiteral("An Berg"));
    // Only the growing text continues on the next page; the fixed text of the band is not printed
    // again.
    EXPECT_EQ(model.Page(1).Texts().count(QStringLiteral("An Berg")), 0) << "the rest of the band stands once";
}

// Uses an engine of its own instead of Engine(), because that one sets a logo and a filter text by
// hand and would hide where they come from otherwise.
TEST_F(BerichtEngineTest, TheLogoComesFromTheSchoolAndTheStateFromTheProgram) {
    TSqlQuery schule(FConnection);
    // Red occurs nowhere else in these tests, so a red pixel proves that the picture was read from
    // the school's record.
    schule.SetSQL(QStringLiteral("UPDATE schule SET Logo = :Logo"));
    schule.SetParamAsBlob(QStringLiteral("Logo"), Png(Qt::red));
    schule.ExecSQL();
    Exec(QStringLiteral("DELETE FROM konfig"));
    // Must outlive the engine, whose sorting function below holds a reference to it.
    tConfig config(SqlParamsFor(FDb), nullptr, 7);
    TReportDatenModulScope modul;
    ReportDatenModul().SetFilterString(QStringLiteral("erster Filter"));
    // The second function, the filter text, is left empty. The first page then shows what was set
    // in the report data module, while the sorting comes from the configuration.
    TReportEngine engine(FConnection,
                         TFunctions({[] { return QStringLiteral("1"); },
                                     {},
                                     [&config] { return TReportDatenModul::AktuelleSortierung(config); }}));
    // Two pictures at the same place whose names differ only in letter case.
    const TReportTemplate vorlage = TReportTemplate::LoadFromBytes(
        Vorlage(QStringLiteral("<titel hoehe=\"20\"><text x=\"0\" y=\"0\" breite=\"90\" hoehe=\"5\">"
                               "[AktuellerFilter]/[AktuelleSortierung]</text><bild name=\"verko_schullogo\" x=\"0\" "
                               "y=\"5\" breite=\"9\" hoehe=\"9\"/><bild name=\"Verko_SchulLogo\" x=\"0\" y=\"5\" "
                               "breite=\"9\" hoehe=\"9\"/></titel>")),
        "Logo.fr3");
    TPageModel model;
    engine.Prepare(vorlage, model);
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Page(0).Texts(), QStringList{"erster Filter/abc"});
    // Only the name in its own letter case gets the logo.
    const auto bilder = Items<TPagePicture>(model.Page(0));
    ASSERT_EQ(bilder.size(), 1u);
    EXPECT_EQ(bilder[0].Decode().pixelColor(0, 0), QColor(Qt::red));

    // The same engine and template print the new text, so the filter is asked for at each Prepare
    // and not kept from the first one.
    ReportDatenModul().SetFilterString(QStringLiteral("zweiter Filter"));
    engine.Prepare(vorlage, model);
    EXPECT_EQ(model.Page(0).Texts(), QStringList{"zweiter Filter/abc"});
}

// Covers the way from a file on disk to the preview and the export. Here the engine gets the
// module instead of a connection, so FConnection and its temporary tables play no part and the
// template reads the table schule.
TEST_F(BerichtEngineTest, AFileOfTheReportFolderPreparesOnTheModulesConnectionWithItsPictureBesideIt) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // Lies in the same folder as the template, which names it without a path.
    QImage::fromData(Png(Qt::yellow)).save(ordner.filePath(QStringLiteral("kopf.png")));
    QFile datei(ordner.filePath(QStringLiteral("Schulen.fr3")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(Vorlage(QStringLiteral(
        "<datenmenge name=\"Schule\">SELECT Id FROM schule ORDER BY Id</datenmenge><titel hoehe=\"10\"><bild "
        "x=\"0\" y=\"0\" breite=\"10\" hoehe=\"5\" datei=\"kopf.png\"/></titel><stammdaten daten=\"Schule\">"
        "<zeile hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"50\" hoehe=\"5\">Schule [Schule.Id]</text></zeile>"
        "</stammdaten>")));
    // Closing writes out what is still buffered, before the template is loaded by its name.
    datei.close();

    TReportDatenModul modul([this] { return SqlParamsFor(FDb); });
    // The module has not opened its connection yet. Preparing the template does that, as the check
    // after Prepare shows.
    ASSERT_FALSE(modul.MyConnection().Connected());
    TPageModel model;
    TReportEngine engine(modul);
    engine.Prepare(TReportTemplate::LoadFromFile(datei.fileName(), false), model);
    EXPECT_TRUE(modul.MyConnection().Connected());
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Page(0).Texts().constFirst(), "Schule 1");
    const auto bilder = Items<TPagePicture>(model.Page(0));
    ASSERT_EQ(bilder.size(), 1u);
    EXPECT_EQ(bilder[0].Decode().pixelColor(0, 0), QColor(Qt::yellow));

    // Shown in the standard preview: the caption names the template while the module holds its name, which is
    // cleared afterwards; the pages export as CSV.
    QStringList gezeigt;
    // The callback is the place where the preview can be looked at, so it stores the caption, the
    // module's name for the template and the first text for the checks afterwards.
    ZeigeVorlage(datei.fileName(), engine, &modul, nullptr, nullptr, nullptr, [&](TReportPreviewForm& form) {
        gezeigt << form.windowTitle() << modul.PreviewFilename() << form.Seiten().Page(0).Texts().value(0);
        VerkofrxCSVExport().Export(form.Seiten(), ordner.filePath(QStringLiteral("schulen.csv")));
    });
    EXPECT_EQ(gezeigt, (QStringList{QStringLiteral("Vorschau [Schulen]"), QStringLiteral("Schulen"),
                                    QStringLiteral("Schule 1")}));
    // The name is held just for the time of the preview; inside the callback it was still
    // "Schulen".
    EXPECT_EQ(modul.PreviewFilename(), QString());
    QFile csv(ordner.filePath(QStringLiteral("schulen.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Each field is put in quotes and the record ends with CR and LF. The search covers a part of
    // the file, as the check is about this one record.
    EXPECT_TRUE(csv.readAll().contains("\"Schule 1\"\r\n"));

    // A template that is gone prepares one empty page.
    engine.Prepare(TReportTemplate::LoadFromFile(ordner.filePath(QStringLiteral("Weg.fr3")), false), model);
    ASSERT_EQ(model.Count(), 1);
    EXPECT_TRUE(model.Page(0).Items().empty());
}

// Each template fails for another reason: a missing table, an unknown field, an unknown function,
// a parameter without a field in the master dataset, and a picture path that leaves the template's
// folder.
TEST_F(BerichtEngineTest, RefusesDatasetsAndExpressionsThatFailWithTheTemplateNamed) {
    // The server's refusal reads as the German sentence; its own text, naming the table, goes to the log only.
    const struct {
        const char* rumpf;
        const char* grund;
        // The rows that give only two values keep this empty text, and the log is then not checked
        // for them.
        const char* protokoll = ""; // what the log holds besides
    } faelle[] = {
        {"<datenmenge name=\"S\">SELECT * FROM gibtsnicht</datenmenge>",
         "Die Daten wurden nicht gelesen: der Datenbankserver hat die Anweisung abgelehnt (Fehlernummer 1146).",
         ".gibtsnicht' doesn't exist"},
        {"<datenmenge name=\"S\">SELECT * FROM verko</datenmenge><stammdaten daten=\"S\"><zeile hoehe=\"5\"><text "
         "x=\"0\" y=\"0\" breite=\"5\" hoehe=\"5\">[S.Fehlt]</text></zeile></stammdaten>",
         "Das Feld \"S.Fehlt\" ist unbekannt."},
        {"<titel hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"5\" hoehe=\"5\">[Unbekannt(1)]</text></titel>",
         "die Funktion oder der Name \"Unbekannt\" ist unbekannt"},
        {"<datenmenge name=\"S\">SELECT * FROM verko</datenmenge><datenmenge name=\"E\" master=\"S\">SELECT * FROM "
         "verantw WHERE SchuelerID = :Kein</datenmenge><stammdaten daten=\"S\"><zeile hoehe=\"5\"/><detaildaten "
         "daten=\"E\"><zeile hoehe=\"5\"/></detaildaten></stammdaten>",
         "Der Parameter \":Kein\" der Datenmenge \"E\" ist kein Feld ihrer Stammdatenmenge."},
        {"<titel hoehe=\"5\"><bild x=\"0\" y=\"0\" breite=\"5\" hoehe=\"5\" datei=\"../geheim.png\"/></titel>",
         "Die Bilddatei \"../geheim.png\" liegt nicht neben der Vorlage."},
    };
    for (const auto& fall : faelle) {
        TPageModel model;
        // Set up before the template is read, so that it covers both loading and preparing.
        CapturedLog log;
        try {
            // Both steps stand in one try block, as a template may be refused while it is read or
            // only once its data are fetched. The message names the file without its folder.
            const TReportTemplate vorlage =
                TReportTemplate::LoadFromBytes(Vorlage(QString::fromUtf8(fall.rumpf)), "/tmp/v/Fehler.fr3");
            Engine().Prepare(vorlage, model);
            ADD_FAILURE() << fall.rumpf;
        } catch (const EReportTemplateError& e) {
            EXPECT_TRUE(e.Message().startsWith(
                QStringLiteral("Die Berichtsvorlage \"Fehler.fr3\" kann nicht verwendet werden: ")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(fall.grund))) << e.Message().toStdString();
            // The SQL of the template must not show up in a message meant for the user.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("SELECT"))) << e.Message().toStdString();
        }
        // An empty C string begins with its terminating zero, which counts as false here.
        if (*fall.protokoll) {
            EXPECT_TRUE(log.Text().contains(QString::fromUtf8(fall.protokoll))) << log.Text().toStdString();
        }
        // A refused template leaves no page behind, not even when the failure came after its data
        // had been read, as with S.Fehlt.
        EXPECT_EQ(model.Count(), 0);
    }
    // The table is as it was.
    TSqlQuery q(FConnection);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM verko"));
    q.Open();
    EXPECT_EQ(q.FieldAsInteger(QStringLiteral("n")), 5);
}

} // namespace
