/*
 * Checks an INI file class by comparing what it reads and writes with exact bytes on disk. A test
 * puts raw bytes into a temporary folder, works through one or more TIniFile objects and then
 * compares the file or reads it with a new object. Changes stay in the object until UpdateFile or
 * the destructor writes them, which is why many tests put the object into an inner block. Besides
 * lookup and typed values, the cases cover what must survive a write: broken lines, layout,
 * encoding, permissions and the keys of a second writer.
 */
#include "base/IniFile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

// GoogleTest builds a new fixture for each test, so each has its own empty folder and no file is
// left over from another one.
class IniFileTest : public ::testing::Test {
protected:
    QString Path(const char* name = "test.ini") const { return FDir.filePath(QString::fromLatin1(name)); }

    // Replaces the whole content of an existing file, and the QFile closes it on return. The
    // ASSERT leaves only this helper on failure; the calling test goes on.
    void WriteBytes(const QByteArray& bytes, const char* name = "test.ini") const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The placeholder text keeps a missing file apart from an empty one in a comparison.
    QByteArray ReadBytes(const char* name = "test.ini") const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Deletes the folder with its files when the fixture is destroyed. Objects local to a test are
    // gone by then, so a write from their destructor still finds the folder.
    QTemporaryDir FDir;
};

} // namespace

TEST_F(IniFileTest, WindowsLookupRules) {
    WriteBytes("; comment=not a key\r\n"
               "[Anmeldung]\r\n"
               "  Datenbankrechner  =   server01   \r\n"
               "BENUTZERNAME=erster\r\n"
               "benutzername=zweiter\r\n"
               "Pfad=\"C:\\Programme\\Verko\"\r\n"
               "Einfach='x y'\r\n"
               "Halb=\"offen\r\n"
               "Leer=\r\n"
               "[ Server ]\n"
               "Datenbankpfad=/var/lib/mysql\n"
               "[anmeldung]\r\n"
               "Datenbankname=spaeter\r\n");
    const TIniFile ini(Path());
    const struct {
        const char* name;
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"key and value trimmed", "Anmeldung", "Datenbankrechner", "server01"},
        {"section and key case", "ANMELDUNG", "datenbankrechner", "server01"},
        {"first of two equal keys", "Anmeldung", "Benutzername", "erster"},
        {"double quotes taken off", "Anmeldung", "Pfad", "C:\\Programme\\Verko"},
        {"single quotes taken off", "Anmeldung", "Einfach", "x y"},
        {"one quote stays", "Anmeldung", "Halb", "\"offen"},
        {"empty value", "Anmeldung", "Leer", ""},
        {"section name trimmed, LF line ends", "server", "Datenbankpfad", "/var/lib/mysql"},
        {"second equal section is not read", "Anmeldung", "Datenbankname", "<default>"},
        {"comment is no key", "", "; comment", "<default>"},
    };
    // The default is a text that stands nowhere in the file. So an empty result for Leer means the
    // key was found, and the default means it was not.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected))
            << c.name;
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("SERVER")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Report")));
    // A key with an empty value exists, although its text alone would not show that.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("anmeldung"), QStringLiteral("LEER")));
    // Keys come in file order and in the spelling of the file. Of the two spellings of
    // Benutzername only the first is listed, and Datenbankname from the second section of that
    // name is missing.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Anmeldung")),
              QStringList({"Datenbankrechner", "BENUTZERNAME", "Pfad", "Einfach", "Halb", "Leer"}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Anmeldung")).first(), QStringLiteral("Datenbankrechner=server01"));
    // Sections that differ only in case are listed once, in the spelling of the first.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Anmeldung", "Server"}));
}

