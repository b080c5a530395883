// The CSV import without its window: the field catalogue, separator detection, the working copy in its encodings,
// the cell values, the mapping file, the value columns with a scripted dialog, and the phonetic code.
#include "exchange/CSVImport.h"
#include "base/CodePage.h"
#include "base/IniFile.h"
#include "exchange/CSVConst.h"
#include "exchange/CSVPhonetik.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace verko::test {
namespace {

// Opened without text mode, so line ends and byte-order marks reach the file exactly as the test
// gives them.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses EXPECT because ASSERT can't stand in a function that returns a value. If the file doesn't
// open, the result is an empty array and the caller's comparison fails too.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The position in the catalogue is the field number that the mapping, the value maps and GetFeld
// take, so a field inserted in the middle would shift the numbers used in the tests below.
TEST(CSVConst, CatalogueAndValueColumns) {
    const auto& felder = CSVZielfelder();
    ASSERT_EQ(felder.size(), 52u);
    EXPECT_EQ(felder[0].Name, "Schüler.Nachname");
    EXPECT_EQ(felder[5].Name, "Schüler.Staatsangehörigkeit");
    EXPECT_EQ(felder[14].Name, "Schüler.Adresse.Landkreis");
    EXPECT_EQ(felder[28].Name, "Verantw1.Adresse.Landkreis");
    EXPECT_EQ(felder[20].Name, "Verantw1.Nachname");
    EXPECT_EQ(felder[33].Name, "Verantw1.Art");
    EXPECT_EQ(felder[34].Name, "Verantw2.Nachname");
    EXPECT_EQ(felder[47].Name, "Verantw2.Art");
    EXPECT_EQ(felder[51].Name, "Schueler.Sprache4");
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(felder[i].IstPflichtfeld, i <= 3) << i;
    ASSERT_EQ(CSVBerechneteFelder().size(), 13);
    EXPECT_EQ(CSVBerechneteFelder().last(), "Ende_");
    // A field without a value column gives an empty name. Eleven of the 52 fields have one, and
    // each of their names must be in the list of 13 computed columns.
    int wertFelder = 0;
    for (int i = 0; i < 52; ++i)
        if (!BerechnetesFeld(i).isEmpty()) {
            ++wertFelder;
            EXPECT_TRUE(CSVBerechneteFelder().contains(BerechnetesFeld(i)));
        }
    EXPECT_EQ(wertFelder, 11);
    EXPECT_EQ(BerechnetesFeld(22), "Verantwortlicher1Geschlecht_");
    EXPECT_EQ(BerechnetesFeld(50), "SchuelerSprache3_");
}

TEST(CSVReader, SeparatorDetection) {
    // The separator found most often wins, as in "a,b,c;d" with two commas against one semicolon.
    // In the tie "a:b;c" the semicolon wins, and it is also the answer for a line with no
    // separator or no text.
    const struct {
        QString line;
        QChar sep;
    } cases[] = {{"a;b;c,d", ';'}, {"a,b,c;d", ','}, {"a:b;c", ';'},  {"a\tb", '\t'},
                 {"abc", ';'},     {"", ';'},        {"a:b:c;d", ':'}};
    for (const auto& c : cases)
        EXPECT_EQ(TrennzeichenAusZeile(c.line), c.sep) << c.line.toStdString();
}

TEST(CSVReader, SplitHonoursQuotes) {
    // The semicolon inside the quotes stays text, the doubled quote becomes one, and the separator
    // at the end opens a fourth, empty cell.
    EXPECT_EQ(SplitCSVZeile("a;\"b;c\";\"d\"\"e\";", ';'), QStringList({"a", "b;c", "d\"e", ""}));
    EXPECT_EQ(SplitCSVZeile("x", ','), QStringList({"x"}));
}

TEST(CSVReader, CalcFieldsAddedOnce) {
    // The header gets "CheckBox_" in front and the other computed names behind, while a record
    // gets only its "ja" in front and so has fewer cells than the header.
    QStringList zeilen = {"Name;Ende_x", "Muster;1"};
    AddCalcFields(zeilen, ';');
    EXPECT_TRUE(zeilen[0].startsWith("CheckBox_;Name;Ende_x;SchuelerGeschlecht_;"));
    EXPECT_FALSE(zeilen[0].endsWith(";Ende_")); // "Ende_" is found inside the longer name
    EXPECT_EQ(zeilen[1], "ja;Muster;1");
    // Here the header already has the selection column, so the stored "nein" must survive instead
    // of getting a second cell before it.
    QStringList schon = {"CheckBox_;Name", "nein;Muster"};
    AddCalcFields(schon, ';');
    EXPECT_EQ(schon[0].count("CheckBox_"), 1);
    EXPECT_EQ(schon[1], "nein;Muster");
}

// Working copy and readings: the name as written, the table reading (Windows-1252) and the text reading.
TEST(CSVImport, WorkingCopyEncodings) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("Nachname;Vorname\r\n\"Öz; Ali\";Şükrü\r\n");
    // This encoder writes no byte-order mark by itself, so the UTF-16 case puts FF FE in front by
    // hand.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const struct {
        const char* name;
        QByteArray bytes;
        QString erwartet; // Vorname of row 0 with "UTF8 Import" on
        QString tabelle;  // with the option off
    } cases[] = {
        {"utf8bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "Şükrü", FromCp1252(QString("Şükrü").toUtf8())},
        {"utf8", text.toUtf8(), "Şükrü", FromCp1252(QString("Şükrü").toUtf8())},
        {"utf16", QByteArray("\xFF\xFE") + QByteArray(utf16(text)), "Şükrü", ""},
        {"cp1252", ToCp1252(QString("Nachname;Vorname\r\n\"Öz; Ali\";Jürgen\r\n")), "Jürgen", "Jürgen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString csv = dir.filePath(QString(c.name) + ".csv");
        WriteBytes(csv, c.bytes);
        // A new import for each case, so no encoding, mapping or option carries over from the file
        // before.
        TCSVImport imp;
        imp.Lese(csv);
        EXPECT_TRUE(imp.FileKopie().endsWith("/Kopie " + QString(c.name) + ".csv"));
        EXPECT_EQ(imp.Trennzeichen(), ';');
        EXPECT_EQ(imp.CSVSpalten(), QStringList({"Nachname", "Vorname"}));
        ASSERT_EQ(imp.RecordCount(), 1);
        EXPECT_TRUE(imp.IstAusgewaehlt(0));
        // A mapping cell only names the column. FillMapping has to follow before GetFeld reads by
        // it, and GetFeld takes the field first and the record second.
        imp.SetMappingZelle(0, "Nachname");
        imp.SetMappingZelle(1, "Vorname");
        imp.FillMapping();
        EXPECT_EQ(imp.GetFeld(0, 0), "Öz; Ali");
        EXPECT_EQ(imp.GetFeld(1, 0), c.erwartet);
        imp.SetUTF8Import(false);
        // The table reading takes each byte as one Windows-1252 character, so the two UTF-8 bytes
        // C3 BC of "ü" read as "Ã¼". For UTF-16 its result is left unchecked.
        if (QString(c.name) != "utf16") {
            EXPECT_EQ(imp.GetFeld(1, 0), c.tabelle);
        }
        // The copy keeps the file's encoding: its mark stays.
        if (c.bytes.startsWith('\xEF') || c.bytes.startsWith('\xFF')) {
            // Two bytes are compared: the whole UTF-16 mark, or the first two of the three bytes
            // of the UTF-8 mark.
            EXPECT_EQ(ReadBytes(imp.FileKopie()).left(2), c.bytes.left(2));
        }
        EXPECT_EQ(ReadBytes(csv), c.bytes); // the file itself is never changed
        // The option was switched off above, so only the second reading can have turned it on
        // again.
        imp.Lese(csv);
        EXPECT_TRUE(imp.UTF8Import()) << "reading again switches the option on";
    }
}

// Files against the cells the import reads: records split outside quotes only, the encoding by mark or by UTF-8
// validity, every line end, and a record longer than the header refused with its line.
TEST(CSVImport, FilesAgainstTheCellsRead) {
    QTemporaryDir dir;
    const struct {
        const char* fall;
        QByteArray bytes;
        QList<QStringList> zeilen; // the cells of columns A and B, record by record
        const char* fehler;        // the refusal, from "Die Zeile"
    } faelle[] = {
        {"quoted line break", "A;B\r\n\"Muster\";\"Zeile 1\r\nZeile \"\"2\"\"\"\r\nZweit;x\r\n",
         {{"Muster", "Zeile 1\r\nZeile \"2\""}, {"Zweit", "x"}}, nullptr},
        {"UTF-8 without mark", QString("A;B\nMüller;Jürgen\n").toUtf8(), {{"Müller", "Jürgen"}}, nullptr},
        {"Windows-1252", ToCp1252("A;B\nMüller;Jürgen\n"), {{"Müller", "Jürgen"}}, nullptr},
        {"CRLF, LF and CR mixed, no final line end", "A;B\r\n1;2\n3;4\r5;6", {{"1", "2"}, {"3", "4"}, {"5", "6"}},
         nullptr},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF") + QString("A;B\r\nÄ;ß\r\n").toUtf8(), {{"Ä", "ß"}}, nullptr},
        {"trailing separators carry nothing", "A;B\r\n1;2;;\r\n", {{"1", "2"}}, nullptr},
        {"a long row", "A;B\r\n1;2\r\n\"x\ny\";2;drei\r\n", {}, "Die Zeile 3 der CSV-Datei \"%1\" hat 3 Spalten, die Kopfzeile nur 2."},
        {"a long row after a quoted line break", "A;B\r\n\"x\r\ny\";2\r\n1;2;3\r\n", {},
         "Die Zeile 4 der CSV-Datei \"%1\" hat 3 Spalten, die Kopfzeile nur 2."},
    };
    // Surplus cells count only when they hold text: "1;2;;" reads as two cells, while "drei" in a
    // third cell gets the file refused.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString csv = dir.filePath(QStringLiteral("liste.csv"));
        WriteBytes(csv, f.bytes);
        TCSVImport imp;
        if (f.fehler) {
            // The failure line is reached only when Lese doesn't throw. The message must match in
            // full, with the path put in for the placeholder.
            try {
                imp.Lese(csv);
                ADD_FAILURE() << "read";
            } catch (const ECSVException& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(f.fehler).arg(csv) + " Die Datei wurde nicht eingelesen.");
            }
            continue;
        }
        imp.Lese(csv);
        EXPECT_EQ(imp.CSVSpalten(), QStringList({"A", "B"}));
        // An ASSERT, since the loop below takes the expected record at each index and would run
        // past the list if the counts differed.
        ASSERT_EQ(imp.RecordCount(), f.zeilen.size());
        imp.SetMappingZelle(0, "A");
        imp.SetMappingZelle(1, "B");
        imp.FillMapping();
        for (int r = 0; r < imp.RecordCount(); ++r)
            EXPECT_EQ(QStringList({imp.GetFeld(0, r), imp.GetFeld(1, r)}), f.zeilen.at(r)) << "record " << r;
    }
}

