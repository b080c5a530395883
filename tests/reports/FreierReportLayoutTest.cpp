// The list report's layout: geometry and rounding, the page head, the breaks at 85 % and at a change of group,
// the column widths over all pages, the abbreviated names, the filter line and the display texts. Fixed text
// widths (TFesteTextMessung) make every position a number the test can state.
#include "FreierReportTestSupport.h"

#include "model/Filter.h"
#include "reports/FreierReport.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

using namespace verko::test;

namespace {

// The texts a page writes in column c of its rows (row texts are left-aligned in the text size).
QStringList Spalte(const tSeite& seite, int x) {
    // The size and alignment tests keep out the column's heading and the right-aligned page
    // number, so the result holds row texts alone, from top to bottom. A cell with no value still
    // comes back as an empty string.
    QStringList texte;
    for (int i = 0; i < seite.pl().Count(); ++i)
        if (const auto* text = dynamic_cast<const tPaintText*>(&seite.pl().Item(i)))
            if (text->fFontSize == 10 && text->fAlign == tAlign::Links && text->fx == x)
                texte << text->fText;
    return texte;
}

// Fixed, so that the head's date text does not depend on the day the tests run; the pages print it
// as 16.12.2026.
const QDate kDatum(2026, 12, 16);

// Fills the three fields behind the first three texts of a page. It has to run before Execute,
// which writes the head; where a test leaves it out, the school and the year are printed as empty
// texts.
void Kopfdaten(tFreierReport& report) {
    report.fSchule = QStringLiteral("Schule am See");
    report.fJahrgang = QStringLiteral("17/18, 18/19");
    report.Datum = kDatum;
}

} // namespace

// The ties are the point here: 0.5 goes to 0 and 1.5 to 2, while 2.5 goes back to 2. The values
// 236.22 and 37.795 are one centimetre at 600 and 96 dpi, so the layout tests below build on the
// results 236 and 38.
TEST(FreierReportLayoutTest, RndRoundsHalfToEven) {
    const struct {
        double v;
        int expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {236.22, 236}, {118.0, 118}, {37.795, 38}};
    for (const auto& c : cases)
        EXPECT_EQ(rnd(c.v), c.expected) << c.v;
}

TEST(FreierReportLayoutTest, EmptyQueryGivesOnePageWithHeadRuleTotalAndPageNumber) {
    // The field names are given although there are no rows: the report needs GruppeID in the query
    // even when nothing is to be printed.
    TTestReportDaten daten(SchuelerFelder(), {});
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Klassenliste"), false, {QStringLiteral("Nachname"), QStringLiteral("Rufname")},
                         daten, nullptr, &drucker);
    Kopfdaten(report);
    report.Execute();

    ASSERT_EQ(report.Seiten().Count(), 1);
    const tSeite& seite = report.Seiten().GetSeite(0);
    // The order is the order of writing: school, date, year, title, one heading per column, the
    // rows (none here), the total, the page number. Other tests rely on it when they take a text
    // by its index.
    EXPECT_EQ(Texte(seite), (QStringList{"Schule am See", "16.12.2026", "17/18, 18/19", "Klassenliste", "Nachname",
                                         "Rufname", "Summe: 0", "Seite: 1/1"}));
    // The rule under the head and the closing rule, both just above line 5 (0.1 cm = 24 px at 600 dpi).
    const tWinRecord& rec = report.Seiten().fRec();
    // 600 / 2.54 = 236.22 is rounded to 236, and a line is half of that, 118 px.
    EXPECT_EQ(rec.cm, 236);
    EXPECT_EQ(rec.ZeilenAbstand, 118);
    // Without rows the closing rule falls on the rule under the head, so both are expected at the
    // same height, 590 - 24 = 566. The count makes sure that two were drawn and not one.
    int linien = 0;
    for (int i = 0; i < seite.pl().Count(); ++i)
        if (const auto* linie = dynamic_cast<const tPaintLine*>(&seite.pl().Item(i))) {
            ++linien;
            EXPECT_EQ(linie->fy, 5 * 118 - 24);
        }
    EXPECT_EQ(linien, 2);
    // Opened by the report, so closed by it.
    EXPECT_EQ(daten.OpenCount, 1);
    EXPECT_FALSE(daten.Active());
}

