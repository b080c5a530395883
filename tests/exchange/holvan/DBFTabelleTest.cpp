// The DBF layer against Debian's dbfread as the second reader.
#include "exchange/DBFTabelle.h"
#include "base/Exception.h"
#include "exchange/holvan/HolvanTestSupport.h"

#include <QtCore/QDate>
#include <QtCore/QFile>

namespace verko::test {
namespace {

// Tests the DBF table class by writing tables, reading them back with the same class and comparing
// with what dbfread sees. The usual path is to create an empty table from a field list, open it
// for writing, append a record and set its fields by name, then open it again for reading. Records
// and fields are counted from 0 when read. Later tests change bytes of finished files directly to
// check deletion marks, code pages and the refusal of damaged headers.
QList<TDBFFeld> Felder() {
    return {{QStringLiteral("NAME"), 'C', 10, 0},  {QStringLiteral("JAHR"), 'N', 4, 0},
            {QStringLiteral("BETRAG"), 'N', 8, 2}, {QStringLiteral("ANTEIL"), 'F', 8, 3},
            {QStringLiteral("OK"), 'L', 1, 0},     {QStringLiteral("DATUM"), 'D', 8, 0}};
}

// GoogleTest builds a new fixture object for each test, so every test has its own directory and
// file names cannot collide between tests. The directory is removed together with the fixture.
class DBFTabelleTest : public ::testing::Test {
protected:
    QString Datei(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FDir;
};

TEST_F(DBFTabelleTest, TypedValuesAndCutTextsReadBackByBothReaders) {
    const QString datei = Datei("T.DBF");
    TDBFTabelle::Erzeugen(datei, Felder());
    {
        auto t = TDBFTabelle::Oeffnen(datei, true);
        // The setters that follow work on the record appended last, so each record needs its own
        // call before its values.
        t->Anfuegen();
        // The field is called NAME in the table; the lower-case spelling shows that lookup ignores
        // case. The text has 16 characters for a field of ten and is cut without an error, unlike
        // a number that is too wide.
        t->SetzeText(QStringLiteral("name"), QStringLiteral("Müßig-Ärger-Übel"));
        t->SetzeZahl(QStringLiteral("JAHR"), 2017);
        t->SetzeDezimal(QStringLiteral("BETRAG"), 80.5);
        t->SetzeDezimal(QStringLiteral("ANTEIL"), 1.25);
        t->SetzeLogisch(QStringLiteral("OK"), true);
        t->SetzeDatum(QStringLiteral("DATUM"), TDateTime::EncodeDate(2009, 2, 28));
        t->Anfuegen(); // nothing set: every field blank
        t->Anfuegen();
        t->SetzeLogisch(QStringLiteral("OK"), false);
        t->SetzeText(QStringLiteral("NAME"), QStringLiteral("  Ödön "));
        t->Schliessen();
    }
    auto t = TDBFTabelle::Oeffnen(datei, false);
    ASSERT_EQ(t->DatensatzAnzahl(), 3);
    EXPECT_EQ(t->Wert(0, QStringLiteral("NAME")).toString(), "Müßig-Ärge") << "cut to ten characters";
    EXPECT_EQ(t->Wert(0, QStringLiteral("JAHR")).toLongLong(), 2017);
    EXPECT_DOUBLE_EQ(t->Wert(0, QStringLiteral("BETRAG")).toDouble(), 80.5);
    EXPECT_DOUBLE_EQ(t->Wert(0, QStringLiteral("ANTEIL")).toDouble(), 1.25);
    EXPECT_EQ(t->Wert(0, QStringLiteral("OK")).toBool(), true);
    EXPECT_EQ(t->Wert(0, QStringLiteral("DATUM")).toDate(), QDate(2009, 2, 28));
    // Record 1 was appended without values, so all six field types are checked for null here.
    for (int feld = 0; feld < t->FeldAnzahl(); ++feld)
        EXPECT_TRUE(t->Wert(1, feld).isNull()) << "blank field " << feld << " reads as null";
    EXPECT_EQ(t->Wert(2, QStringLiteral("OK")).toBool(), false);
    // A null value also converts to false, so the check before this one alone could not tell a
    // stored false from a blank field.
    EXPECT_FALSE(t->Wert(2, QStringLiteral("OK")).isNull());
    EXPECT_EQ(t->Wert(2, QStringLiteral("NAME")).toString(), "Ödön") << "trimmed";

    // The header's date of the last change (bytes 1 to 3: years since 1900, month, day) is today's.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray kopf = f.read(4);
    const QDate heute = QDate::currentDate();
    EXPECT_EQ(QDate(1900 + quint8(kopf[1]), quint8(kopf[2]), quint8(kopf[3])), heute);

    const std::vector<QJsonObject> records = DbfRead(datei);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value(QStringLiteral("NAME")).toString(), "Müßig-Ärge");
    EXPECT_EQ(records[0].value(QStringLiteral("JAHR")).toInt(), 2017);
    EXPECT_DOUBLE_EQ(records[0].value(QStringLiteral("BETRAG")).toDouble(), 80.5);
    EXPECT_EQ(records[0].value(QStringLiteral("OK")).toBool(), true);
    EXPECT_EQ(records[0].value(QStringLiteral("DATUM")).toString(), "2009-02-28");
    EXPECT_TRUE(records[1].value(QStringLiteral("DATUM")).isNull());
    // The second reader must see the same difference: a blank logical is null, while the stored
    // false in record 2 is a real value.
    EXPECT_TRUE(records[1].value(QStringLiteral("OK")).isNull());
    EXPECT_EQ(records[2].value(QStringLiteral("OK")).toBool(), false);
}

TEST_F(DBFTabelleTest, DeletedRecordsAreMarkedAndCodePagesDecodeTheSameBytes) {
    const QString datei = Datei("L.DBF");
    TDBFTabelle::Erzeugen(datei, {{QStringLiteral("NAME"), 'C', 6, 0}});
    {
        // The code page is not taken from the file here but given on opening, so writer and reader
        // must name the same one to get the same text.
        auto t = TDBFTabelle::Oeffnen(datei, true, TDBFZeichensatz::CP850);
        for (const char* name : {"Gelöscht", "Jürgen"}) {
            t->Anfuegen();
            t->SetzeText(QStringLiteral("NAME"), QString::fromUtf8(name));
        }
    }
    // The deletion flag of the first record, as dBASE sets it: header length from bytes 8-9, then '*'.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray kopf = f.read(12);
    // The length is stored low byte first. With a single field it is 32 + 32 + 1 = 65, so byte 8
    // holds 65 and byte 9 holds 0.
    const int kopfLaenge = quint8(kopf[8]) | (quint8(kopf[9]) << 8);
    // The first byte after the header is the deletion flag of record 0, so one written byte is
    // enough to mark it.
    f.seek(kopfLaenge);
    f.write("*");
    f.close();

    auto cp850 = TDBFTabelle::Oeffnen(datei, false, TDBFZeichensatz::CP850);
    // Our reader still counts a deleted record and keeps its index; callers have to ask for the
    // flag. dbfread, further down, leaves the record out instead.
    ASSERT_EQ(cp850->DatensatzAnzahl(), 2);
    EXPECT_TRUE(cp850->IstGeloescht(0));
    EXPECT_FALSE(cp850->IstGeloescht(1));
    EXPECT_EQ(cp850->Wert(1, 0).toString(), "Jürgen");
    auto ansi = TDBFTabelle::Oeffnen(datei, false, TDBFZeichensatz::Windows1252);
    // Reading with the wrong code page raises no error, it only gives another character, so a
    // mix-up shows in the text alone.
    EXPECT_EQ(ansi->Wert(1, 0).toString(), QString::fromUtf8("J\u0081rgen")) << "CP850's ü is byte 0x81";

    const std::vector<QJsonObject> records = DbfRead(datei, "cp850");
    ASSERT_EQ(records.size(), 1u) << "dbfread skips the deleted record";
    EXPECT_EQ(records[0].value(QStringLiteral("NAME")).toString(), "Jürgen");
}

TEST_F(DBFTabelleTest, WrongFieldsTypesAndWidthsFailWithTheirMessage) {
    const QString datei = Datei("F.DBF");
    TDBFTabelle::Erzeugen(datei, Felder());
    auto t = TDBFTabelle::Oeffnen(datei, true);
    t->Anfuegen();
    // Returns the message of the exception, or an empty string if the call went through, so an
    // expected message also proves that something was thrown.
    const auto meldung = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(meldung([&] { t->SetzeText(QStringLiteral("FEHLT"), QStringLiteral("x")); }),
              QStringLiteral("Die Tabelle %1 hat kein Feld FEHLT.").arg(datei));
    EXPECT_EQ(meldung([&] { t->SetzeText(QStringLiteral("JAHR"), QStringLiteral("x")); }),
              QStringLiteral("Das Feld JAHR der Tabelle %1 hat nicht den passenden Typ.").arg(datei));
    // JAHR is four characters wide and 12345 needs five. A number is refused, since cutting it
    // would store a different value.
    EXPECT_EQ(meldung([&] { t->SetzeZahl(QStringLiteral("JAHR"), 12345); }),
              QStringLiteral("Der Wert 12345 passt nicht in das Feld JAHR der Tabelle %1.").arg(datei));
    EXPECT_EQ(meldung([&] { TDBFTabelle::Oeffnen(Datei("FEHLT.DBF"), false); }),
              QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(Datei("FEHLT.DBF")));
    auto lesen = TDBFTabelle::Oeffnen(datei, false);
    EXPECT_FALSE(meldung([&] { lesen->Anfuegen(); }).isEmpty()) << "a table opened for reading takes no record";
}

// Damaged tables: the header's record length or header length does not fit the fields, the file ends early, or it
// is no table at all. Each is refused whole; none is read from the wrong bytes.
TEST_F(DBFTabelleTest, DamagedTablesAreRefusedWhole) {
    const QString vorlage = Datei("GUT.DBF");
    TDBFTabelle::Erzeugen(vorlage, {{QStringLiteral("NAME"), 'C', 6, 0}, {QStringLiteral("JAHR"), 'N', 4, 0}});
    {
        auto t = TDBFTabelle::Oeffnen(vorlage, true);
        for (int i = 0; i < 3; ++i) {
            t->Anfuegen();
            // JAHR stays blank; the damage tests depend on lengths and counts, not on the values.
            t->SetzeText(QStringLiteral("NAME"), QStringLiteral("Anna"));
        }
    }
    QFile f(vorlage);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gut = f.readAll();
    // The header is 32 bytes of general data, 32 for each of the two fields and one end byte, 97
    // in all. A record is the deletion flag plus the field widths, 11 bytes. The offsets below
    // build on these two numbers.
    const int kopf = 32 + 2 * 32 + 1, satz = 1 + 6 + 4;
    // Takes the bytes by value and returns the changed copy, so the good file stays intact for the
    // next case.
    const auto le16 = [](QByteArray b, int pos, int wert) {
        b[pos] = char(wert & 0xFF);
        b[pos + 1] = char(wert >> 8);
        return b;
    };
    // Records padded by three bytes each, as a file whose header claims a longer record.
    QByteArray gepolstert = le16(gut.left(kopf), 10, satz + 3);
    for (int i = 0; i < 3; ++i)
        gepolstert += gut.mid(kopf + i * satz, satz) + QByteArray(3, ' ');
    const auto le32 = [](QByteArray b, int pos, quint32 wert) {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = char((wert >> (8 * i)) & 0xFF);
        return b;
    };
    // Bytes 4 to 7 hold the record count, 8 and 9 the header length, 10 and 11 the record length.
    // The truncated case keeps 97 + 11 + 4 bytes: one whole record and four bytes of the second,
    // hence the message that the file contains 1 while the header counts 3.
    const struct {
        const char* fall;
        QByteArray bytes;
        const char* zaehlung; // what the refusal says after "kann nicht geöffnet werden."
    } faelle[] = {
        {"record length larger", gepolstert, ""},
        {"record length smaller", le16(gut, 10, satz - 1), ""},
        {"header length larger", le16(gut.left(kopf), 8, kopf + 32) + QByteArray(32, '\0') + gut.mid(kopf), ""},
        {"header length smaller", le16(gut, 8, kopf - 32), ""},
        {"truncated", gut.left(kopf + satz + 4), " Ihr Kopf zählt 3 Datensätze, die Datei enthält 1."},
        {"the header counts fewer records", le32(gut, 4, 2), " Ihr Kopf zählt 2 Datensätze, die Datei enthält 3."},
        {"the header counts none", le32(gut, 4, 0), " Ihr Kopf zählt 0 Datensätze, die Datei enthält 3."},
        {"not a table", QByteArray("NAME;JAHR\r\nAnna;2017\r\n"), ""},
    };
    // Shows that the template itself is accepted, so a refusal below comes from the damage and not
    // from the way the file was built.
    ASSERT_EQ(TDBFTabelle::Oeffnen(vorlage, false)->DatensatzAnzahl(), 3) << "the undamaged table opens";
    for (const auto& fall : faelle) {
        const QString datei = Datei("KAPUTT.DBF");
        QFile k(datei);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
        k.write(fall.bytes);
        k.close();
        // Stays empty if the damaged table opens, which then fails the comparison below.
        QString meldung;
        try {
            TDBFTabelle::Oeffnen(datei, false);
        } catch (const Exception& e) {
            meldung = e.Message();
        }
        EXPECT_EQ(meldung, QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(datei) +
                               QString::fromUtf8(fall.zaehlung))
            << fall.fall;
    }
    // Without the end mark the records are counted all the same.
    const QString ohneEnde = Datei("OHNEENDE.DBF");
    QFile o(ohneEnde);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keeps exactly 97 + 3 * 11 = 130 bytes, so the file ends with the last record.
    o.write(gut.left(kopf + 3 * satz));
    o.close();
    EXPECT_EQ(TDBFTabelle::Oeffnen(ohneEnde, false)->DatensatzAnzahl(), 3);
}

TEST_F(DBFTabelleTest, TheFileOfTheGivenLetterCaseIsOpened) {
    // The two names differ only in the case of the extension, which takes a file system that
    // distinguishes case. The differing field names tell which of the two files was opened.
    TDBFTabelle::Erzeugen(Datei("s_2017.dbf"), {{QStringLiteral("KLEIN"), 'C', 1, 0}});
    TDBFTabelle::Erzeugen(Datei("s_2017.DBF"), {{QStringLiteral("GROSS"), 'C', 1, 0}});
    EXPECT_EQ(TDBFTabelle::Oeffnen(Datei("s_2017.DBF"), false)->Feld(0).Name, "GROSS");
    EXPECT_EQ(TDBFTabelle::Oeffnen(Datei("s_2017.dbf"), false)->Feld(0).Name, "KLEIN");
    EXPECT_FALSE(QFile::exists(Datei("s_2017.cpg")));
}

} // namespace
} // namespace verko::test
