/*
 * Tests TBase64 in both directions: fixed pairs of plain and encoded text, round trips over byte
 * runs of different lengths, and malformed texts that the decoder must refuse.
 */
#include "base/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
    // RFC 4648, section 10.
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TBase64::Encode(c.plain), QByteArray(c.encoded)) << c.plain;
        EXPECT_EQ(TBase64::Decode(c.encoded), QByteArray(c.plain)) << c.encoded;
    }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // The lengths 0, 37, 74 up to 222 leave remainders of 0, 1 and 2 when divided by 3, so each
    // form of padding occurs. At 222 bytes the text has 296 characters and still no line break.
    for (int length = 0; length <= 256; length += 37) {
        const QByteArray part = all.left(length);
        const QByteArray text = TBase64::Encode(part);
        EXPECT_EQ(text.size() % 4, 0) << length;
        EXPECT_FALSE(text.contains('\n')) << length;
        EXPECT_EQ(TBase64::Decode(text), part) << length;
    }
    // The bits 11111011 11111111 split into 62, 63 and 60, which gives '+', '/' and '8' plus one
    // fill character.
    EXPECT_EQ(TBase64::Encode(QByteArray("\xFB\xFF", 2)), QByteArray("+/8="));
}

TEST(Base64, AnyFaultGivesAnEmptyResult) {
    // Decode keeps no partial result: in the last row the valid first group is dropped too.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"length 5", "Zm9vY"},        {"length 3", "Zm9"},        {"asterisk", "Zm*v"},
        {"fill first", "=m9v"},       {"fill second", "Z=9v"},    {"blank inside", "Zm9 "},
        {"line break", "Zm9v\nZm9v"}, {"umlaut byte", "Zm9\xE4"}, {"fault in a later group", "Zm9vZm*v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBase64::Decode(c.text), QByteArray()) << c.name;
}