TEST(FreierReportLayoutTest, PagesBreakAtEightyFivePercentAndAtAChangeOfGroup) {
    // A4 portrait at 600 dpi: 85 % of 7016 px is 5963, so lines 5 to 50 (118 px each) hold 46 rows; landscape
    // (4961 px high, 85 %: 4216) holds lines 5 to 35, 31 rows.
    const struct {
        const char* name;
        // Rows per group, in order: {2, 3, 1} means three groups with six rows in all.
        std::vector<int> gruppen;
        bool gruppenWechsel;
        QPageLayout::Orientation orientation;
        // With {50, 2} and the flag set, the first group fills a page with 46 rows and leaves 4
        // for the next. The change of group then ends that page early, which gives 46, 4 and 2.
        std::vector<int> zeilen; // rows per page
    } cases[] = {
        {"46 rows fill one page", {46}, false, QPageLayout::Portrait, {46}},
        {"the 47th row starts page 2", {47}, false, QPageLayout::Portrait, {46, 1}},
        {"a page per group", {2, 3, 1}, true, QPageLayout::Portrait, {2, 3, 1}},
        {"groups run on without the flag", {2, 3, 1}, false, QPageLayout::Portrait, {6}},
        {"85 % also within a group", {50, 2}, true, QPageLayout::Portrait, {46, 4, 2}},
        {"landscape holds fewer rows", {47}, false, QPageLayout::Landscape, {31, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestReportDaten daten(SchuelerFelder(), Schueler(c.gruppen));
        TTestDrucker drucker;
        // Must come before Execute, which takes the page size from the printer when it lays out
        // the rows.
        drucker.SetOrientation(c.orientation);
        tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
        report.fGruppenWechsel = c.gruppenWechsel;
        report.Execute();

        const int count = report.Seiten().Count();
        ASSERT_EQ(count, int(c.zeilen.size()));
        // Number of the first row expected on the page. The names count on across groups, so with
        // pages of 2, 3 and 1 rows the pages start at Name001, Name003 and Name006, and a row lost
        // or printed twice at a break shows up at once.
        int erste = 1;
        for (int p = 0; p < count; ++p) {
            const tSeite& seite = report.Seiten().GetSeite(p);
            const QStringList namen = Spalte(seite, 0);
            // An ASSERT, because first() in the next check must not be called on an empty list.
            ASSERT_EQ(namen.size(), c.zeilen[std::size_t(p)]) << "page " << p + 1;
            EXPECT_EQ(namen.first(), QStringLiteral("Name%1").arg(erste, 3, 10, QLatin1Char('0')));
            erste += int(namen.size());
            const QStringList texte = Texte(seite);
            // The number is the last text of a page and contains the count of all pages, which is
            // known only when the last row has been laid out.
            EXPECT_EQ(texte.last(), QStringLiteral("Seite: %1/%2").arg(p + 1).arg(count));
            // After the loop's last step erste - 1 is the number of all rows. On earlier pages it
            // is the running count, and that must not be printed as a total: the groups 2, 3 and 1
            // give "Summe: 6" on page 3, but no "Summe: 2" on page 1.
            EXPECT_EQ(texte.contains(QStringLiteral("Summe: %1").arg(erste - 1)), p == count - 1);
            // Every page has its head.
            EXPECT_EQ(texte.at(3), QStringLiteral("Liste"));
        }
    }
}

TEST(FreierReportLayoutTest, PageNumberStandsBelowTheLastRowOfItsPage) {
    TTestReportDaten daten(SchuelerFelder(), Schueler({2, 1}));
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
    report.fGruppenWechsel = true;
    report.Execute();
    ASSERT_EQ(report.Seiten().Count(), 2);
    // Page 1: rows on lines 5 and 6, the number on line 7; page 2: a row on line 5, the total on 6, the number too.
    EXPECT_EQ(report.Seiten().GetSeite(0).fSeitenZahlZeile, 7 * 118);
    EXPECT_EQ(report.Seiten().GetSeite(1).fSeitenZahlZeile, 6 * 118);
    // The page number is the last item of its page. The cast to a reference throws std::bad_cast
    // if a rule or another kind of item stands there, so the test fails instead of reading a wrong
    // object.
    const auto& letzte = dynamic_cast<const tPaintText&>(
        report.Seiten().GetSeite(1).pl().Item(report.Seiten().GetSeite(1).pl().Count() - 1));
    // One pixel below the top of its line: 6 * 118 + 1 = 709.
    EXPECT_EQ(letzte.fy, 6 * 118 + 1);
    EXPECT_EQ(letzte.fAlign, tAlign::Rechts);
    EXPECT_EQ(letzte.fFontSize, 8);
    EXPECT_TRUE(letzte.fFontStyle.Bold);
}

// Column widths are shared by all pages, so they can be fixed only after the last row has been
// measured. A value on the last page has to move the columns of the first one as well.
TEST(FreierReportLayoutTest, AWideValueWidensItsColumnOnEveryPage) {
    std::vector<QVariantList> rows = Schueler({95});
    // Index 1 is Nachname, after GruppeID. The 95 rows fill 46 + 46 + 3 lines, so the last row is
    // on page 3.
    rows.back()[1] = QStringLiteral("Ausgesprochen-Langername"); // only on page 3
    TTestReportDaten daten(SchuelerFelder(), rows);
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), false, SchuelerFelder(), daten, nullptr, &drucker);
    report.Execute();
    ASSERT_EQ(report.Seiten().Count(), 3);

    // GruppeID is headed "GrID" (4 bold characters: 48 px, wider than its values); Nachname is as wide as the
    // long value (24 characters: 240 px); gaps of 118 px.
    EXPECT_EQ(report.Seiten().fRec().fColWidth, (std::vector<int>{48, 240, 84}));
    for (int p = 0; p < 3; ++p) {
        const tSeite& seite = report.Seiten().GetSeite(p);
        // A column starts after the widths and gaps of the columns before it, here at 524 px. The
        // next check looks for row texts at that very position, so the rows must follow the widths
        // and not just the stored numbers.
        EXPECT_EQ(seite.ColX(2), 48 + 118 + 240 + 118) << "page " << p + 1;
        EXPECT_FALSE(Spalte(seite, 524).isEmpty()) << "page " << p + 1;
    }
    EXPECT_EQ(Spalte(report.Seiten().GetSeite(0), 524).first(), QStringLiteral("R1"));
}

