// The CSV export of the report view: the line format, both headers, the pupil-transport rules, the computed
// columns, both encodings, and on the test server the other program's column set for a small school (a pupil
// without birth date, a recommendation, groups with two, one and no class teachers).
#include "reports/ViewExport.h"
#include "ExportTestSupport.h"
#include "ReportsTestSupport.h"
#include "base/StringList.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "reports/ReportDatenModul.h"
#include "support/FileBytes.h"
#include "support/TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The clause comes back by reference, so the setters change the filter itself. The index names the
// slot to fill, here always with an equality test on a string field, and the other slots stay as
// they were.
void ViewExportKlausel(TFilter& filter, int index, const char* feld, const QString& inhalt) {
    TFilterKlausel& k = filter.GetFilterKlausel(index);
    k.SetFeldname(QString::fromUtf8(feld));
    k.SetVergleich(opGleich);
    k.SetFeldTyp(fftString);
    k.SetInhalt(inhalt);
}

// A value is put in quotes as a whole as soon as it holds a blank, the separator, a double quote
// or a control character. An apostrophe is no reason, so O'Brien stays bare. A lone empty value
// becomes two quotes, as the line would otherwise be empty. The result carries no line end;
// TCSVExportDatei adds it.
TEST(ViewExport, LineFormat) {
    const struct {
        const char* name;
        QStringList werte;
        const char* zeile;
    } cases[] = {
        {"plain values", {"5a", "Anna", "12345"}, "5a;Anna;12345"},
        {"a blank", {"Klasse 5a", "x"}, "\"Klasse 5a\";x"},
        {"the separator", {"a;b", "c"}, "\"a;b\";c"},
        {"a double quote, doubled", {"Haus \"Linde\"", "O'Brien"}, "\"Haus \"\"Linde\"\"\";O'Brien"},
        {"a control character",
         {QStringLiteral("a\tb"), QStringLiteral("Zeile1\r\nZeile2")},
         "\"a\tb\";\"Zeile1\r\nZeile2\""},
        {"empty values among others", {"", "x", ""}, ";x;"},
        {"one empty value", {""}, "\"\""},
        {"umlauts stay plain", {"Müller", "Groß"}, "Müller;Groß"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVExportZeile(c.werte), QString::fromUtf8(c.zeile)) << c.name;
}

// The fixed set of 43 names is the header unless the report is a free list or the transport file.
// Those two use FeldListe in its own order and append "Filter" when the given filter holds a
// clause.
TEST(ViewExport, BothHeaders) {
    TExportAuswahl serienbrief;
    EXPECT_EQ(ExportKopfzeile(serienbrief).join(','),
              "KLASSE,ABGANG_DAT,ABSCHLUSS,AUFN_DATUM,EMPFEHLUNG,EINSCH_GS,AUSL_FOERD,GEBOREN,GEB_ORT,GESCHLECHT,"
              "KONFESSION,KR_KASSE,LANDKREIS,NAME,NACH_SCHUL,HALTESTELLE,ORT,ORT2,ORTSTEIL,PLZ,PLZ2,SCH_BJAHR,STAAT,"
              "TELEFON,TELEFON2,VON_SCHULE,VORNAME,WIED_KLASS,SGL,SCHULJAHR,SEHR_GE_1,SEHR_GE_2,NAME_ERZB,FRAU_HERRN,"
              "TITEL_W,NAME_W,VORNAME_W,TITEL_M,NAME_M,VORNAME_M,KL_LEHRER,STRASSE,STRASSE2");
    // The photo export keeps the fixed set although FeldListe is filled, so a leftover field list
    // must not change its header.
    serienbrief.ReportArt = raFotoExport;
    serienbrief.FeldListe = {"SchuelerNachname"};
    EXPECT_EQ(ExportKopfzeile(serienbrief).size(), 43) << "only free lists and the transport file take the fields";

    TFilter filter;
    // This switch is not a clause: with it set and nothing else, the header below still has no
    // Filter column.
    filter.SetMitAbgaengern(true);
    TExportAuswahl liste;
    liste.ReportArt = raFreieListe;
    liste.FeldListe = {"SchuelerNachname", "GruppeBezeichnung"};
    // The selection holds a pointer to the local filter. The clause added further down therefore
    // shows in the next header without assigning the filter again.
    liste.Filter = &filter;
    EXPECT_EQ(ExportKopfzeile(liste), QStringList({"SchuelerNachname", "GruppeBezeichnung"}))
        << "no clause, no Filter column";
    // Slot 2 is filled while 0 and 1 stay untouched, so looking at the first slot alone would miss
    // this clause.
    ViewExportKlausel(filter, 2, "SchuelerOrtsname", QStringLiteral("Brelstad"));
    EXPECT_EQ(ExportKopfzeile(liste), QStringList({"SchuelerNachname", "GruppeBezeichnung", "Filter"}));
    liste.ReportArt = raWegmatrix;
    EXPECT_EQ(ExportKopfzeile(liste).last(), QStringLiteral("Filter"));

    const ExportTestZeile zeile{{"SchuelerNachname", "Alt"}, {"GruppeBezeichnung", "5a"}};
    liste.ReportArt = raFreieListe;
    // The filter's description is the last value, under the Filter header, so header and values
    // have the same length: two fields and one description give three columns.
    EXPECT_EQ(ExportWerte(zeile, liste), QStringList({"Alt", "5a", filter.Beschreibung()}));
    // Without this check an empty description would satisfy the comparison above and the column
    // could be blank unnoticed.
    EXPECT_FALSE(filter.Beschreibung().isEmpty());
}

// For the transport file the values are written in capitals, and an empty Ortsteil takes over the
// place when SchuelerOrtsname is also among the chosen fields.
TEST(ViewExport, PupilTransportCapitalsAndTheOrtsteilRule) {
    const ExportTestZeile zeile{
        {"SchuelerNachname", "Groß"},     {"SchuelerRufname", "Jörg"}, {"SchuelerStrasse", "Hauptstraße 1"},
        {"SchuelerOrtsname", "Brelstad"}, {"SchuelerOrtsteil", ""},    {"SchuelerPLZ", "12345"},
        {"GruppeBezeichnung", "5a"}};
    TExportAuswahl auswahl;
    auswahl.ReportArt = raWegmatrix;
    // The empty name at the end yields an empty value and keeps its column. It is not treated as
    // an unknown field, which raises an error at the end of this test.
    auswahl.FeldListe = {"SchuelerNachname", "SchuelerRufname",  "SchuelerStrasse",   "SchuelerPLZ",
                         "SchuelerOrtsname", "SchuelerOrtsteil", "GruppeBezeichnung", ""};
    // The ß must survive the capitals: "Groß" becomes "GROß", while ö does become Ö. A conversion
    // that turns ß into SS would change the length of names and fail here.
    EXPECT_EQ(ExportWerte(zeile, auswahl),
              QStringList({"GROß", "JÖRG", "HAUPTSTRAßE 1", "12345", "BRELSTAD", "BRELSTAD", "5a", ""}));

    // Without the place among the chosen fields the empty Ortsteil stays empty.
    auswahl.FeldListe = {"SchuelerNachname", "SchuelerOrtsteil"};
    EXPECT_EQ(ExportWerte(zeile, auswahl), QStringList({"GROß", ""}));
    // A copy is changed because the original row, with its empty Ortsteil, is needed again for the
    // free list below.
    ExportTestZeile mitOrtsteil = zeile;
    mitOrtsteil.Werte[QStringLiteral("SchuelerOrtsteil")] = QStringLiteral("Süd");
    auswahl.FeldListe = {"SchuelerOrtsname", "SchuelerOrtsteil"};
    // An Ortsteil of its own wins over the place: "Süd" is kept and just put in capitals.
    EXPECT_EQ(ExportWerte(mitOrtsteil, auswahl), QStringList({"BRELSTAD", "SÜD"}));

    // A free list writes the same fields as they are.
    auswahl.ReportArt = raFreieListe;
    // The place is among the fields here too, so the Ortsteil left empty shows that filling it in
    // depends on the report kind as well as on the chosen fields.
    auswahl.FeldListe = {"SchuelerNachname", "SchuelerOrtsname", "SchuelerOrtsteil"};
    EXPECT_EQ(ExportWerte(zeile, auswahl), QStringList({"Groß", "Brelstad", ""}));

    // A chosen field the view lacks is the data layer's error.
    auswahl.FeldListe = {"Unbekannt"};
    EXPECT_THROW(ExportWerte(zeile, auswahl), Exception);
}

// GetFieldData works out the columns that are not a plain copy of one view field. For KL_LEHRER
// the ", " appears between two names and is left out when either is empty, so "Lehr" and "" give
// "Lehr" and not "Lehr, ".
TEST(ViewExport, ComputedColumns) {
    const struct {
        const char* name;
        const char* lehrer1;
        const char* lehrer2;
        const char* erwartet;
    } cases[] = {
        {"two teachers", "Lehr", "Kunz", "Lehr, Kunz"},
        {"only the first", "Lehr", "", "Lehr"},
        {"only the second", "", "Kunz", "Kunz"},
        {"none", "", "", ""},
    };
    for (const auto& c : cases) {
        const ExportTestZeile zeile{{"Lehrernachname1", c.lehrer1}, {"Lehrernachname2", c.lehrer2}};
        EXPECT_EQ(GetFieldData(QStringLiteral("KL_LEHRER"), zeile), QString::fromUtf8(c.erwartet)) << c.name;
    }
    // An invalid QVariant, a field without a value, must come out as an empty string and not as an
    // error.
    const ExportTestZeile zeile{{"SchuelerStrasse", "Lindenweg 1"}, {"SchuelerStrasse2", QVariant()}};
    EXPECT_EQ(GetFieldData(QStringLiteral("STRASSE"), zeile), QStringLiteral("Lindenweg 1"));
    EXPECT_EQ(GetFieldData(QStringLiteral("STRASSE2"), zeile), QString());
    // The message is compared as well as the type, hence the try block instead of EXPECT_THROW.
    // NAME is a column of the fixed header but not a computed one, so GetFieldData must refuse it.
    try {
        GetFieldData(QStringLiteral("NAME"), zeile);
        ADD_FAILURE() << "an unknown name must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Feldinhalt für 'NAME' ist nicht definiert"));
    }
}

