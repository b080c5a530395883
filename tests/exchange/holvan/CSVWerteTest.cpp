// The CSV record writer: the bytes of the file, and the same file read by Python's csv module.
#include "exchange/CSVWerte.h"
#include "exchange/holvan/HolvanTestSupport.h"

#include <QtCore/QFile>

namespace verko::test {
namespace {

// Checks the semicolon-separated writer at three levels: the text of a single value, the bytes of
// a finished file, and the rows a foreign parser gets from it. A record has 54 columns counted
// from 1, and values stay set until they are cleared, so the tests clear between records. The
// files are written inside an inner scope, which ends the writer before the bytes are read back.
// Numbers are padded with blanks, which is why they appear in quotes in the file.
QByteArray Inhalt(const QString& datei) {
    QFile f(datei);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(CSVWerteTest, QuotingTableOfOneValue) {
    const struct {
        QString wert;
        QString zeile;
    } faelle[] = {
        {QStringLiteral("Müller"), QStringLiteral("Müller")},
        {QString(), QString()},
        {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("Sag \"Hallo\""), QStringLiteral("\"Sag \"\"Hallo\"\"\"")},
        {QStringLiteral("zwei Worte"), QStringLiteral("\"zwei Worte\"")},
        {QStringLiteral("Tab\tStopp"), QStringLiteral("\"Tab\tStopp\"")},
        {QStringLiteral("80%-Zahler"), QStringLiteral("80%-Zahler")},
    };
    // Besides the separator and the quote, a blank or a tab also brings on the quotes; umlauts,
    // percent signs and hyphens do not.
    for (const auto& fall : faelle)
        EXPECT_EQ(TCSVWerte::Zeile({fall.wert}), fall.zeile) << fall.wert.toStdString();
}

TEST(CSVWerteTest, ValueFormsAreGermanAndFixed) {
    TCSVWerte w;
    w.MyCSVSet(1, 12.5);
    w.MyCSVSet(2, 80.0);
    w.MyCSVSet(3, 1234.567);
    w.MyCSVSet(4, TDateTime::EncodeDate(2009, 2, 3));
    w.MyCSVSet(5, true);
    w.MyCSVSet(6, false);
    w.MyCSVSet(7, 42);
    // Columns 0 and 55 lie just outside the range 1 to 54; setting them must neither fail nor
    // disturb the other values.
    w.MyCSVSet(0, QStringLiteral("ignoriert"));
    w.MyCSVSet(55, QStringLiteral("ignoriert"));
    // Decimal values are right-aligned to eight characters with two decimals and a comma: 12.5
    // becomes three blanks and 12,50, and 1234.567 is rounded to 1234,57.
    EXPECT_EQ(w.Wert(1), "   12,50");
    EXPECT_EQ(w.Wert(2), "   80,00");
    EXPECT_EQ(w.Wert(3), " 1234,57");
    EXPECT_EQ(w.Wert(4), "03.02.09");
    EXPECT_EQ(w.Wert(5), "1");
    EXPECT_EQ(w.Wert(6), "0");
    EXPECT_EQ(w.Wert(7), "42");
    w.Clear();
    EXPECT_EQ(w.Wert(1), "");
}

TEST(CSVWerteTest, FileBytesAndPythonsCsvReader) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("ausleihe.csv"));
    {
        TCSVWerte w;
        w.SetFilename(datei);
        EXPECT_TRUE(w.SchreibeHeader());
        w.MyCSVSet(1, QStringLiteral("Jürgen"));
        w.SchreibeWerte();
        // Without this the name from the first record would reappear in the second, whose first
        // column is expected empty.
        w.Clear();
        w.MyCSVSet(2, 12.5);
        w.MyCSVSet(54, QStringLiteral("a;\"b\""));
        w.SchreibeWerte();
    }
    const QByteArray bytes = Inhalt(datei);
    QStringList header;
    for (int i = 1; i <= 54; ++i)
        header << QStringLiteral("Feld%1").arg(i);
    QByteArray erwartet = "\xEF\xBB\xBF" + header.join(QLatin1Char(';')).toUtf8() + "\r\n";
    erwartet += QStringLiteral("Jürgen").toUtf8() + QByteArray(53, ';') + "\r\n";
    // One separator follows the empty first column and 52 lie between columns 2 and 54, which
    // makes the 53 that a record of 54 columns needs.
    erwartet += ";\"   12,50\"" + QByteArray(52, ';') + "\"a;\"\"b\"\"\"\r\n";
    EXPECT_EQ(bytes, erwartet);

    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), "
                            "delimiter=';'))\n"
                            "print(json.dumps(rows))\n"),
             datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray().size(), 54);
    // JSON arrays count from 0, so index 53 is column 54.
    EXPECT_EQ(rows[0].toArray()[53].toString(), "Feld54");
    EXPECT_EQ(rows[1].toArray()[0].toString(), "Jürgen");
    EXPECT_EQ(rows[1].toArray().size(), 54);
    EXPECT_EQ(rows[2].toArray()[1].toString(), "   12,50");
    EXPECT_EQ(rows[2].toArray()[53].toString(), "a;\"b\"");
}

TEST(CSVWerteTest, AnsiModeWritesWindows1252WithoutMark) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("a.csv"));
    {
        TCSVWerte w;
        w.SetUnicode(false);
        w.SetFilename(datei);
        w.MyCSVSet(1, QStringLiteral("Ä"));
        w.SchreibeWerte();
    }
    // No header was asked for, so the file starts with the value itself: one byte for the umlaut,
    // then 53 separators.
    EXPECT_EQ(Inhalt(datei), QByteArray("\xC4") + QByteArray(53, ';') + "\r\n");
}

} // namespace
} // namespace verko::test