// An unknown column is not an error: it keeps its place and its heading, so the columns after it
// do not move up.
TEST(FreierReportLayoutTest, AColumnTheQueryLacksPrintsEmptyCellsHeadedByItsName) {
    TTestReportDaten daten(SchuelerFelder(), Schueler({2}));
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Fehlt"), QStringLiteral("Nachname")}, daten,
                         nullptr, &drucker);
    report.Execute();
    // Five bold characters at 12 px each; the empty cells add nothing to the width.
    EXPECT_EQ(report.Seiten().fRec().fColWidth.front(), 60); // "Fehlt" in bold
    EXPECT_EQ(Spalte(report.Seiten().GetSeite(0), 0), (QStringList{"", ""}));
}

// GruppeID is needed even though it is not among the printed columns and no page break by group is
// asked for. The query must also be closed when Execute ends with an exception.
TEST(FreierReportLayoutTest, AQueryWithoutGruppeIdRaisesTheDataLayersError) {
    TTestReportDaten daten({QStringLiteral("Nachname")}, {{QStringLiteral("Meier")}});
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
    EXPECT_THROW(report.Execute(), Exception);
    EXPECT_FALSE(daten.Active());
}

// Only the beginning of a name is replaced and the rest is kept as it is. A prefix that is merely
// similar does not count: LehrmittelTitel becomes LmTitel, while LernmittelAusleihe stays whole.
TEST(FreierReportLayoutTest, ColumnNamesAreAbbreviatedByTheirPrefix) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"SchuelerNachname", "ShNachname"},
        {"JahrgangsdatenStatus", "JgdStatus"},
        {"EigenschaftKonfession", "EgKonfession"},
        {"GruppeBezeichnung", "GrBezeichnung"},
        {"LehrerName", "LeName"},
        {"LehrmittelTitel", "LmTitel"},
        {"Verantw1Nachname", "V1Nachname"},
        {"Verantw2Ort", "V2Ort"},
        {"schuelerRufname", "ShRufname"}, // the prefix in any case
        {"LernmittelAusleihe", "LernmittelAusleihe"},
        {"Nachname", "Nachname"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tFreierReport::AbgekuerzterSpaltenname(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected))
            << c.name;
}

