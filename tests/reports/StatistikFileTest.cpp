// The field forms of the statistics files, compared byte for byte, and the reader's lines and fields.
#include "base/CodePage.h"
#include "base/FileHelpers.h"
#include "reports/StatistikFileReader.h"
#include "reports/StatistikFileWriter.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <functional>

namespace verko::test {
namespace {

// Tests both ends of the statistics files on raw bytes in a temporary folder. For the writer, a
// few calls fill a file whose whole content is then compared, so padding, code page and line ends
// all count. For the reader, given bytes are stored first and then read back as lines, fields,
// numbers and dates. Both file helpers open without text mode, so no line end is translated on the
// way.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

// ASSERT_TRUE returns from the function, which works only in one that returns void; on failure
// this helper ends but its caller goes on.
void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class StatistikFileWriterTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // The bytes one sequence of writes produces in a new file.
    QByteArray Produce(const std::function<void(TStatistikFileWriter&)>& writes) {
        const QString fileName = Path("out.txt");
        // The writer asks before it overwrites, and no answer is scripted for these cases.
        QFile::remove(fileName);
        {
            TStatistikFileWriter writer(fileName, FUser);
            writes(writer);
        }
        return ReadAll(fileName);
    }

    QTemporaryDir FDir;
    ScriptedUserInteraction FUser;
};

struct TFieldCase {
    const char* name;
    std::function<void(TStatistikFileWriter&)> writes;
    QByteArray expected;
};

TEST_F(StatistikFileWriterTest, FieldFormsGiveTheirBytes) {
    // The order of the arguments differs between the overloads: Write(7, 4, false) is value then
    // width, Write(4, 1.25) is width then value. Tenths are written without a point: 1.25 gives
    // 12.5 and rounds to the even 12, 1.75 gives 17.5 and rounds to 18. Text is cut at its width,
    // but a number with more digits is written in full and shifts the columns after it.
    const TFieldCase cases[] = {
        {"text shorter than width", [](auto& w) { w.Write(QStringLiteral("ABC"), 5); }, "ABC  "},
        {"text cut to width", [](auto& w) { w.Write(QStringLiteral("Abcdefghijkl"), 10); }, "Abcdefghij"},
        {"empty text", [](auto& w) { w.Write(QString(), 3); }, "   "},
        {"umlaut is one byte", [](auto& w) { w.Write(QStringLiteral("Müller"), 8); }, "M\xFCller  "},
        {"char outside the code page keeps width", [](auto& w) { w.Write(QStringLiteral("a\u0107b"), 4); }, "a?b "},
        {"zero-padded", [](auto& w) { w.Write(7, 2, true); }, "07"},
        {"blank-padded", [](auto& w) { w.Write(7, 4, false); }, "   7"},
        {"more digits widen", [](auto& w) { w.Write(12345, 4, false); }, "12345"},
        {"more digits widen zero-padded", [](auto& w) { w.Write(12345, 4, true); }, "12345"},
        {"tenths half to even down", [](auto& w) { w.Write(4, 1.25); }, "  12"},
        {"tenths half to even up", [](auto& w) { w.Write(4, 1.75); }, "  18"},
        {"tenths whole", [](auto& w) { w.Write(4, 3.0); }, "  30"},
        {"tenths of a count times two", [](auto& w) { w.Write(4, 3 * 2.0); }, "  60"},
        {"true", [](auto& w) { w.Write(true); }, "J"},
        {"false", [](auto& w) { w.Write(false); }, "N"},
        {"date", [](auto& w) { w.Write(TDateTime::EncodeDate(1971, 3, 5)); }, "05031971"},
        {"skip", [](auto& w) { w.Skip(3); }, "   "},
        {"literal and new line",
         [](auto& w) {
             w.Write("HDR.RELIMP.");
             w.Write(4711, 5, true);
             w.NewLine();
         },
         "HDR.RELIMP.04711\r\n"},
    };
    for (const TFieldCase& c : cases)
        EXPECT_EQ(Produce(c.writes), c.expected) << c.name;
}

TEST_F(StatistikFileWriterTest, WritesAfterCloseLeaveTheFileUnchanged) {
    // Only AB reaches the file; later writes and the second Close must neither add bytes nor
    // throw.
    EXPECT_EQ(Produce([](TStatistikFileWriter& w) {
                  w.Write("AB");
                  w.Close();
                  w.Write("CD");
                  w.Write(5, 3, true);
                  w.NewLine();
                  w.Close();
              }),
              QByteArray("AB"));
}

TEST_F(StatistikFileWriterTest, AsksBeforeOverwritingAndKeepsTheFileOnNo) {
    const QString fileName = Path("RELIMP.TXT");
    WriteFile(fileName, "alt");

    FUser.Answer(TUserAnswer::No);
    try {
        // The question comes in the constructor, before the old content is touched, so refusing it
        // leaves no writer and keeps "alt".
        TStatistikFileWriter writer(fileName, FUser);
        FAIL() << "no cancellation";
    } catch (const ECreationCancelled& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Vorgang durch Anwender abgebrochen."));
    }
    EXPECT_EQ(ReadAll(fileName), QByteArray("alt"));
    ASSERT_EQ(FUser.Calls().size(), 1u);
    EXPECT_EQ(FUser.Calls()[0].text, QStringLiteral("Die Datei ") + fileName +
                                         QStringLiteral(" existiert bereits. Möchten Sie sie überschreiben?"));
    EXPECT_EQ(FUser.Calls()[0].buttons, TUserAnswer::Yes | TUserAnswer::No);
    EXPECT_EQ(FUser.Calls()[0].messageKind, TUserMessageKind::Warning);

    FUser.Answer(TUserAnswer::Yes);
    {
        TStatistikFileWriter writer(fileName, FUser);
        writer.Write("n");
    }
    // The result is "n" and not "nlt": the old content is dropped, not written over in place.
    EXPECT_EQ(ReadAll(fileName), QByteArray("n"));
}

TEST_F(StatistikFileWriterTest, AMissingFolderIsAnError) {
    EXPECT_THROW(TStatistikFileWriter(Path("fehlt/RELIMP.TXT"), FUser), EStatistikFileError);
}

class StatistikFileReaderTest : public ::testing::Test {
protected:
    TStatistikFileReader Reader(const QByteArray& bytes) {
        const QString fileName = FDir.filePath(QStringLiteral("LVEXP.TXT"));
        WriteFile(fileName, bytes);
        return TStatistikFileReader(fileName);
    }