// Python's csv module reading the file with the separator: the records, header included; empty when python3 is
// missing or fails.
QList<QStringList> PythonCSV(const QString& csv, QChar sep) {
    QProcess p;
    // The path and separator go to Python as arguments, so they need no quoting in the script.
    // With newline='' the csv module sees the line ends itself, including those within quoted
    // cells.
    p.start("python3", {"-c",
                        "import csv, json, sys\n"
                        "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='cp1252'), "
                        "delimiter=sys.argv[2]))))",
                        csv, QString(sep)});
    // waitForFinished also gives false when the process could not start or runs longer than its
    // default limit of 30 seconds.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    QList<QStringList> records;
    for (const QJsonValue& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        records.append(r.toVariant().toStringList());
    return records;
}

// Quotes by the usual rules: one opens a quoted cell only at the cell's start, elsewhere it is text (quoted cells
// with doubled quotes and line breaks: FilesAgainstTheCellsRead); a quoted cell never closed is refused with the
// line it opens on. The cells read are held against fixed expectations and against Python's csv module.
TEST(CSVImport, QuotesOpenOnlyAtTheCellStart) {
    QTemporaryDir dir;
    const struct {
        const char* fall;
        QByteArray daten; // after the header "A;B;C;D"
        QList<QStringList> zeilen;
        int offeneZeile; // the refusal's line, 0 when the file reads
    } faelle[] = {
        {"stray quote in an unquoted cell", "O\"Neil;B;w;01.02.2010\r\nKoch;Kai;m;02.03.2011\r\n",
         {{"O\"Neil", "B", "w", "01.02.2010"}, {"Koch", "Kai", "m", "02.03.2011"}}, 0},
        {"quote at a cell's end", "Ab\";x;y;z\r\nC;D;E;F\r\n", {{"Ab\"", "x", "y", "z"}, {"C", "D", "E", "F"}}, 0},
        {"text after the closing quote", "\"a\"b\"c\";d;e;f\r\n", {{"ab\"c\"", "d", "e", "f"}}, 0},
        {"space before a quote", " \"a\";b;c;d\r\n", {{" \"a\"", "b", "c", "d"}}, 0},
        {"stray quotes on two lines", "a\"b;c;d;e\r\nf;g\"h;i;j\r\n", {{"a\"b", "c", "d", "e"}, {"f", "g\"h", "i", "j"}},
         0},
        {"quoted cell never closed", "x;y;z;w\r\nO;\"Neil;w;1\r\nKoch;Kai;m;2\r\n", {}, 3},
        {"never closed after a quoted line break", "\"a\r\nb\";c;d;e\r\n\"offen\r\n", {}, 4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString csv = dir.filePath(QStringLiteral("liste.csv"));
        WriteBytes(csv, "A;B;C;D\r\n" + f.daten);
        TCSVImport imp;
        if (f.offeneZeile > 0) {
            try {
                imp.Lese(csv);
                ADD_FAILURE() << "read";
            } catch (const ECSVException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("In Zeile %1 der CSV-Datei \"%2\" beginnt ein Feld in "
                                                      "Anführungszeichen, das nicht geschlossen wird. Die Datei "
                                                      "wurde nicht eingelesen.")
                                           .arg(f.offeneZeile)
                                           .arg(csv));
            }
            // A refused file leaves no records behind, not even those before the open quote.
            EXPECT_EQ(imp.RecordCount(), 0);
            continue;
        }
        imp.Lese(csv);
        EXPECT_EQ(imp.CSVSpalten(), QStringList({"A", "B", "C", "D"}));
        EXPECT_EQ(imp.RecordCount(), f.zeilen.size());
        // Goes on to the next case instead of ending the test, and keeps the loop below from
        // reading past the expected records.
        if (imp.RecordCount() != f.zeilen.size())
            continue;
        // Maps field 0 to column "A", field 1 to "B" and so on up to field 3 and "D". The fields'
        // own meaning plays no part here.
        for (int s = 0; s < 4; ++s)
            imp.SetMappingZelle(s, QString(QChar('A' + s)));
        imp.FillMapping();
        // The data is plain ASCII, which reads the same in both encodings, so a difference between
        // the two readings could only come from how they split the cells.
        for (bool utf8 : {true, false}) {
            imp.SetUTF8Import(utf8);
            for (int r = 0; r < imp.RecordCount(); ++r)
                EXPECT_EQ(QStringList({imp.GetFeld(0, r), imp.GetFeld(1, r), imp.GetFeld(2, r), imp.GetFeld(3, r)}),
                          f.zeilen.at(r))
                    << "record " << r << (utf8 ? " text reading" : " table reading");
        }
        // Python returns the header as an ordinary record, so it is put in front of the expected
        // ones.
        QList<QStringList> python = f.zeilen;
        python.prepend({"A", "B", "C", "D"});
        // A missing Python fails the test rather than skipping the comparison, and this message
        // tells the cause apart from differing cells.
        if (QStandardPaths::findExecutable("python3").isEmpty()) {
            ADD_FAILURE() << "python3 missing";
            continue;
        }
        EXPECT_EQ(PythonCSV(csv, ';'), python);
    }
}

TEST(CSVImport, LongLinesAndMissingColumns) {
    QTemporaryDir dir;
    // A cell of 20000 characters must come back whole, which a line buffer of fixed size would
    // cut.
    const QString lang(20000, 'x');
    const QString csv = dir.filePath("lang.csv");
    WriteBytes(csv, ToCp1252("A;B\r\n" + lang + ";b\r\n"));
    TCSVImport imp;
    imp.Lese(csv);
    imp.SetMappingZelle(0, "A");
    imp.SetMappingZelle(1, "Gibtsnicht");
    imp.FillMapping();
    EXPECT_EQ(imp.GetFeld(0, 0), lang);
    EXPECT_EQ(imp.GetFeld(1, 0), ""); // a mapped column the table lacks reads as no column
    // Field 2 has no mapping and record 5 doesn't exist. Both read as empty text instead of
    // raising an error.
    EXPECT_EQ(imp.GetFeld(2, 0), "");
    EXPECT_EQ(imp.GetFeld(0, 5), "");
    // Field 2 has no column and the import no dialog, so no value can be found. The result is 2,
    // the same as for a cancelled dialog.
    EXPECT_EQ(imp.CalcFields(2), 2);
    // A field that keeps no value map throws instead of handing out an empty map that nothing
    // would use.
    EXPECT_THROW(imp.WertZuordnung(0), ECSVException);
}

TEST(CSVImport, EmptyFileIsRefused) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("leer.csv");
    WriteBytes(csv, "");
    TCSVImport imp;
    // An empty file and a missing one end in the same exception type, so a caller needs one
    // handler for both.
    EXPECT_THROW(imp.Lese(csv), ECSVException);
    EXPECT_THROW(imp.Lese(dir.filePath("fehlt.csv")), ECSVException);
}