// Each clause is written as field, "is", comparison word and content, with single spaces between
// them. Content that is empty still gets its space, hence the two spaces in "ohne  und" and the
// space at the end of "nicht leer ".
TEST(FreierReportLayoutTest, FilterLineNamesEveryClauseWithAFieldJoinedByTheConjunction) {
    struct TKlausel {
        const char* feld;
        TOperation op;
        const char* inhalt;
    };
    const struct {
        const char* name;
        bool und;
        // Clauses in the order of the filter. One with an empty field is passed over together with
        // its conjunction: in the second case three clauses give two parts and a single "oder".
        std::vector<TKlausel> klauseln;
        QString expected;
    } cases[] = {
        {"and",
         true,
         {{"Nachname", opBeginntMit, "Me"}, {"GruppeBezeichnung", opGleich, "5a"}},
         QString::fromUtf8("Filter: Nachname is beginnt mit Me und GruppeBezeichnung is gleich 5a")},
        {"or, skipping a clause without field",
         false,
         {{"Ort", opUngleich, "Dallmoor"}, {"", opGleich, "x"}, {"Geburtsdatum", opGroesserGleich, "01.01.2010"}},
         QString::fromUtf8("Filter: Ort is ungleich Dallmoor oder Geburtsdatum is größer gleich 01.01.2010")},
        {"all comparison words",
         true,
         {{"A", opOhne, ""}, {"B", opEnthaelt, "x"}, {"C", opLeer, ""}, {"D", opNichtLeer, ""}},
         QString::fromUtf8("Filter: A is ohne  und B is enthält x und C is ist leer  und D is nicht leer ")},
        {"no field at all", true, {{"", opGleich, "x"}}, QString()},
    };
    for (const auto& c : cases) {
        TFilter filter;
        filter.SetUnd(c.und);
        for (std::size_t i = 0; i < c.klauseln.size(); ++i) {
            // Has to be a reference: the setters below must change the clause inside the filter,
            // not a copy of it.
            TFilterKlausel& k = filter.GetFilterKlausel(int(i));
            k.SetFeldname(QString::fromUtf8(c.klauseln[i].feld));
            k.SetVergleich(c.klauseln[i].op);
            k.SetInhalt(QString::fromUtf8(c.klauseln[i].inhalt));
        }
        EXPECT_EQ(tFreierReport::FilterZeile(&filter), c.expected) << c.name;
    }
    // No filter at all gives the same result as a filter without a field. QString treats null and
    // empty as equal, so the check accepts either.
    EXPECT_EQ(tFreierReport::FilterZeile(nullptr), QString());
}

TEST(FreierReportLayoutTest, FilterLineStandsInTheHeadOnlyWhenAClauseNamesAField) {
    TFilter filter;
    TTestReportDaten daten(SchuelerFelder(), Schueler({1}));
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), false, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
    // The report is given a pointer, so the filter must live as long as the report; it is
    // therefore declared first. This also lets the test change the filter later and have the
    // change seen by Reload.
    report.fFilter = &filter;
    report.Execute();
    // Index 4 follows school, date, year and title. It is the first heading, or the filter line if
    // there is one.
    EXPECT_EQ(Texte(report.Seiten().GetSeite(0)).at(4), QStringLiteral("Nachname")); // no filter line

    filter.GetFilterKlausel(0).SetFeldname(QStringLiteral("Nachname"));
    filter.GetFilterKlausel(0).SetVergleich(opGleich);
    filter.GetFilterKlausel(0).SetInhalt(QStringLiteral("Name001"));
    // The changed filter reaches the pages only through a new layout. The page is fetched after
    // this call, not before, since the layout writes the pages again.
    report.Reload();
    const tSeite& seite = report.Seiten().GetSeite(0);
    EXPECT_EQ(Texte(seite).at(4), QStringLiteral("Filter: Nachname is gleich Name001"));
    const auto& zeile = dynamic_cast<const tPaintText&>(seite.pl().Item(4));
    EXPECT_EQ(zeile.fFontSize, 9);
    EXPECT_EQ(zeile.fy, 4 * 118);
    // The headers move one line down, the first row to line 6.
    EXPECT_EQ(dynamic_cast<const tPaintText&>(seite.pl().Item(5)).fy, 5 * 118);
}

