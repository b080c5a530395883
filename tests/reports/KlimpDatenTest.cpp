// The pure parts of the group statistics file: the language list and its elective codes, the origin-key tables,
// the previous-year pattern and the fields of a group line.
#include "reports/KlimpDaten.h"
#include "reports/FSPList.h"
#include "reports/StatistikFileWriter.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// WahlfreiSchluessel goes by the last digit of the key and adds 40, so 1 and 21 both give 41 and
// 123 gives 42. Only the nine looks further: 19 gives 49, while 29 and 39 give 59.
// WahlfreiBezeichnung is then asked with the resulting code, not with the key.
TEST(FSPListTest, ElectiveCodesAndNames) {
    struct Case {
        int key, code;
        const char* name;
    };
    const Case cases[] = {
        {1, 41, "Wahlunterr. (AG) - Englisch"},
        {21, 41, "Wahlunterr. (AG) - Englisch"},
        {12, 42, "Wahlunterr. (AG) - Französisch"},
        {33, 43, "Wahlunterr. (AG) - Latein"},
        {24, 44, "Wahlunterr. (AG) - Russisch"},
        {5, 45, "Wahlunterr. (AG) - Spanisch"},
        {36, 46, "Wahlunterr. (AG) - Griechisch"},
        {17, 47, "Wahlunterr. (AG) - Niederländisch"},
        {28, 48, "Wahlunterr. (AG) - Italienisch"},
        {19, 49, "Wahlunterr. (AG) - Chinesisch"},
        {29, 59, "Wahlunterr. (AG) - Sonstige"},
        {39, 59, "Wahlunterr. (AG) - Sonstige"},
        {10, 40, ""},
        {123, 42, "Wahlunterr. (AG) - Französisch"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tFSPList::WahlfreiSchluessel(c.key), c.code) << c.key;
        EXPECT_EQ(tFSPList::WahlfreiBezeichnung(c.code), QString::fromUtf8(c.name)) << c.key;
    }
    // 50 lies between the named codes 49 and 59 and must have no name, just as code 40 above has
    // none.
    EXPECT_EQ(tFSPList::WahlfreiBezeichnung(50), QString());
}