TEST(CSVImport, GroupTestsAndChecks) {
    TCSVImport imp;
    // The check needs no file, only the mapping. It gathers all missing mandatory fields into one
    // message, a line for each, instead of stopping at the first.
    try {
        imp.PruefePflichtfelder();
        FAIL();
    } catch (const ECSVException& e) {
        EXPECT_EQ(e.Message(), "Pflichtfeld Schüler.Nachname ist keinem CSV-Feld zugeordnet\r\n"
                               "Pflichtfeld Schüler.Rufname ist keinem CSV-Feld zugeordnet\r\n"
                               "Pflichtfeld Schüler.Geschlecht ist keinem CSV-Feld zugeordnet\r\n"
                               "Pflichtfeld Schüler.Geburtsdatum ist keinem CSV-Feld zugeordnet\r\n");
    }
    for (int f : {0, 1, 2, 3})
        imp.SetMappingZelle(f, "x");
    // One mapped field is enough for its group to count as present: 10 for the pupil's address, 29
    // for the first responsible person's contact, 35 for the second person. Field 29 alone doesn't
    // make the first person present.
    imp.SetMappingZelle(10, "Strasse");
    imp.SetMappingZelle(29, "Tel");
    imp.SetMappingZelle(35, "V2");
    imp.FillMapping();
    EXPECT_NO_THROW(imp.PruefePflichtfelder());
    EXPECT_TRUE(imp.CSVHatSchuelerAdresse());
    EXPECT_FALSE(imp.CSVHatSchuelerKontakt());
    EXPECT_TRUE(imp.CSVHatVerantwortlicher1Kontakt());
    EXPECT_FALSE(imp.CSVHatVerantwortlicher1());
    EXPECT_TRUE(imp.CSVHatVerantwortlicher2());
    EXPECT_FALSE(imp.CSVSchuelerAdressZuordnungVollstaendig());
    try {
        imp.PruefeAdresszuordnungen();
        FAIL();
    } catch (const ECSVException& e) {
        EXPECT_TRUE(e.Message().startsWith("Schüler-Adresszuordnung unvollständig!\r\n"));
        EXPECT_TRUE(e.Message().endsWith("bitte den Schüler-Adressfeldern kein CSV-Feld zuordnen."));
    }
    // With 11 and 12 beside 10 the pupil's address passes. Field 40 alone then starts an address
    // for the second responsible person, so the same check now stops there.
    imp.SetMappingZelle(11, "PLZ");
    imp.SetMappingZelle(12, "Ort");
    imp.SetMappingZelle(40, "Ort2");
    imp.FillMapping();
    try {
        imp.PruefeAdresszuordnungen();
        FAIL();
    } catch (const ECSVException& e) {
        EXPECT_TRUE(e.Message().startsWith("Verantwortlicher2-Adresszuordnung unvollständig!"));
        EXPECT_TRUE(e.Message().endsWith("auch dem Verantwortlichen zugeordnet!"));
    }
}