// An identifier column shows the text of its partner column, provided the catalogue knows the
// identifier; otherwise it is empty. The partner column shows its own text in either case:
// identifier 99 with the text "Alt" gives "" and "Alt".
TEST(FreierReportLayoutTest, DisplayTextsMapCatalogueIdentifiersAndCourseLevels) {
    const QStringList felder = {"GruppeID",
                                "SchuelerAbschlussId",
                                "SchuelerAbschlussBezeichnung",
                                "SchuelerElternWunschId",
                                "SchuelerElternWunsch",
                                "SchuelerElternEntscheidungId",
                                "SchuelerElternEntscheidung",
                                "Niveau",
                                "Kursniveau",
                                "Geburtsdatum"};
    const struct {
        const char* name;
        QVariantList row;
        QStringList expected; // per column after GruppeID
    } cases[] = {
        {"catalogue entries",
         {1, 7, "Realschulabschluss", 20, "Oberschule Nord", 21, "Gymnasium Süd", 0, 3, QDate(2011, 4, 3)},
         {"Realschulabschluss", "Realschulabschluss", "Oberschule Nord", "Oberschule Nord", "Gymnasium Süd",
          "Gymnasium Süd", "gnd.", "E-Kurs", "03.04.2011"}},
        {"identifiers of no entry",
         {1, 99, "Alt", 7, "Alt", QVariant(), "Alt", 5, 4, QVariant()},
         {"", "Alt", "", "Alt", "", "Alt", "-", "Z-Kurs", ""}},
        {"levels one and two",
         {1, 7, "", 20, "", 21, "", 1, 2, QVariant()},
         {"", "", "", "", "", "", "erh.", "G-Kurs", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestReportDaten daten(felder, {c.row});
        TTestDrucker drucker;
        tFreierReport report(QStringLiteral("Liste"), false, felder, daten, nullptr, &drucker);
        // The two lookups stand for separate catalogues: 7 is known to the first only, so as
        // SchuelerElternWunschId it is printed empty. The identifiers arrive as text although the
        // row holds numbers.
        report.IstAbschlussArt = [](const QString& id) { return id == QStringLiteral("7"); };
        report.IstNachbarschule = [](const QString& id) { return id == QStringLiteral("20") || id == "21"; };
        // AnzeigeText reads the current row of the query. Execute, which would open it, is not
        // called here, so the test opens it itself.
        daten.Open();
        // Starts after GruppeID, for which no text is expected; that is why the expected texts are
        // one index behind the fields.
        for (int i = 1; i < felder.size(); ++i)
            EXPECT_EQ(report.AnzeigeText(felder[i]), c.expected[i - 1]) << felder[i].toStdString();
        EXPECT_EQ(report.AnzeigeText(QStringLiteral("Fehlt")), QString());
    }
}

namespace {

// A preview window of fixed client size at 96 dpi, measuring with fixed widths.
class TTestVorschau : public IFreierReportVorschau {
public:
    int ClientWidth() const override { return 800; }
    int ClientHeight() const override { return 900; }
    int ScreenDpi() const override { return 96; }
    const ITextMessung& Canvas() const override { return FMessung; }
    // Counts up here and down in EndUpdate, so 0 after Execute means that every begin had its end.
    void BeginnUpdate() override { ++Updates; }
    void EndUpdate() override { --Updates; }
    void SeitenGeaendert() override { ++Geaendert; }
    void ShowModal() override {}

    int Updates = 0;
    int Geaendert = 0;

private:
    TFesteTextMessung FMessung;
};

// Puts the test window in place of the real preview for reports created with true as second
// argument. The factory must be set before Execute, and the tests then reach the window through
// Vorschau.
class FreierReportVorschauTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFreierReportVorschauFactory([this](tFreierReport&, tSeiten&, QObject*) {
            auto vorschau = std::make_unique<TTestVorschau>();
            // The caller of the factory becomes the owner; this pointer only observes and may be
            // used only as long as the window exists.
            Vorschau = vorschau.get();
            return vorschau;
        });
    }
    // The factory captures this fixture, so it must not stay registered after the test: a later
    // report would call it with a fixture that is gone.
    void TearDown() override { SetFreierReportVorschauFactory({}); }

    TTestVorschau* Vorschau = nullptr;
};

} // namespace