TEST_F(IniFileTest, TypedValuesAndTheirDefaults) {
    WriteBytes(
        "[T]\r\n"
        "dec=42\r\nneg=-17\r\nplus=+7\r\nhex=$1F\r\nhex0x=0x1f\r\nhexall=$FFFFFFFF\r\nbig=99999999999\r\n"
        "junk=12a\r\nempty=\r\nfloatc=1,5\r\nfloatdot=1.5\r\nfloate=-2,5E-3\r\nword=true\r\nzero=0\r\n"
        "two=2\r\ndate=1.2.2003\r\ndatefull=01.02.2003\r\ndatetime=01.02.2003 10:30:15\r\nbaddate=31.02.2003\r\n");
    const TIniFile ini(Path());
    const QString t = QStringLiteral("T");
    const struct {
        const char* key;
        int expected;
    } ints[] = {{"dec", 42},   {"neg", -17},   {"plus", 7},     {"hex", 31},       {"hex0x", 31},   {"hexall", -1},
                {"big", -999}, {"junk", -999}, {"empty", -999}, {"missing", -999}, {"floatc", -999}};
    // Hex covers the full 32 bits, so $FFFFFFFF comes back as -1. A decimal number too large for
    // an int gives the default, as does text with anything after the digits, such as 12a or 1,5.
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger(t, QString::fromLatin1(c.key), -999), c.expected) << c.key;

    const struct {
        const char* key;
        bool defaultValue;
        bool expected;
    } bools[] = {{"dec", false, true},   {"zero", true, false}, {"two", false, true},
                 {"word", false, false}, {"word", true, true},  {"missing", true, true}};
    // A number other than zero counts as true, so 2 does too. The text true is no number: it is
    // tried with both defaults to show that the default comes back and not a parsed value.
    for (const auto& c : bools)
        EXPECT_EQ(ini.ReadBool(t, QString::fromLatin1(c.key), c.defaultValue), c.expected) << c.key;

    const struct {
        const char* key;
        double expected;
    } floats[] = {{"floatc", 1.5}, {"floate", -0.0025}, {"dec", 42}, {"floatdot", 1.5}, {"word", -1}, {"empty", -1}};
    // The default of -1 is no expected value of a readable entry, so a failed parse cannot pass
    // for a result.
    for (const auto& c : floats)
        EXPECT_DOUBLE_EQ(ini.ReadFloat(t, QString::fromLatin1(c.key), -1), c.expected) << c.key;

    const TDateTime fallback = TDateTime::EncodeDate(2000, 1, 1);
    EXPECT_EQ(ini.ReadDate(t, QStringLiteral("date"), fallback), TDateTime::EncodeDate(2003, 2, 1));
    EXPECT_EQ(ini.ReadDate(t, QStringLiteral("datefull"), fallback), TDateTime::EncodeDate(2003, 2, 1));
    // 31.02.2003 has the right form but is no day of the calendar. It must give the default and
    // not roll over into March.
    EXPECT_EQ(ini.ReadDate(t, QStringLiteral("baddate"), fallback), fallback);
    EXPECT_EQ(ini.ReadDate(t, QStringLiteral("word"), fallback), fallback);
    EXPECT_EQ(ini.ReadDateTime(t, QStringLiteral("datetime"), fallback).ToGermanDateTime(),
              QStringLiteral("01.02.2003 10:30:15"));
}

TEST_F(IniFileTest, WritesTheWindowsTextForms) {
    {
        TIniFile ini(Path());
        const QString s = QStringLiteral("S");
        ini.WriteBool(s, QStringLiteral("Ja"), true);
        ini.WriteBool(s, QStringLiteral("Nein"), false);
        ini.WriteInteger(s, QStringLiteral("Zahl"), -5);
        ini.WriteFloat(s, QStringLiteral("Halb"), 1.5);
        ini.WriteFloat(s, QStringLiteral("Gross"), 1e20);
        ini.WriteFloat(s, QStringLiteral("Klein"), 1.5e-10);
        ini.WriteFloat(s, QStringLiteral("Zehntausendstel"), 0.0001);
        ini.WriteDate(s, QStringLiteral("Datum"), TDateTime::EncodeDate(2014, 4, 1));
        // A moment at midnight is written as the date alone; the next line adds half a day and
        // gets 12:00:00 behind the date.
        ini.WriteDateTime(s, QStringLiteral("OhneZeit"), TDateTime::EncodeDate(2014, 4, 1));
        ini.WriteDateTime(s, QStringLiteral("MitZeit"), TDateTime::EncodeDate(2014, 4, 1) + 0.5);
        ini.WriteString(s, QStringLiteral("Text"), QString::fromUtf8("Größe €"));
        // A line break inside a value would start a new line in the file, and the rest of the
        // value would be lost to the reader. Each break becomes one space, also the two characters
        // of CR LF.
        ini.WriteString(s, QStringLiteral("Zeilen"), QStringLiteral("a\r\nb\nc"));
        ini.UpdateFile();
    }
    // The e of Größe is written as \x65 because a hex escape takes in every hex digit that
    // follows, and a plain e would become part of \xDF.
    EXPECT_EQ(ReadBytes(), QByteArray("[S]\r\nJa=1\r\nNein=0\r\nZahl=-5\r\nHalb=1,5\r\nGross=1E20\r\nKlein=1,5E-10\r\n"
                                      "Zehntausendstel=0,0001\r\nDatum=01.04.2014\r\nOhneZeit=01.04.2014\r\n"
                                      "MitZeit=01.04.2014 12:00:00\r\nText=Gr\xF6\xDF\x65 \x80\r\nZeilen=a b c\r\n"));
}