    QTemporaryDir FDir;
};

TEST_F(StatistikFileReaderTest, SplitsLinesAsTheTextLoaderDoes) {
    struct {
        const char* name;
        // The UTF-16 rows contain zero bytes, at which a plain literal would end, so their length
        // is given: 2 bytes of mark and 2 for each of four characters make 10. The LE literal is
        // split after the mark because the letter a would otherwise be read as a further hex digit
        // of the escape.
        QByteArray bytes;
        QStringList lines;
    } const cases[] = {
        {"empty file", "", {}},
        {"CR LF with final break", "a\r\nb\r\n", {"a", "b"}},
        {"CR LF without final break", "a\r\nb", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"blank line inside stays", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"Windows-1252 without mark", "M\xFCller\r\n", {QStringLiteral("Müller")}},
        {"UTF-8 mark", "\xEF\xBB\xBFM\xC3\xBCller\r\n", {QStringLiteral("Müller")}},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\xFC\0",
                    10),
         {"a", QStringLiteral("ü")}},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a\0\n\0\xFC", 8), {"a", QStringLiteral("ü")}},
    };
    for (const auto& c : cases) {
        TStatistikFileReader reader = Reader(c.bytes);
        ASSERT_EQ(reader.LineCount(), c.lines.size()) << c.name;
        EXPECT_EQ(reader.Eof(), c.lines.isEmpty()) << c.name;
        for (const QString& line : c.lines) {
            ASSERT_FALSE(reader.Eof()) << c.name;
            EXPECT_EQ(reader.ReadText(1, 1000), line) << c.name;
            reader.NextLine();
        }
        EXPECT_TRUE(reader.Eof()) << c.name;
    }
}

TEST_F(StatistikFileReaderTest, ReadsFieldsByColumns) {
    TStatistikFileReader reader = Reader("x\r\nab  12  \r\n");
    reader.NextLine();
    EXPECT_EQ(reader.ReadText(3, 6), QStringLiteral("12"));
    EXPECT_EQ(reader.ReadNumber(3, 6), 12);
    EXPECT_EQ(reader.ReadText(1, 2), QStringLiteral("ab"));
    EXPECT_EQ(reader.ReadText(9, 20), QString()); // past the end: nothing
    EXPECT_EQ(reader.ReadText(5, 20), QStringLiteral("12"));
    try {
        reader.ReadNumber(1, 2);
        FAIL() << "no error";
    } catch (const EInvalidRecord& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ungültiges Datenformat in Zeile 2, Spalte 1:\r")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\rDer Datensatz wird nicht importiert.")))
            << e.Message().toStdString();
    }
    EXPECT_THROW(reader.ReadNumber(9, 12), EInvalidRecord); // an empty field is no number
    reader.NextLine();
    EXPECT_TRUE(reader.Eof());
    // Unlike a column past the end, a line past the end is an error.
    EXPECT_THROW(reader.ReadText(1, 2), ERangeError);
}

TEST_F(StatistikFileReaderTest, ReadsDatesDayMonthYear) {
    // Forty filler characters put the day at column 41, the month at 43 and the year at 45. So
    // 0503197a is reported at 45, where the bad year starts, not at the date's first column or at
    // the letter.
    const QByteArray prefix(40, 'x');
    TStatistikFileReader reader =
        Reader(prefix + "05031971\r\n" + prefix + "0503197a\r\n" + prefix + "31041971\r\n" + prefix + "00000000");
    EXPECT_EQ(reader.ReadDate(41), TDateTime::EncodeDate(1971, 3, 5));
    reader.NextLine();
    try {
        reader.ReadDate(41);
        FAIL() << "no error";
    } catch (const EInvalidRecord& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ungültiges Datenformat in Zeile 2, Spalte 45:")))
            << e.Message().toStdString();
    }
    reader.NextLine();
    // 31041971 consists of digits throughout, but April has 30 days, so the date itself is
    // refused; the eight zeros below fail likewise.
    EXPECT_THROW(reader.ReadDate(41), EConvertError);
    reader.NextLine();
    EXPECT_THROW(reader.ReadDate(41), EConvertError);
}

TEST(EInvalidRecordTest, MessageCountsLinesFromOne) {
    // The column comes first and is shown as given; the line is an index from zero, so 0 is shown
    // as 1.
    EXPECT_EQ(EInvalidRecord(QStringLiteral("Ungültiges Geschlecht"), 49, 0).Message(),
              QStringLiteral("Ungültiges Datenformat in Zeile 1, Spalte 49:\rUngültiges Geschlecht\rDer Datensatz "
                             "wird nicht importiert."));
}

} // namespace
} // namespace verko::test