// The second constructor argument picks the encoding: true writes UTF-8 with a byte order mark,
// false writes Windows-1252 without one. In both, each line ends with CR LF, the last one
// included.
TEST(ViewExport, EncodingsByteOrderMarkAndLineEnds) {
    QTemporaryDir ordner;
    const QStringList kopf = {"Name", "Ort"};
    const QStringList zeile = {QStringLiteral("Łódź"), QStringLiteral("Groß")};
    {
        TCSVExportDatei datei(ordner.filePath("utf8.csv"), true);
        datei.Zeile(kopf);
        datei.Zeile(zeile);
        // The file is closed before it is read back, so the comparison does not depend on when the
        // writer flushes.
        datei.Schliessen();
    }
    EXPECT_EQ(ReadAll(ordner.filePath("utf8.csv")),
              QByteArray("\xEF\xBB\xBFName;Ort\r\n") + QStringLiteral("Łódź;Groß\r\n").toUtf8());
    {
        // The expected bytes below are split after \xF3 on purpose: the next letter, d, is a hex
        // digit and would be swallowed by the escape.
        TCSVExportDatei datei(ordner.filePath("ansi.csv"), false);
        datei.Zeile(kopf);
        datei.Zeile(zeile);
        // A record of one empty value must still be visible in the file, as two quotes and a line
        // end.
        datei.Zeile({""});
        datei.Schliessen();
    }
    // A letter Windows-1252 lacks becomes "?"; "ó" and "ß" are its own bytes.
    EXPECT_EQ(ReadAll(ordner.filePath("ansi.csv")), QByteArray("Name;Ort\r\n?\xF3"
                                                               "d?;Gro\xDF\r\n\"\"\r\n"));

    // An existing file is overwritten; a file that cannot be created says so.
    { TCSVExportDatei(ordner.filePath("ansi.csv"), false).Schliessen(); }
    // Windows-1252 has no mark to write, so a size of 0 after closing without a line proves that
    // the old lines are gone.
    EXPECT_EQ(QFile(ordner.filePath("ansi.csv")).size(), 0);
    try {
        // The folder "fehlt" does not exist. The error must come from the constructor, because the
        // very next statement reports a failure.
        TCSVExportDatei datei(ordner.filePath("fehlt/x.csv"), true);
        ADD_FAILURE() << "a file in a missing folder must fail";
    } catch (const ECSVExportFehler& e) {
        EXPECT_TRUE(e.Message().startsWith("Die Datei " + ordner.filePath("fehlt/x.csv") + " kann nicht erstellt"))
            << e.Message().toStdString();
    }
}

