/*
 * Checks the reading of text whose encoding has to be found out from its bytes. Decoding and line
 * splitting are tried on their own first, then records of a fixed byte length from a buffer in
 * memory, and last the same record reading from a file on disk. The inputs are written as raw
 * bytes, so the expected text does not depend on the code under test.
 */
#include "base/FileHelpers.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies the UTF-16 code units as they lie in memory, two bytes each, without a mark. The result
// is little-endian only on a little-endian machine.
QByteArray Utf16LE(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(FileHelpers, ByteOrderMarkDecidesOtherwiseWindows1252) {
    struct Case {
        const char* name;
        // Inputs with zero bytes need the explicit length: without it QByteArray stops at the
        // first zero, and the big-endian case would end after its mark.
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Windows-1252", QByteArray("K\xF6ln \x80", 6), QString::fromUtf8("Köln €")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBFK\xC3\xB6ln"), QString::fromUtf8("Köln")},
        {"UTF-8 without mark is read as Windows-1252", QByteArray("K\xC3\xB6ln"), QString::fromUtf8("KÃ¶ln")},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + Utf16LE(QString::fromUtf8("Köln")), QString::fromUtf8("Köln")},
        {"UTF-16 BE", QByteArray("\xFE\xFF\x00K\x00\xF6", 6), QString::fromUtf8("Kö")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeWindowsText(c.bytes), c.text) << c.name;
}

TEST(FileHelpers, SplitTextLines) {
    EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(""), QStringList());
}

TEST(FileHelpers, FixedRecords) {
    const QByteArray bom("\xFF\xFE");
    // The mark counts towards the record length but is not in the text: 30 bytes are 2 for the
    // mark and 28 for 14 characters, that is 12 of the header, the zero and the C.
    const QByteArray mydac = bom + Utf16LE("-- MyDAC 8.1") + QByteArray(2, '\0') + Utf16LE("CREATE");
    struct Case {
        const char* name;
        QByteArray bytes;
        int skip;
        int recordLength;
        int maximum;
        QStringList records;
    } cases[] = {
        {"UTF-16 dump header", mydac, 0, 30, 1, {QStringLiteral("-- MyDAC 8.1") + QChar(0) + QLatin1Char('C')}},
        {"UTF-16 without mark", Utf16LE("abcdef"), 0, 4, 0, {"ab", "cd", "ef"}},
        {"UTF-8 header", "-- MySQL dump 10.19  Distrib", 0, 13, 0, {"-- MySQL dump", " 10.19  Distr"}},
        {"exactly one record left is still read", "abcdefgh", 0, 8, 0, {"abcdefgh"}},
        {"a part record is not", "abcdefg", 0, 8, 0, {}},
        {"maximum", "aabbccdd", 0, 2, 3, {"aa", "bb", "cc"}},
        {"from the current position", "xxaabb", 2, 2, 0, {"aa", "bb"}},
        {"length 0 reads lines", "eins\r\nzw\xE4i\r\n", 0, 0, 0, {"eins", QString::fromUtf8("zwäi")}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        buffer.seek(c.skip);
        // The old entry must be gone afterwards, also where no record is read.
        QStringList list = {"alt"};
        ReadFixedRecords(list, buffer, c.recordLength, c.maximum);
        EXPECT_EQ(list, c.records) << c.name;
    }
}

TEST(FileHelpers, ReadFileHeader) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dump = dir.filePath("backup.sql");
    {
        // The inner block closes the file, so its 84 bytes are on disk before the header is read.
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xFF\xFE") + Utf16LE("-- MyDAC version 8 dump of database verko"));
    }
    EXPECT_TRUE(ReadFileHeader(dump, 30, 1).contains("MyDAC"));
    EXPECT_EQ(ReadFileHeader(dump, 4096, 1), QString()); // shorter than one record

    const QString missing = dir.filePath("fehlt.sql");
    try {
        ReadFileHeader(missing, 30, 1);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith("Datei " + missing + " kann nicht geöffnet werden.")) << e.what();
    }
}

} // namespace
