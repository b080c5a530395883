/*
 * Checks two text helpers: one makes a file name usable by replacing or dropping characters, the
 * other reports characters outside ASCII.
 */
#include "base/Helper.h"

#include <gtest/gtest.h>

namespace {

// Each forbidden character becomes one underscore, so seven give seven. The double quote is the
// exception: it vanishes and the name gets shorter.
TEST(Helper, FilenameStringReplace) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"two less-than signs", "a<b<c.txt", "a_b_c.txt"},
        {"double quote dropped", "\"Name\".csv", "Name.csv"},
        {"every forbidden character", "*:/<>|?", "_______"},
        {"backslash makes subfolders", "Export\\2024\\Liste.csv", "Export\\2024\\Liste.csv"},
        {"umlauts stay", "Schüler 5a.csv", "Schüler 5a.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(THelper::FilenameStringReplace(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.name;
}

TEST(Helper, HatSonderzeichenLooksForCodesAbove127) {
    struct Case {
        const char* name;
        // A QString, so that the codes 127 and 128 on both sides of the limit can be given
        // directly as QChar.
        QString text;
        bool result;
    } cases[] = {
        {"ASCII only", "Geheim#123~", false},
        {"empty", "", false},
        {"code 127", QString(QChar(127)), false},
        {"code 128", QString(QChar(128)), true},
        {"umlaut", QString::fromUtf8("Passwört"), true},
        {"euro sign", QString::fromUtf8("12€"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HatSonderzeichen(c.text), c.result) << c.name;
}

} // namespace
