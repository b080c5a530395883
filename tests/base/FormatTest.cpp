/*
 * Checks the conversion between double and German number text in both directions: the shortest
 * form, the parser that reads it back, and the form with fixed decimals. The first two are tied
 * together by a round trip at the end of the parser's test.
 */
#include "base/Format.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The cases sit on both sides of the change to exponent form: 0,0001 and 999999999999999 are still
// written out, 0,00001 and 1E15 are not. Negative zero loses its sign.
TEST(Format, FloatToStrGerman) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-2.25, "-2,25"},
        {100.0, "100"},
        {1234567.125, "1234567,125"},
        {0.1 + 0.2, "0,3"}, // 15 digits hide the binary remainder
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {0.000015, "1,5E-5"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-1.25e20, "-1,25E20"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrGerman(c.value), c.text) << c.value;
}

// Either character may be the decimal separator, but there is no grouping, so 1.234,5 fails. Hex,
// the word inf and values beyond the range of double fail as well.
TEST(Format, StrToFloatGermanAcceptsCommaAndDot) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,5", true, 1.5}, {"1.5", true, 1.5},    {" -2,25 ", true, -2.25}, {"+3", true, 3},
        {",5", true, 0.5},  {"7,", true, 7},       {"1,5E3", true, 1500},    {"2e-2", true, 0.02},
        {"", false, 0},     {"1.234,5", false, 0}, {"1,2,3", false, 0},      {"1 000", false, 0},
        {"abc", false, 0},  {"1e400", false, 0},   {",", false, 0},          {"0x10", false, 0},
        {"inf", false, 0},  {"1,5€", false, 0},
    };
    for (const Case& c : cases) {
        // The start value must survive a failed parse, so a caller can put its default there
        // beforehand.
        double v = -99;
        EXPECT_EQ(TryStrToFloatGerman(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    EXPECT_THROW(StrToFloatGerman("x"), EConvertError);
    // A value of up to 15 significant digits comes back unchanged from what FloatToStr writes.
    for (const double v : {0.1, -123456.789, 1e-7, 6.02e23, 0.000123456789012345})
        EXPECT_DOUBLE_EQ(StrToFloatGerman(FloatToStrGerman(v)), v) << v;
}

// Halves go away from zero: 0,125 gives 0,13. The double for 2.675 lies just below it, yet the
// result is 2,68, so rounding starts from the decimal digits. A value that rounds to zero has no
// minus sign.
TEST(Format, FormatGermanWithFixedDecimals) {
    struct Case {
        double value;
        int decimals;
        bool thousands;
        const char* text;
    } cases[] = {
        {1.5, 2, false, "1,50"},        {2.675, 2, false, "2,68"}, // as shown, not as stored in binary
        {-2.675, 2, false, "-2,68"},    {0.125, 2, false, "0,13"}, {-0.004, 2, false, "0,00"},
        {9.995, 2, false, "10,00"},     {999.5, 0, false, "1000"}, {1234567.891, 2, true, "1.234.567,89"},
        {-1234.5, 1, true, "-1.234,5"}, {0.0, 3, false, "0,000"},  {12.0, 0, false, "12"},
        {1e-7, 4, false, "0,0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGerman(c.value, c.decimals, c.thousands), c.text) << c.value << " / " << c.decimals;
}

} // namespace