// A dialog that answers from a script: confirm with entries to add, or cancel.
struct ScriptedDialog : ICSVWertZuordnung {
    // Has to be set before a call that may open the dialog, because calling an empty std::function
    // throws. It edits the entries in place and returns true to confirm or false to cancel.
    std::function<bool(TStringList&)> antwort;
    int fragen = 0;
    QStringList letzteVerkoWerte, letzteCSVWerte;
    bool WertZuordnung(int, const QString&, const QStringList& verko, const QStringList& csv,
                       TStringList& mapping) override {
        // Counted before the script runs, so a script that reads the counter sees 1 at the first
        // question.
        ++fragen;
        letzteVerkoWerte = verko;
        letzteCSVWerte = csv;
        return antwort(mapping);
    }
};

struct Fixture {
    // The folder comes first because the path below is built from it. Members are destroyed in
    // reverse order, so the import is gone before the folder is removed.
    QTemporaryDir dir;
    QString csv = dir.filePath("Klasse 5a.csv");
    TCSVImport imp;
    ScriptedDialog dialog;
    Fixture() {
        // The "Sex" column holds m, w, W and an empty cell, and "Religion" holds ev, rk, an empty
        // cell and ev. The question counts and results in the tests below follow from this order.
        WriteBytes(csv, ToCp1252("Name;Vorname;Sex;Religion\r\nA;a;m;ev\r\nB;b;w;rk\r\nC;c;W;\r\nD;d;;ev\r\n"));
        imp.SetKonfigurationsOrdner(dir.path() + "/");
        imp.SetWertZuordnung(&dialog);
        // Gives the same two names for every field number. The tests use them for religion, while
        // the field for sex offers its own two identifiers.
        imp.SetKatalogWerte([](int) { return QStringList({"evangelisch", "römisch-katholisch"}); });
        imp.Lese(csv);
        imp.SetMappingZelle(0, "Name");
        imp.SetMappingZelle(2, "Sex");
        imp.FillMapping();
    }
};