TEST_F(FreierReportVorschauTest, FittingRescalesWhileTurningLaysOutAgain) {
    TTestReportDaten daten(SchuelerFelder(), Schueler({70}));
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), true, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
    report.Execute();
    EXPECT_EQ(Vorschau->Updates, 0); // the wait state ended

    // Fit the height: 900 - 7 px high, 900 * 4961 / 7016 wide; cm at 96 dpi is 38, a line 19 px.
    tWinRecord& rec = report.Seiten().fRec();
    EXPECT_EQ(rec.cm, 38);
    EXPECT_EQ(rec.ZeilenAbstand, 19);
    EXPECT_EQ(rec.SeitenHoehe, 893);
    EXPECT_EQ(rec.SeitenBreite, 636);
    EXPECT_DOUBLE_EQ(rec.Faktor, (636.0 / 96) / (4961.0 / 600));
    ASSERT_EQ(report.Seiten().Count(), 2);
    // The page is centred in the width, (800 - 636) / 2 = 82, and starts 2 px from the top. The
    // next page follows after a gap of 15 px, at 910.
    EXPECT_EQ(report.Seiten().GetSeite(0).pb, QRect(82, 2, 636, 893));
    EXPECT_EQ(report.Seiten().GetSeite(1).pb, QRect(82, 2 + 893 + 15, 636, 893));

    // Fit the width: only the scale changes.
    rec.PageFit = true;
    // Recalculates size and position from the record but does not distribute the rows again, so
    // the count of pages stays at 2. The width is 800 - 25 = 775, the height 1131.
    report.Seiten().UpdateEigenschaften();
    EXPECT_EQ(report.Seiten().Count(), 2);
    EXPECT_EQ(rec.SeitenBreite, 775);
    EXPECT_EQ(rec.SeitenHoehe, int(800 / (4961.0 / 7016)));
    EXPECT_EQ(report.Seiten().GetSeite(1).pb, QRect(2, 2 + rec.SeitenHoehe + 15, 775, rec.SeitenHoehe));

    // Landscape, still fitting the width (565 px high, 85 %: 480; a line 19 * 0.69 px): lines 5 to 36 hold 32 rows.
    drucker.SetOrientation(QPageLayout::Landscape);
    // Turning the paper changes how many rows fit, so this needs a new layout: 70 rows at 32 a
    // page give 32 + 32 + 6, three pages.
    report.Reload();
    EXPECT_EQ(report.Seiten().Count(), 3);
    EXPECT_EQ(rec.SeitenHoehe, int(800 / (7016.0 / 4961)));
    EXPECT_EQ(Spalte(report.Seiten().GetSeite(0), 0).size(), 32);
}

// Positions are scaled and then rounded with rnd, font sizes are cut off: with a factor of about
// 0.801 the 15 point size becomes 12 (from 12.02) and the 10 point size 8.
TEST_F(FreierReportVorschauTest, PaintingScalesPositionsAndTruncatesFontSizes) {
    TTestReportDaten daten(SchuelerFelder(), Schueler({1}));
    TTestDrucker drucker;
    tFreierReport report(QStringLiteral("Liste"), true, {QStringLiteral("Nachname")}, daten, nullptr, &drucker);
    Kopfdaten(report);
    report.Execute();
    const tWinRecord& rec = report.Seiten().fRec();
    const double f = rec.Faktor; // about 0.8
    const TPageModel model = report.Seiten().Paint();
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Dpi(), 96);
    const auto& items = model.Page(0).Items();
    // The white page with its frame first.
    const auto& blatt = std::get<TPageRect>(items.at(0));
    EXPECT_EQ(blatt.Fill, QColor(Qt::white));
    EXPECT_EQ(blatt.Rect, QRectF(0, 0, 635, 892));

    const auto& schule = std::get<TPageText>(items.at(1));
    EXPECT_EQ(schule.Text, QStringLiteral("Schule am See"));
    EXPECT_EQ(schule.Font.PointSize, int(15 * f));
    // The left and top margins are 2 cm each: 38 * 0.801 * 2 is about 60.9, so the text starts at
    // 61. The date is placed from the right edge by the same margin, at 636 - 61 = 575.
    EXPECT_EQ(schule.Box.topLeft(), QPointF(rnd(38 * f * 2), rnd(38 * f * 2)));
    const auto& datum = std::get<TPageText>(items.at(2));
    EXPECT_TRUE(datum.Alignment & Qt::AlignRight);
    EXPECT_EQ(datum.Box.left(), 636 - rnd(38 * 2 * f));
    const auto& kopf = std::get<TPageText>(items.at(5));
    EXPECT_EQ(kopf.Text, QStringLiteral("Nachname"));
    EXPECT_EQ(kopf.Font.PointSize, int(f * 10));
    EXPECT_TRUE(kopf.Font.Bold);
    EXPECT_EQ(kopf.Box.top(), rnd(38 * f * 2 + f * 4 * 19));
    const auto& regel = std::get<TPageLine>(items.at(6));
    EXPECT_EQ(regel.From, QPointF(rnd(38 * f * 2), rnd(38 * f * 2 + f * (5 * 19 - rnd(3.8)))));
    EXPECT_EQ(regel.To.x(), rec.RechterRand());
}