TEST_F(IniFileTest, BrokenAndForeignLinesSurviveAWriteBack) {
    // Apart from the valid entries it holds lines that cannot be read as a key or section: text
    // before the first section, a line without an equals sign, one without a key, and a header
    // without its closing bracket. They have to stay in place, because the object writes the whole
    // file back.
    const QByteArray original("vor jeder Sektion\r\n"
                              "[Eins]\r\n"
                              "kaputt ohne Gleichheitszeichen\r\n"
                              "=ohne Schluessel\r\n"
                              "; Kommentar\r\n"
                              "Zahl=keine Zahl\r\n"
                              "Fremd=\x81\x8D\x8F\x90\x9D\xFF\x01 utf8: \xC3\xA4\r\n"
                              "[Halbe Sektion\r\n"
                              "\r\n"
                              "[Zwei]\r\n"
                              "A=1\r\n");
    WriteBytes(original);
    {
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Eins"), QStringLiteral("Zahl"), 24), 24);
        // One character per byte: 7 raw bytes, 7 for the text with its two spaces, and 2 for the
        // UTF-8 pair, which is not joined into one.
        EXPECT_EQ(ini.ReadString(QStringLiteral("Eins"), QStringLiteral("Fremd"), QString()).size(), 16);
        ini.WriteInteger(QStringLiteral("Eins"), QStringLiteral("Zahl"), 12);
        ini.UpdateFile();
    }
    // Only the changed line may differ, so the expected file is the original with that one
    // replacement.
    QByteArray expected = original;
    expected.replace("Zahl=keine Zahl", "Zahl=12");
    EXPECT_EQ(ReadBytes(), expected);
}