TEST(CSVImport, ValueColumnWithScriptedDialog) {
    Fixture f;
    // The first question comes at "m" and brings both entries. Records 1 and 2 then need none, as
    // "W" is found under "w", and the empty cell in record 3 raises the second question. That
    // answer has no entry for it either, yet the result is still 1.
    f.dialog.antwort = [](TStringList& m) {
        m.Add("m=gMaennlich");
        m.Add("w=gweiblich"); // identifiers are written back in their canonical form
        return true;
    };
    EXPECT_EQ(f.imp.CalcFields(2), 1);
    EXPECT_EQ(f.dialog.fragen, 2); // asked again at the empty cell, which the map lacks
    // Each value is offered once, in order of appearance and without regard to case, so "W" is
    // missing. The empty cell appears under a name of its own, which a map can use as a key.
    EXPECT_EQ(f.dialog.letzteCSVWerte, QStringList({"m", "w", "LEERES__FELD"}));
    EXPECT_EQ(f.dialog.letzteVerkoWerte, QStringList({"gMaennlich", "gWeiblich"}));
    // With the third argument true, GetFeld gives the value column instead of the cell from the
    // file.
    EXPECT_EQ(f.imp.GetFeld(2, 0, true), "gMaennlich");
    EXPECT_EQ(f.imp.GetFeld(2, 2, true), "gWeiblich");
    EXPECT_EQ(f.imp.GetFeld(2, 3, true), ""); // empty cell: nothing asked for it
    // The confirmed dialog saved the mapping file under its default name.
    EXPECT_EQ(f.imp.MappingFilename(), f.dir.filePath("Klasse 5a Zuordnung.txt"));

    // Cancelled: result 2, the map stays as it was.
    Fixture g;
    // The script adds an entry and then cancels, so the checks show that entries made before a
    // cancel are dropped.
    g.dialog.antwort = [](TStringList& m) {
        m.Add("m=gMaennlich");
        return false;
    };
    EXPECT_EQ(g.imp.CalcFields(2), 2);
    EXPECT_TRUE(g.imp.WertZuordnung(2).IsEmpty());
    EXPECT_EQ(g.imp.GetFeld(2, 0, true), "");

    // A field that loses its column has its value column emptied.
    f.imp.SetMappingZelle(2, "");
    // An empty column name removes the mapping, and the value column is cleared only when
    // FillMapping runs.
    f.imp.FillMapping();
    EXPECT_EQ(f.imp.GetFeld(2, 0, true), "");
}