// The statements run in this order, and a row comes before the rows that refer to it: persons
// before groups and pupils, the place before the addresses. Müller is in 5a with two teachers and
// a main residence, Groß in 5b with one teacher and another residence, Cal in Klasse 6 with
// neither teacher nor address.
const char* const kViewExportSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '2023/24', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200)",
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
    "(1001, 'Anna', 'Müller', 'w', '2012-03-04'), (1002, 'Jörg', 'Groß', 'm', NULL), "
    "(1003, 'Cem', 'Cal', 'm', '2011-12-01'), (3001, 'Lena', 'Lehr', 'w', NULL), (3002, 'Kai', 'Kunz', 'm', NULL)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, LehrerId1, LehrerId2) VALUES "
    "(211, '5a', 5, 210, 3001, 3002), (212, '5b', 5, 210, NULL, 3002), (213, 'Klasse 6', 6, 210, NULL, NULL)",
    "INSERT INTO schueler (Id, Empfehlung, VonSchule) VALUES (1001, 3, 'GS \"Am Bach\"'), (1002, 0, NULL), "
    "(1003, 4, NULL)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 211, 0), "
    "(5002, 1002, 212, 0), (5003, 1003, 213, 0)",
    "INSERT INTO ort (Id, Name, Ortsteil, PLZ) VALUES (700, 'Brelstad', '', '12345')",
    "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
    "(6001, 1001, 'Lindenweg 1', 1, 700), (6002, 1002, 'Nebenweg 9', 2, 700)",
};

class ViewExportDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : kViewExportSchule)
            db.Exec(QString::fromUtf8(sql));
        filter.SetMitAbgaengern(true);
        // The module gets a pointer to the filter, so a filter set here must stay alive as long as
        // the module may export with it.
        modul.SetFilterD(&filter);
        modul.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname "));
    }

    // The file's lines after the byte order mark, each without its CR LF; every line must end with one.
    QStringList Zeilen(const QString& datei) {
        QByteArray bytes = ReadAll(datei);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // The three bytes of the mark go before decoding, so that the first header name compares
        // equal.
        bytes.remove(0, 3);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // The text ends with CR LF, so the split leaves an empty last piece, which is dropped:
        // "a", CR LF, "b", CR LF gives a, b and an empty string. A value with a line break inside
        // would be cut as well; the fixture has none.
        QStringList zeilen = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        zeilen.removeLast();
        return zeilen;
    }

    // Members are destroyed in reverse order, so the module goes before the filter it points to
    // and the database its lambda reads. Keep the module declared after both.
    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    QTemporaryDir ordner;
};

TEST_F(ViewExportDatabaseTest, TheOtherProgramsColumnSetForTheFixturePupils) {
    const QString datei = ordner.filePath("Serienbriefdaten.csv");
    // The return value is not the number of pupils: it is 1 here, while the file holds three of
    // them.
    EXPECT_EQ(modul.ExportCSV(datei, true, TExportAuswahl{}), 1);
    EXPECT_FALSE(modul.qryVerko().Active()) << "the view is closed after the export";
    const QStringList zeilen = Zeilen(datei);
    ASSERT_EQ(zeilen.size(), 4);
    // A plain split is enough for the header, whose names hold no separator or quote. The data
    // lines need the quote-aware split below.
    const QStringList kopf = zeilen[0].split(';');
    ASSERT_EQ(kopf.size(), 43);
    std::map<QString, std::map<QString, QString>> werte; // NAME -> header -> value as written
    for (int i = 1; i < zeilen.size(); ++i) {
        // This undoes the quoting, so the table below compares the plain values. Column 13,
        // counted from 0, is NAME, which serves as the key for each pupil.
        const QStringList teile = TStringList::SplitDelimited(zeilen[i], ';', '"', true);
        ASSERT_EQ(teile.size(), 43) << zeilen[i].toStdString();
        for (int k = 0; k < 43; ++k)
            werte[teile[13]][kopf[k]] = teile[k];
    }
    // The values follow from the inserted rows: Empfehlung 3, 0 and 4 are written as Gymnasium,
    // Keine and IGS, and the date 2012-03-04 as 04.03.2012. SGL takes the school form's Kennzahl
    // 11. Groß's one address has Hauptwohnsitz 2, so it fills STRASSE2 and leaves STRASSE empty.
    const struct {
        const char* name;
        const char* spalte;
        const char* wert;
    } cases[] = {
        {"Müller", "KLASSE", "5a"},
        {"Müller", "GEBOREN", "04.03.2012"},
        {"Groß", "GEBOREN", ""},
        {"Müller", "EMPFEHLUNG", "Gymnasium"},
        {"Groß", "EMPFEHLUNG", "Keine"},
        {"Cal", "EMPFEHLUNG", "IGS"},
        {"Müller", "KL_LEHRER", "Lehr, Kunz"},
        {"Groß", "KL_LEHRER", "Kunz"},
        {"Cal", "KL_LEHRER", ""},
        {"Müller", "STRASSE", "Lindenweg 1"},
        {"Groß", "STRASSE", ""},
        {"Groß", "STRASSE2", "Nebenweg 9"},
        {"Müller", "ORT", "Brelstad"},
        {"Müller", "VORNAME", "Anna"},
        {"Müller", "VON_SCHULE", "GS \"Am Bach\""},
        {"Müller", "SCHULJAHR", "2023/24"},
        {"Müller", "SGL", "11"},
        {"Müller", "ABGANG_DAT", ""},
        {"Cal", "KLASSE", "Klasse 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(werte[QString::fromUtf8(c.name)][QString::fromLatin1(c.spalte)], QString::fromUtf8(c.wert))
            << c.name << " " << c.spalte;
    // As written: a value with a blank or a quote is quoted, with the quote doubled.
    EXPECT_TRUE(zeilen[3].startsWith("\"Klasse 6\";")) << zeilen[3].toStdString();
    EXPECT_TRUE(zeilen[1].contains(";\"GS \"\"Am Bach\"\"\";")) << zeilen[1].toStdString();
}

TEST_F(ViewExportDatabaseTest, AFreeListWithTheFilterAndTheTransportFileInWindows1252) {
    TFilter dialogFilter;
    dialogFilter.SetMitAbgaengern(true);
    ViewExportKlausel(dialogFilter, 0, "SchuelerOrtsname", QStringLiteral("Brelstad"));
    modul.SetFilterD(&dialogFilter);
    TExportAuswahl liste;
    liste.ReportArt = raFreieListe;
    liste.FeldListe = {"SchuelerNachname", "GruppeBezeichnung"};
    // The same filter is given twice for two purposes: through SetFilterD it narrows the rows, and
    // here it supplies the header and text of the Filter column.
    liste.Filter = &dialogFilter;
    const QString datei = ordner.filePath("liste.csv");
    modul.ExportCSV(datei, true, liste);
    // The filter narrows the view: only Müller's main residence lies in Brelstad.
    const QString beschreibung = CSVExportZeile({dialogFilter.Beschreibung()});
    // The description goes through CSVExportZeile above because the file quotes it by the same
    // rules as other values.
    EXPECT_EQ(Zeilen(datei), QStringList({"SchuelerNachname;GruppeBezeichnung;Filter", "Müller;5a;" + beschreibung}));

    // The transport file holds the commuting pupils only (Groß walks).
    db.Exec(QStringLiteral("UPDATE schueler SET Fahrschueler = 1 WHERE Id IN (1001, 1003)"));
    TExportAuswahl weg;
    weg.ReportArt = raWegmatrix;
    weg.FeldListe = {"SchuelerNachname", "SchuelerRufname", "SchuelerOrtsname", "SchuelerOrtsteil"};
    // Back to the fixture's filter: the clause on Brelstad would drop Cal, who has no address. The
    // local filter also ends with this test, while the module lives on in the fixture.
    modul.SetFilterD(&filter);
    modul.ExportCSV(datei, false, weg);
    // Ü is the single byte DC and there is no mark at the start. Müller's empty Ortsteil takes
    // over BRELSTAD; Cal has no place to take over, so both of his columns stay empty. No Filter
    // column appears, as this selection has no filter.
    EXPECT_EQ(ReadAll(datei), QByteArray("SchuelerNachname;SchuelerRufname;SchuelerOrtsname;SchuelerOrtsteil"
                                         "\r\nM\xDCLLER;ANNA;BRELSTAD;BRELSTAD\r\nCAL;CEM;;\r\n"));

    // A file that cannot be created fails, and the view is closed all the same.
    EXPECT_THROW(modul.ExportCSV(ordner.filePath("fehlt/x.csv"), true, weg), ECSVExportFehler);
    EXPECT_FALSE(modul.qryVerko().Active());
}

} // namespace
} // namespace verko::test
