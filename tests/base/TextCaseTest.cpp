/*
 * Contrasts two families of text functions. UpperCase, LowerCase, SameText and CompareText touch
 * only ASCII letters and compare character codes; their Ansi counterparts also fold umlauts and
 * sort in German order.
 */
#include "base/TextCase.h"

#include <gtest/gtest.h>

namespace {

// Spells out that the literals are UTF-8, so that "ä" arrives as one character.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(TextCase, AsciiHelpersLeaveUmlautsAlone) {
    EXPECT_EQ(UpperCase(U("ä")), U("ä"));
    EXPECT_EQ(UpperCase(U("Müller straße")), U("MüLLER STRAßE"));
    EXPECT_EQ(LowerCase(U("ÄRGER Ab")), U("Ärger ab"));
    EXPECT_TRUE(SameText("ab", "AB"));
    EXPECT_FALSE(SameText(U("ä"), U("Ä")));
    // Character codes decide: "_" (0x5F) lies between upper-case and lower-case ASCII letters.
    EXPECT_LT(CompareText("a", "_"), 0);
    // By code Z (0x5A) comes before Ä (0xC4), the reverse of the German order tested below.
    EXPECT_LT(CompareText("Z", U("Ä")), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
}

TEST(TextCase, AnsiHelpersFoldEveryLetter) {
    EXPECT_EQ(AnsiUpperCase(U("ä")), U("Ä"));
    EXPECT_EQ(AnsiUpperCase(U("müller straße")), U("MÜLLER STRAßE")); // one character each, "ß" stays
    EXPECT_EQ(AnsiLowerCase(U("ÄRGER ÖL")), U("ärger öl"));
    EXPECT_TRUE(AnsiSameText(U("ä"), U("Ä")));
    EXPECT_TRUE(AnsiSameText(U("Müller"), U("MÜLLER")));
    // Folding joins upper and lower case only; ü and u stay different letters.
    EXPECT_FALSE(AnsiSameText(U("Müller"), U("Muller")));
}

TEST(TextCase, AnsiCompareFollowsGermanOrder) {
    // The sign is compared exactly, so the result has to be -1, 0 or 1.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"a", "b", -1},  {"ä", "b", -1},    {"Ä", "b", -1},  {"a", "ä", -1},     {"Zebra", "äpfel", 1},
        {"10", "5", -1}, {"ABC", "abc", 0}, {"Öl", "ol", 1}, {"Bar", "Bär", -1}, {"", "a", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiCompareText(U(c.a), U(c.b)), c.sign) << c.a << " / " << c.b;
    // With case: same letters, lower case first.
    EXPECT_LT(AnsiCompareStr("abc", "ABC"), 0);
    // Case decides only between otherwise equal texts: here c before d settles it first.
    EXPECT_LT(AnsiCompareStr("ABC", "abd"), 0);
}

} // namespace