TEST(CSVImport, ConfirmedDialogAsksAgainForUnmappedValues) {
    Fixture f;
    f.imp.SetMappingZelle(6, "Religion");
    f.imp.FillMapping();
    // The first question at "ev" is confirmed and record 0 gets its value. "rk" in record 1 raises
    // the second, which is cancelled. Record 3 stays empty although "ev" has an entry by then,
    // because the run stopped at record 1.
    f.dialog.antwort = [&](TStringList& m) {
        if (f.dialog.fragen == 1) {
            m.Add("ev=evangelisch");
            return true;
        }
        return false; // asked again at "rk"
    };
    EXPECT_EQ(f.imp.CalcFields(6), 2);
    EXPECT_EQ(f.dialog.fragen, 2);
    EXPECT_EQ(f.imp.GetFeld(6, 0, true), "evangelisch");
    EXPECT_EQ(f.imp.GetFeld(6, 3, true), ""); // not reached after the cancel
}

TEST(CSVImport, MappingFileRoundTrip) {
    Fixture f;
    f.imp.WertZuordnung(2).Add("m=gMaennlich");
    f.imp.WertZuordnung(2).Add("LEERES__FELD=gWeiblich");
    f.imp.WertZuordnung(48).Add("E=Englisch");
    f.imp.ZuordnungSpeichern();
    // Taken after saving, because no file name was set before and the import chose its default.
    const QString datei = f.imp.MappingFilename();
    {
        // The block ends this reader before the file is loaded and written again below.
        TIniFile ini(datei);
        EXPECT_EQ(ini.ReadSection("Zuordnung_Verko_CSV"), QStringList({"Schüler.Nachname", "Schüler.Geschlecht"}));
        EXPECT_EQ(ini.ReadString("Zuordnung_Geschlecht", "LEERES__FELD", ""), "gWeiblich");
        EXPECT_EQ(ini.ReadString("Optionen", "Identische Adresse, wenn leer", ""), "1");
        EXPECT_EQ(ini.ReadSections(), QStringList({"Zuordnung_Verko_CSV", "Zuordnung_Geschlecht",
                                                   "Zuordnung_SchuelerSprachen", "Optionen"}))
            << "sections in their order, empty lists write none";
    }
    // The file is written in Windows-1252, where "ü" is one byte. Written as UTF-8 it would take
    // two and this search would fail.
    EXPECT_TRUE(ReadBytes(datei).contains(ToCp1252("Sch\u00fcler.Nachname=Name")));

    // Loading into a fresh import: the mapping, maps and values come back.
    TCSVImport zwei;
    // The CSV file is read before the mapping is loaded, so that loading can fill the value
    // columns. This import has no dialog, so the values come from the loaded map alone, and the
    // empty cell gets the value kept under "LEERES__FELD".
    zwei.Lese(f.csv);
    zwei.WertZuordnung(5).Add("D=Deutschland"); // no "Zuordnung_Staat" entries: the section exists but is empty
    zwei.ZuordnungLaden(datei);
    EXPECT_EQ(zwei.MappingZelle(0), "Name");
    EXPECT_EQ(zwei.MappingZelle(2), "Sex");
    EXPECT_EQ(zwei.GetFeld(2, 0, true), "gMaennlich");
    EXPECT_EQ(zwei.GetFeld(2, 3, true), "gWeiblich");
    EXPECT_EQ(zwei.UnmappedCSVSpalten(), QStringList({"Vorname", "Religion"}));
    EXPECT_TRUE(zwei.SameAdress());

    // Reset: the column mapping goes, the language map stays.
    zwei.ZuordnungZuruecksetzen();
    // Opened only after the reset, since it is to show what the reset left in the file.
    TIniFile ini(datei);
    EXPECT_TRUE(ini.ReadSection("Zuordnung_Verko_CSV").isEmpty());
    EXPECT_EQ(ini.ReadString("Zuordnung_SchuelerSprachen", "E", ""), "Englisch");
    EXPECT_TRUE(ini.ReadSection("Zuordnung_Geschlecht").isEmpty());
}