// Both forms of Add fill the same sorted list. Key 12 comes twice through the short form, so the
// counts become 2 + 1 = 3 and fWeib 1 + 0 = 1, and the name given last replaces the earlier one.
TEST(FSPListTest, AddKeepsKeysSortedAndSums) {
    tFSPList list;
    list.Add(12, 2, QStringLiteral("Französisch"), 1);
    list.Add(1, 3, QStringLiteral("Englisch"), 2);
    list.Add(12, 1, QStringLiteral("Französisch 2"), 0);
    // Only an elective second or third language of query kind 1 is mapped.
    list.Add(1, 12, QStringLiteral("Französisch"), 2, 2, 1, 1);
    // Key 12 turns into the elective code 42 here and in the call before. The sixth argument goes
    // to fWeib, 1 before and 0 now, so row 42 ends with a count of 2 and a fWeib of 1.
    list.Add(1, 12, QStringLiteral("Französisch"), 3, 2, 0, 1);
    list.Add(1, 33, QStringLiteral("Latein"), 1, 2, 0, 1); // first language
    list.Add(1, 33, QStringLiteral("Latein"), 2, 1, 1, 1); // compulsory elective
    // Language type and elective mark would allow the mapping, but the first argument is 0, so the
    // key stays 24 and does not become 44.
    list.Add(0, 24, QStringLiteral("Russisch"), 2, 2, 0, 1);

    ASSERT_EQ(list.Count(), 5);
    struct Row {
        int key, anzahl, weib;
        const char* name;
    };
    const Row rows[] = {{1, 3, 2, "Englisch"},
                        {12, 3, 1, "Französisch 2"},
                        {24, 1, 0, "Russisch"},
                        {33, 2, 1, "Latein"},
                        {42, 2, 1, "Wahlunterr. (AG) - Französisch"}};
    for (int i = 0; i < 5; ++i) {
        const tFSPData* item = list.Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->fSchluessel, rows[i].key);
        EXPECT_EQ(item->fAnzahl, rows[i].anzahl) << rows[i].key;
        EXPECT_EQ(item->fWeib, rows[i].weib) << rows[i].key;
        EXPECT_EQ(item->fBezeichnung, QString::fromUtf8(rows[i].name));
    }
    // Find hands out the entry that the list itself holds, hence the same pointer as Item(2). A
    // key that was not added, or an index outside 0 to 4, gives a null pointer.
    EXPECT_EQ(list.Find(24), list.Item(2));
    EXPECT_EQ(list.Find(41), nullptr);
    EXPECT_EQ(list.Item(-1), nullptr);
    EXPECT_EQ(list.Item(5), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Status and sgl decide together. With statuses 5 to 7 the key is ten higher: sgl 1 gives "01"
// with status 0 and "11" with status 5. Sgl 90 gives "09" with statuses 1 and 4 but nothing with 0
// or 5, and status 13 gives a key for sgl 0 but none for sgl 1.
TEST(KlimpHerkunftTest, KeysOfCareerRecords) {
    struct Case {
        int status;
        // A missing value differs from 0: 0 gives "60", a missing one gives no key. The failure
        // text shows a missing one as -1.
        std::optional<int> sgl;
        bool deutsch;
        const char* key;
    };
    const Case cases[] = {
        {0, 1, true, "01"},          {12, 1, true, "01"},  {4, 40, true, "02"},  {8, 43, true, "02"},
        {0, 11, true, "03"},         {0, 16, true, "03"},  {0, 12, true, "04"},  {0, 17, true, "04"},
        {0, 13, true, "05"},         {0, 30, true, "05"},  {0, 28, true, "05"},  {0, 4, true, "06"},
        {0, 24, true, "06"},         {0, 60, true, "07"},  {0, 69, true, "07"},  {1, 90, true, "09"},
        {4, 90, true, "09"},         {0, 90, true, ""},    {5, 90, true, ""},    {5, 1, true, "11"},
        {6, 41, true, "12"},         {7, 16, true, "13"},  {5, 17, true, "14"},  {6, 19, true, "15"},
        {7, 10, true, "16"},         {5, 65, true, "17"},  {13, 1, true, ""},    {13, 0, true, "60"},
        {0, 0, true, "60"},          {6, 51, false, "90"}, {3, 56, false, "90"}, {3, 57, false, ""},
        {0, std::nullopt, true, ""}, {0, 2, true, ""},     {0, 70, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KlimpHerkunftAusLaufbahn(c.status, c.sgl, c.deutsch), QString::fromLatin1(c.key))
            << c.status << " " << c.sgl.value_or(-1);
}

// The text is matched from its first character and with its case: "IGS Mitte" is "06" and not
// "01", while " GS" with a leading blank and "Gymnasium" find nothing. Words that begin alike must
// stay apart, as AUSLAND, AUSVOR and AUSFÖR do.
TEST(KlimpHerkunftTest, KeysOfOriginSchoolTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"GS Am Park", "01"}, {"HS Nord", "03"},      {"RS", "04"},
        {"GY Süd", "05"},     {"IGS Mitte", "06"},    {"FÖS", "07"},
        {"BBS I", "09"},      {"SONDERSCHULE", "07"}, {"AUSVOR", "90"},
        {"AUSFÖR", "60"},     {"AUSLAND", "20"},      {"SCHUKI", "30"},
        {"VORDEU", "40"},     {"FRIDEU", "50"},       {"SPÄTDEU", "60"},
        {"VORAUS", "70"},     {"FRIAUS", "80"},       {"SPÄTAUS", "90"},
        {"SONSTIGE", "30"},   {"Gymnasium", ""},      {"", ""},
        {" GS", ""},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(KlimpHerkunftAusVonSchule(QString::fromUtf8(text)), QString::fromLatin1(key)) << text;
}

// The pattern holds the last two digits of the first year less one, so short and long names give
// the same text. "00/01" has to wrap to 99 and must not become -1.
TEST(KlimpHerkunftTest, PreviousYearPattern) {
    EXPECT_EQ(KlimpVorjahresMuster(QStringLiteral("17/18")), QStringLiteral("%16/%"));
    EXPECT_EQ(KlimpVorjahresMuster(QStringLiteral("2017/2018")), QStringLiteral("%16/%"));
    EXPECT_EQ(KlimpVorjahresMuster(QStringLiteral("00/01")), QStringLiteral("%99/%"));
}

// Writes one head and one block through the real file writer and returns the bytes, so that the
// expected texts cover the encoding as well as the field widths.
QByteArray Zeile(const TKlimpZeile& zeile, const TKlimpBlock& block) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("KLIMP.TXT"));
    ScriptedUserInteraction user;
    {
        // The inner scope destroys the writer before the file is opened for reading; without it,
        // bytes still held by the writer could be missing from the result.
        TStatistikFileWriter writer(name, user);
        SchreibeKlimpKopf(writer, zeile);
        SchreibeKlimpBlock(writer, zeile, block);
    }
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(KlimpZeileTest, FieldsOfAGroupHeadAndBlock) {
    TKlimpZeile z;
    z.Schulform = 5;
    // Fifteen characters for a field of ten: the file keeps "5ä lange G", with the ä as the single
    // byte E4.
    z.Gruppe = QStringLiteral("5ä lange Gruppe");
    z.StandortNr = 3;
    z.PaedEinheit = true;
    z.Integrationsklasse = true;
    z.Stufe = 5;
    z.Anzahl = 27;
    z.Evangelisch = 10;
    z.Katholisch = 9;
    z.Islamisch = 2;
    z.Sonstige = 1;
    z.Konfessionslos = 4;
    TKlimpBlock b;
    b.RE = 10;
    b.RK = 8;
    b.WN = 7;
    b.KeinReligion = 2;
    // Each slot gets a number of its own, so two swapped or shifted columns change the expected
    // text.
    for (int i = 0; i < 22; ++i)
        b.WJG[std::size_t(i)] = i + 1;
    for (int i = 0; i < 9; ++i)
        b.ZJG[std::size_t(i)] = 100 + i;
    b.ZBS = {{"01", 20, 11}, {"90", 1, 0}};
    b.STA = {{"121", 3, 1}};
    b.FSP = {{1, 27}, {42, 3}};
    b.GEB = {{"2006", 25, 13}, {"", 2, 0}};

    // The school form takes two digits and the site one. The four letters are yes or no flags; the
    // first and third are set here, which gives JNJN.
    QByteArray expected = "05"
                          "5\xe4 lange G"
                          "3"
                          "JNJN"
                          " ";
    expected += "JG05"
                "  27"
                "        "
                "  10   9   2   1   4"
                "  10   8   7   2" +
                QByteArray(18, ' ');
    expected += "WJG   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17  18  19  20  21  22";
    expected += "ZJG 100 101 102 103 104 105 106 107 108";
    // The list entries repeat their tag. In ZBS, STA and GEB the counts are right-aligned in four
    // places, but FSP puts the key left in two places and the count left in four: 42 with 3 gives
    // "FSP423" and three blanks. A birth year that is empty still takes its four places.
    expected += "ZBS01  20  11"
                "ZBS90   1   0"
                "STA121   3   1"
                "FSP1 27  "
                "FSP423   "
                "GEB2006  25  13"
                "GEB       2   0";
    EXPECT_EQ(Zeile(z, b).toStdString(), expected.toStdString());

    // A count of 10000 and a site number of 10 widen their fields and shift the rest; a language count too.
    TKlimpZeile breit;
    breit.Schulform = 10;
    breit.Gruppe = QStringLiteral("7a");
    breit.StandortNr = 10;
    breit.Stufe = 7;
    breit.Anzahl = 10000;
    TKlimpBlock leer;
    leer.FSP = {{5, 10000}};
    QByteArray weit = "10"
                      "7a        "
                      "10"
                      "NNNN"
                      " "
                      "JG07"
                      "10000"
                      "        ";
    // The nine zeros are the five denominations and the four religion lesson counts. WJG and ZJG
    // are written even when all their counts are 0, whereas the empty ZBS, STA and GEB lists leave
    // no tag behind.
    weit += QByteArray("   0").repeated(9) + QByteArray(18, ' ') + "WJG" + QByteArray("   0").repeated(22) + "ZJG" +
            QByteArray("   0").repeated(9) + "FSP5 10000";
    EXPECT_EQ(Zeile(breit, leer).toStdString(), weit.toStdString());
}

} // namespace
} // namespace verko::test