TEST_F(IniFileTest, NewKeysAndSectionsKeepTheLayout) {
    WriteBytes("[Eins]\r\nA=1\r\n\r\n[Zwei]\r\nB=2\r\n");
    {
        TIniFile ini(Path());
        // Finds [Eins] despite the small letter. The new key goes behind the last entry and before
        // the blank line, so the gap between the sections stays.
        ini.WriteString(QStringLiteral("eins"), QStringLiteral("Neu"), QStringLiteral("x"));
        // A new section goes to the end of the file, with a blank line before it.
        ini.WriteString(QStringLiteral("Drei"), QStringLiteral("C"), QStringLiteral("3"));
        // The line is replaced where it stands, but takes the spelling of the key from this call:
        // B=2 becomes b=22.
        ini.WriteString(QStringLiteral("Zwei"), QStringLiteral("b"), QStringLiteral("22"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Drei"), QStringLiteral("c"), QString()), QStringLiteral("3"))
            << "a change is visible before it is written";
    } // the destructor writes
    EXPECT_EQ(ReadBytes(), QByteArray("[Eins]\r\nA=1\r\nNeu=x\r\n\r\n[Zwei]\r\nb=22\r\n\r\n[Drei]\r\nC=3\r\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    WriteBytes("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    TIniFile ini(Path());
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("X"));
    // Deleting a key that does not exist must neither raise nor change the other keys.
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("fehlt"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("A")), QStringList({"y"}));
    // Takes out [A] and [a] together. If only the first went, the second would become visible to
    // lookups and w=4 would appear as a value of A.
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A"))) << "every section of that name is gone";
    // The section has to be made anew, so it lands behind [B] and not at its old place.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("neu"), QStringLiteral("5"));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(), QByteArray("[B]\r\nz=3\r\n\r\n[A]\r\nneu=5\r\n"));
}

TEST_F(IniFileTest, TwoWritersOfOneFileKeepEachOthersKeys) {
    WriteBytes("[S]\r\nGemeinsam=alt\r\n");
    // Both objects exist before either writes. If second simply wrote out what it knows, VomErsten
    // would be lost; it has to put its own changes onto the content that first left on disk.
    TIniFile first(Path());
    TIniFile second(Path());
    first.WriteString(QStringLiteral("S"), QStringLiteral("VomErsten"), QStringLiteral("1"));
    first.WriteString(QStringLiteral("S"), QStringLiteral("Gemeinsam"), QStringLiteral("erster"));
    second.WriteString(QStringLiteral("S"), QStringLiteral("VomZweiten"), QStringLiteral("2"));
    second.WriteString(QStringLiteral("S"), QStringLiteral("Gemeinsam"), QStringLiteral("zweiter"));
    first.UpdateFile();
    second.UpdateFile();
    // A third object is used because the first two also hold their own changes and could answer
    // from those.
    const TIniFile check(Path());
    EXPECT_EQ(check.ReadString(QStringLiteral("S"), QStringLiteral("VomErsten"), QString()), QStringLiteral("1"));
    EXPECT_EQ(check.ReadString(QStringLiteral("S"), QStringLiteral("VomZweiten"), QString()), QStringLiteral("2"));
    EXPECT_EQ(check.ReadString(QStringLiteral("S"), QStringLiteral("Gemeinsam"), QString()), QStringLiteral("zweiter"))
        << "the last writer of a key wins";
}

TEST_F(IniFileTest, NothingChangedWritesNothingAndAFailedWriteRaises) {
    {
        // Asking for a missing key returns the default without storing it, so the destructor at
        // the end of the block has nothing to write and creates no file.
        TIniFile ini(Path("nie.ini"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_FALSE(QFile::exists(Path("nie.ini")));

    // The folder fehlt is not created, so opening the file for writing must fail.
    TIniFile ini(FDir.filePath(QStringLiteral("fehlt/ordner.ini")));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);
    // After a failed write the value is still readable and a later UpdateFile can try again.
    // Clearing the flag before the write succeeded would lose the change silently.
    EXPECT_TRUE(ini.Modified()) << "the change stays pending";
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("v"));
}

TEST_F(IniFileTest, TextOutsideWindows1252IsWrittenAsMarkedUtf8AndReadBack) {
    // Polish and Cyrillic letters and a symbol that takes four bytes in UTF-8 and two code units
    // in a QString. Windows-1252 cannot hold them, and a replacement character would make the path
    // useless.
    const QString pfad = QString::fromUtf8("/home/schule/Łódź/Документы/\xF0\x9F\x93\x81 Ablage/");
    {
        TIniFile ini(Path());
        ini.WriteString(QStringLiteral("Server"), QStringLiteral("Backuppfad"), pfad);
        // This value alone would fit into Windows-1252. The encoding belongs to the whole file,
        // though, so it is written as UTF-8 too.
        ini.WriteString(QStringLiteral("Server"), QStringLiteral("Ort"), QString::fromUtf8("Köln €"));
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadBytes(), QByteArray("\xEF\xBB\xBF[Server]\r\nBackuppfad=") + pfad.toUtf8() + QByteArray("\r\nOrt=") +
                               QString::fromUtf8("Köln €").toUtf8() + "\r\n");
    TIniFile again(Path());
    EXPECT_EQ(again.ReadString(QStringLiteral("server"), QStringLiteral("BACKUPPFAD"), QString()), pfad);
    // The mark must be taken off before the lines are read; otherwise it would stand before the
    // bracket of the first section and that section would not be found.
    EXPECT_EQ(again.ReadSections(), QStringList({QStringLiteral("Server")}));

    // A file once in UTF-8 stays so, even when the character that needed it is gone.
    {
        TIniFile ini(Path());
        ini.WriteString(QStringLiteral("Server"), QStringLiteral("Backuppfad"), QStringLiteral("/home/schule/"));
        ini.UpdateFile();
    }
    EXPECT_TRUE(ReadBytes().startsWith("\xEF\xBB\xBF[Server]\r\nBackuppfad=/home/schule/\r\n"));
    // Ort was not touched in this round, so its bytes are still UTF-8 and must be read as such.
    EXPECT_EQ(TIniFile(Path()).ReadString(QStringLiteral("Server"), QStringLiteral("Ort"), QString()),
              QString::fromUtf8("Köln €"));
}

TEST_F(IniFileTest, AnUnmarkedFileIsWindows1252AndStaysSo) {
    // As earlier installations wrote it: umlauts, the euro sign and one of the five undefined bytes.
    const QByteArray original("[Eingabehilfe]\r\nLetzterWohnort=K\xF6ln\r\nBetrag=5 \x80\r\nRoh=\x81\r\n");
    WriteBytes(original);
    {
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Eingabehilfe"), QStringLiteral("LetzterWohnort"), QString()),
                  QString::fromUtf8("Köln"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Eingabehilfe"), QStringLiteral("Betrag"), QString()),
                  QString::fromUtf8("5 €"));
        ini.WriteString(QStringLiteral("Eingabehilfe"), QStringLiteral("LetzterGeburtsort"),
                        QString::fromUtf8("Görlitz"));
        ini.UpdateFile();
    }
    // The new value takes one byte for its ö like the old ones, and the undefined byte \x81 comes
    // through the round trip unchanged.
    EXPECT_EQ(ReadBytes(), original + "LetzterGeburtsort=G\xF6rlitz\r\n");
    // Bytes that look like UTF-8 in a file without the mark are Windows-1252 all the same.
    WriteBytes("[A]\r\nB=\xC3\xA4\r\n");
    // Two bytes give two characters here; guessing the encoding from the content would give a
    // single ä.
    EXPECT_EQ(TIniFile(Path()).ReadString(QStringLiteral("A"), QStringLiteral("B"), QString()),
              QString::fromUtf8("Ã¤"));
}

TEST_F(IniFileTest, ANewFileGetsThePermissionsAskedForAnExistingOneKeepsItsOwn) {
    const auto privat = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto geteilt = privat | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    // Keeps only the owner, group and other bits. QFile also reports the rights of the current
    // user as flags of their own, and with those the comparison with the values above would fail.
    const auto bits = [](const QString& path) {
        return QFile(path).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    {
        TIniFile ini(Path("privat.ini"));
        // Has to be set before the write, since that is what creates the file.
        ini.SetNewFilePermissions(privat);
        ini.WriteString(QStringLiteral("Benutzer"), QStringLiteral("Passwort"), QStringLiteral("x"));
        ini.UpdateFile();
    }
    EXPECT_EQ(bits(Path("privat.ini")), privat);
    {
        // Group write survives the process's umask.
        TIniFile ini(Path("geteilt.ini"));
        // Rights passed at creation are cut by the umask: with 022, a wanted 0664 would end as
        // 0644 and the group could not write. They have to be set on the file itself.
        ini.SetNewFilePermissions(geteilt);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"));
        ini.UpdateFile();
    }
    EXPECT_EQ(bits(Path("geteilt.ini")), geteilt);
    WriteBytes("[A]\r\n", "alt.ini");
    // The existing file gets group read, which privat lacks, so taking over the requested rights
    // would show in the comparison.
    ASSERT_TRUE(QFile::setPermissions(Path("alt.ini"), privat | QFileDevice::ReadGroup));
    {
        TIniFile ini(Path("alt.ini"));
        ini.SetNewFilePermissions(privat);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"));
        ini.UpdateFile();
    }
    EXPECT_EQ(bits(Path("alt.ini")), privat | QFileDevice::ReadGroup);
}

TEST_F(IniFileTest, AMarkBeforeBytesThatAreNoUtf8IsReadAsWindows1252) {
    // The byte \xFC never occurs in valid UTF-8, so the mark at the start is contradicted by the
    // content. Decoding as UTF-8 anyway would replace the byte and lose it at the next write.
    const QByteArray original("\xEF\xBB\xBF[Eigenes]\r\nWert=M\xFCll \x81\r\n");
    WriteBytes(original);
    {
        TIniFile ini(Path());
        // The ü is read from its single byte, and the undefined byte \x81 becomes the character
        // with the same code, written here as \xC2\x81. That gives each byte a character of its
        // own to be written back from.
        EXPECT_EQ(ini.ReadString(QStringLiteral("Eigenes"), QStringLiteral("Wert"), QString()),
                  QString::fromUtf8("Müll \xC2\x81"));
        ini.WriteString(QStringLiteral("Eigenes"), QStringLiteral("Neu"), QStringLiteral("1"));
        ini.UpdateFile();
    }
    // The mark stays at the start too, although the text behind it is written as Windows-1252.
    EXPECT_EQ(ReadBytes(), original + "Neu=1\r\n") << "every byte stays";
}