TEST(CSVImport, MappingFileEdgeCases) {
    QTemporaryDir dir;
    const QString datei = dir.filePath("z.txt");
    // The file has no "Optionen" section, no section for field 5 and one field name that the
    // catalogue lacks. Each of the three is handled differently below.
    WriteBytes(datei, ToCp1252("[Zuordnung_SchuelerSprachen]\r\nF=Französisch\r\n[Zuordnung_Verko_CSV]\r\n"
                               "Unbekannt.Feld=X\r\n"));
    TCSVImport imp;
    imp.WertZuordnung(5).Add("D=Deutschland");
    EXPECT_TRUE(imp.SameAdress()); // a new import has the option on
    imp.ZuordnungLaden(datei);
    EXPECT_FALSE(imp.SameAdress()); // no "Optionen": off
    EXPECT_EQ(imp.WertZuordnung(48).Values("F"), "Französisch");
    EXPECT_EQ(imp.WertZuordnung(5).Values("D"), "Deutschland"); // missing section keeps the map
    // Saving updates the existing file rather than writing it anew, so a key the import doesn't
    // know stays in it.
    imp.ZuordnungSpeichern();
    EXPECT_EQ(TIniFile(datei).ReadString("Zuordnung_Verko_CSV", "Unbekannt.Feld", ""), "X"); // kept
    // A missing file changes nothing, so the file name from the earlier load must still be set.
    imp.ZuordnungLaden(dir.filePath("fehlt.txt"));                                           // ignored
    EXPECT_EQ(imp.MappingFilename(), datei);
}