// The steps come in order: portrait if the columns fit, else landscape, and only if that is too
// narrow are texts shortened. Seven columns of 600 px with six gaps need 4908 px, too much for
// portrait within its margins; ten of 800 px need 9062, more than the whole landscape width of
// 7016.
TEST(FreierReportLayoutTest, ColumnsWiderThanThePageTurnItToLandscapeOrGetAShareOfIt) {
    const struct {
        const char* name;
        int spalten;
        int zeichen; // of every value
        bool quer;
        bool gekuerzt;
    } faelle[] = {
        {"fits", 3, 10, false, false},
        {"seven wide columns", 7, 60, true, false},
        {"too wide for landscape", 10, 80, true, true},
    };
    for (const auto& fall : faelle) {
        QStringList spalten;
        for (int c = 1; c <= fall.spalten; ++c)
            spalten << QStringLiteral("F%1").arg(c);
        std::vector<QVariantList> rows;
        for (int r = 0; r < 5; ++r) {
            // GruppeID comes first and is the same for all rows; it is in the query but not among
            // the printed columns.
            QVariantList row{qlonglong(1)};
            for (int c = 0; c < fall.spalten; ++c)
                row << QString(fall.zeichen - 1, u'x') + QString::number(c % 10);
            rows.push_back(row);
        }
        TTestReportDaten daten(QStringList{QStringLiteral("GruppeID")} + spalten, rows);
        TTestDrucker drucker;
        tFreierReport report(QStringLiteral("Liste"), false, spalten, daten, nullptr, &drucker);
        report.Execute();
        EXPECT_EQ(drucker.Orientation(), fall.quer ? QPageLayout::Landscape : QPageLayout::Portrait) << fall.name;
        const tWinRecord& rec = report.Seiten().fRec();
        // Positions on a page count from the left margin, so the limit is the page width less both
        // margins. It is read after Execute, which may have turned the printer.
        const int rechts = drucker.PageWidth() - 2 * rec.AbstandLinks * rec.cm;
        const tSeite& seite = report.Seiten().GetSeite(0);
        TFesteTextMessung messung;
        bool gekuerzt = false;
        for (int i = 0; i < seite.pl().Count(); ++i) {
            const auto* text = dynamic_cast<const tPaintText*>(&seite.pl().Item(i));
            // Leaves row texts and headings, the two kinds that are bound to a column; other texts
            // do not have to keep to the column widths.
            if (!text || text->fAlign != tAlign::Links || (text->fFontSize != 10 && text->fFontSize != rec.HeaderSize))
                continue;
            TPageFont font;
            // Headings are bold and so wider, 12 px a character instead of 10; measured as plain
            // text, one that is too long could pass.
            font.Bold = text->fFontSize == rec.HeaderSize;
            EXPECT_LE(text->fx + messung.TextWidth(font, text->fText), rechts)
                << fall.name << ": " << text->fText.toStdString();
            gekuerzt = gekuerzt || text->fText.endsWith(QStringLiteral("…"));
        }
        // The note on the page is tied to the turn, not to the shortening: the second case has the
        // note but no shortened text.
        EXPECT_EQ(gekuerzt, fall.gekuerzt) << fall.name;
        EXPECT_EQ(Texte(seite).contains(QStringLiteral("Die Spalten passen nicht auf eine Seite im Hochformat: die "
                                                       "Liste steht im Querformat.")),
                  fall.quer)
            << fall.name;
    }
}
