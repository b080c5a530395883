// A bank-code file that does not hold the central bank's fixed-width records is refused with its name and first bad
// line, instead of serving searches that read bank codes and BICs from the wrong places.
#include "model/VerkoIBAN.h"

#include "support/BankCodeFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using verko::test::BankRecord;

// Builds one record in which just the bank code and the record number vary. The other fields are
// the same in every record, so a refused case differs from an accepted one by what its table row
// changes.
QString Satz(const char* blz, const char* satz) {
    return BankRecord(QString::fromLatin1(blz), '1', QStringLiteral("Beispielbank Köln"), QStringLiteral("50447"),
                      QStringLiteral("Köln"), QStringLiteral("TESTDEFFXXX"), QString::fromLatin1(satz));
}

// Ends each line with CR LF, the last one included. The accepted case built this way must still
// give two lines, so the final line break may not count as a third, empty one.
QByteArray Cp1252(const QStringList& lines) {
    return ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray Utf16LE(const QString& text) {
    QByteArray bytes;
    // Low byte first, then high byte. For the characters used here the high byte is zero, which is
    // why the expected message shows a question mark after each character.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Zufall() {
    QByteArray bytes;
    quint32 x = 2463534242u; // a fixed xorshift sequence: the same bytes on every run
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

// Length is checked in characters after decoding: the ö takes two bytes in UTF-8, yet that file is
// accepted. Without a byte-order mark the UTF-16 bytes are taken singly, so 168 characters become
// 336. The quoted line is cut after 60 characters: the CSV header has 64 and loses ";BIC" to the
// dots.
TEST(BankCodeFileRecordsTest, FileOfOtherLinesIsRefusedNamingItAndTheFirstBadLine) {
    const QString gut1 = Satz("37040044", "1");
    const QString gut2 = Satz("50010517", "2");
    // The two characters in the middle are letters O, not zeros. The record keeps its 168
    // characters, so it passes the length check and fails on the bank code alone.
    const QString blzMitBuchstabe = Satz("3704OO44", "3");
    const QString kopf = QStringLiteral("Bankleitzahl;Merkmal;Bezeichnung;PLZ;Ort;Kurzbezeichnung;PAN;BIC");
    const struct {
        const char* Name;
        QByteArray Inhalt;
        const char* Fehler; // after the file's name; empty: accepted
    } cases[] = {
        {"records", Cp1252({gut1, gut2}), ""},
        {"records with LF only", ToCp1252(gut1 + "\n" + gut2), ""},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + (gut1 + "\r\n" + gut2).toUtf8(), ""},
        {"empty", QByteArray(), " ist leer."},
        {"only line breaks", "\r\n\r\n", "Zeile 1 hat 0 statt 168 Zeichen:"},
        {"random bytes", Zufall(), "Zeile 1 hat "},
        {"UTF-16 without byte-order mark", Utf16LE(gut1 + "\r\n" + gut2 + "\r\n"),
         "Zeile 1 hat 336 statt 168 Zeichen:\r\n3?7?0?4?0?0?4?4?1?B?e?i?s?p?i?e?l?b?a?n?k? ?K?"},
        {"a CSV export", Cp1252({kopf, gut1}),
         "Zeile 1 hat 64 statt 168 Zeichen:\r\nBankleitzahl;Merkmal;Bezeichnung;PLZ;Ort;Kurzbezeichnung;PAN..."},
        {"a shortened second line", Cp1252({gut1, gut2.left(150)}), "Zeile 2 hat 150 statt 168 Zeichen:"},
        {"a longer third line", Cp1252({gut1, gut2, gut2 + " "}), "Zeile 3 hat 169 statt 168 Zeichen:"},
        {"an empty line between records", Cp1252({gut1, "", gut2}), "Zeile 2 hat 0 statt 168 Zeichen:"},
        {"a bank code with letters", Cp1252({gut1, blzMitBuchstabe}),
         "Zeile 2 beginnt nicht mit einer achtstelligen Bankleitzahl:\r\n3704OO441Beispielbank Köln"},
        {"a seven-digit bank code", Cp1252({" " + gut1.mid(1)}),
         "Zeile 1 beginnt nicht mit einer achtstelligen Bankleitzahl:"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("blz.txt"));
        {
            // The inner block closes the file before the service opens it; otherwise the content
            // could still sit in the write buffer.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Inhalt);
        }
        const QString fehler = QString::fromUtf8(c.Fehler);
        try {
            TVerkoIBAN service(path, {folder.path()});
            EXPECT_TRUE(fehler.isEmpty()) << c.Name << ": accepted";
            if (fehler.isEmpty()) {
                // Accepted files hold two records each, and the scan must find an account whose
                // bank code is that of the first one. This shows that the fields are read from the
                // right places, not just that nothing was thrown.
                EXPECT_EQ(service.Lines().size(), 2) << c.Name;
                EXPECT_TRUE(service.Autoscan(QStringLiteral("Kto. 123456 BLZ 37040044"), true)) << c.Name;
            }
        } catch (const EBLZFileUngueltig& e) {
            ASSERT_FALSE(fehler.isEmpty()) << c.Name << ": " << e.Message().toStdString();
            // A leading blank in the table selects the message for an empty file, where the text
            // goes on directly after the quoted path. The other entries follow the sentence that
            // says it is no bank-code file.
            const QString anfang = fehler.startsWith(QLatin1Char(' '))
                                       ? QStringLiteral("Die Datei mit den Bankleitzahlen \"%1\"").arg(path)
                                       : QStringLiteral("Die Datei \"%1\" ist keine Bankleitzahlendatei der "
                                                        "Deutschen Bundesbank: ")
                                             .arg(path);
            EXPECT_TRUE(e.Message().startsWith(anfang + fehler)) << c.Name << ": " << e.Message().toStdString();
        }
    }
}

// The callers go on as without a file: the refusal is caught where a missing file is.
TEST(BankCodeFileRecordsTest, SharedServiceRefusesTheFileAsItWouldAMissingOne) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("blz.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Zufall());
    }
    // The switch is static state that the shared service reads its path from, so it must be set
    // before VerkoIBAN() is called.
    TVerkoIBAN::SetBLZFileSwitch(path);
    try {
        VerkoIBAN();
        ADD_FAILURE() << "random bytes accepted";
    } catch (const EBLZFileNotFound& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Zeile 1"))) << e.Message().toStdString();
    }
    // Puts the switch back so that later tests do not get the path of a folder that is deleted
    // with this test. The checks above do not return early, so this is also reached after one of
    // them fails.
    TVerkoIBAN::SetBLZFileSwitch(QString());
}

} // namespace