// Mapping files of earlier versions name the county fields "...Landkres": they map the same fields, and the next
// save writes the present names.
TEST(CSVImport, MappingFileWithTheEarlierCountyNames) {
    QTemporaryDir dir;
    const QString datei = dir.filePath("z.txt");
    WriteBytes(datei, ToCp1252("[Zuordnung_Verko_CSV]\r\nSch\u00fcler.Adresse.Landkres=Kreis\r\n"
                               "Verantw2.Adresse.Landkres=Kreis2\r\nUnbekannt.Landkres=X\r\n"));
    TCSVImport imp;
    imp.ZuordnungLaden(datei);
    // The old names lead to the same field numbers as the present ones, 14 for the pupil and 42
    // for the second responsible person.
    EXPECT_EQ(imp.MappingZelle(14), "Kreis");
    EXPECT_EQ(imp.MappingZelle(42), "Kreis2");
    imp.ZuordnungSpeichern();
    // Only names of known fields are renamed. "Unbekannt.Landkres" has the same old ending but
    // belongs to no field, so it stays as it was.
    EXPECT_EQ(TIniFile(datei).ReadSection("Zuordnung_Verko_CSV"),
              QStringList({"Schüler.Adresse.Landkreis", "Verantw2.Adresse.Landkreis", "Unbekannt.Landkres"}));
}

TEST(CSVPhonetik, Vectors) {
    // Vowels count only at the start and doubled codes shrink to one, so "Müller" gives M 6, L 5,
    // R 7 and matches "Miller". An X gives the two digits 48, and text without letters gives an
    // empty code.
    const struct {
        const char* in;
        const char* code;
    } cases[] = {{"Müller", "657"}, {"Mueller", "657"},    {"Miller", "657"},      {"Meier", "67"},    {"Mayer", "67"},
                 {"Maier", "67"},   {"Wikipedia", "3412"}, {"Schmidt", "862"},     {"Schmitt", "862"}, {"Anna", "06"},
                 {"Nina", "6"},     {"Ärger", "747"},      {"Christian", "47826"}, {"Xaver", "4837"},  {"123", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(KoelnerPhonetik(QString::fromUtf8(c.in)), c.code) << c.in;
}

TEST(CSVPhonetik, Matchings) {
    const QStringList verko = {"gMaennlich", "gWeiblich"};
    TStringList m;
    // This step matches equal text without regard to case, so only "gweiblich" finds a partner.
    AutomZuordnung({"gweiblich", "w", "weiblich"}, verko, m);
    EXPECT_EQ(m.Items(), QStringList({"gweiblich=gWeiblich"}));
    // The leading g adds a digit: "weiblich" has the code 3154 and "gWeiblich" 43154. The phonetic
    // step therefore finds nothing here and the count stays at 1.
    PhonetischeZuordnung({"w", "weiblich"}, verko, m);
    EXPECT_EQ(m.Count(), 1);
    // "Meyer" and "Maier" share the code 67, "Schmitt" and "Schmidt" share 862. The lists are in
    // opposite order, so a match by position would fail.
    PhonetischeZuordnung({"Meyer", "Schmitt"}, {"Schmidt", "Maier"}, m);
    EXPECT_EQ(m.Values("Meyer"), "Maier");
    EXPECT_EQ(m.Values("Schmitt"), "Schmidt");
    // Gives all listed values the one target, and replaces the entry "gweiblich" already had
    // instead of keeping it.
    WertAllenZuordnen({"gweiblich", "x"}, "gMaennlich", m);
    EXPECT_EQ(m.Values("gweiblich"), "gMaennlich");
    EXPECT_EQ(m.Values("x"), "gMaennlich");
}

} // namespace
} // namespace verko::test
