#include "base/Currency.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The rule applies to the product with 10000 as a double: where it lands exactly on a half, the tie goes to even.
TEST(Currency, FromDoubleRoundsHalfToEven) {
    struct Case {
        double value;
        qint64 raw;
    } cases[] = {
        {0.00005, 0},
        {0.00025, 2},
        {0.00035, 4},
        {0.00045, 4},
        {2.50005, 25000},
        {0.12355, 1236},
        {-0.00025, -2},
        {-0.00035, -4},
        {1.23456, 12346},
        {1.23454, 12345},
        {0.1, 1000},
        {0.0, 0},
        {-12.5, -125000},
        {1234.5678, 12345678},
        // Not a tie: the double below 0,00015 stays below it after the product.
        {0.00015, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
    EXPECT_THROW(Currency::FromDouble(1e300), ERangeError);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), ERangeError);
}

TEST(Currency, ParsesLenientGermanText) {
    struct Case {
        const char* text;
        bool ok;
        qint64 raw;
    } cases[] = {
        {"1.234,56", true, 12345600},
        {"1234,56", true, 12345600},
        {" -1.234.567,8 ", true, -12345678000},
        {"+3", true, 30000},
        {"12.5", true, 125000}, // a single dot without comma is the decimal separator
        {"1.234.567", true, 12345670000},
        {",5", true, 5000},
        {"7,", true, 70000},
        {"0,00005", true, 0},     // tie, even
        {"0,00015", true, 2},     // tie, even
        {"0,000050001", true, 1}, // above the tie
        {"-0,00025", true, -2},
        {"922337203685477,5807", true, std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", true, std::numeric_limits<qint64>::min()},
        {"922337203685477,5808", false, 0},
        {"922337203685477,58075", false, 0}, // rounds up past the limit
        {"", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {"1,2,3", false, 0},
        {"12.34,5", false, 0}, // dots before a comma must group thousands
        {"1.2345,5", false, 0},
        {"1,234.5", false, 0},
        {"1 234", false, 0},
        {"1e3", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        Currency v = Currency::FromRaw(-1);
        EXPECT_EQ(Currency::TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v.Raw(), c.ok ? c.raw : -1) << c.text;
    }
    try {
        Currency::Parse("1,2,3");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("'1,2,3' ist kein gültiger Gleitkommawert"));
    }
}

TEST(Currency, FormatsGermanText) {
    struct Case {
        qint64 raw;
        int decimals; // -1: shortest form
        bool thousands;
        const char* text;
    } cases[] = {
        {12345000, -1, false, "1234,5"},
        {-2500, -1, false, "-0,25"},
        {0, -1, false, "0"},
        {10000, -1, false, "1"},
        {12345678, 2, false, "1234,57"},
        {12345678, 2, true, "1.234,57"},
        {1250, 2, false, "0,13"}, // the display rounds half away from zero
        {-1250, 2, false, "-0,13"},
        {-40, 2, false, "0,00"}, // no "-0,00"
        {9999999990000, 0, true, "999.999.999"},
        {std::numeric_limits<qint64>::min(), 4, true, "-922.337.203.685.477,5808"},
    };
    for (const Case& c : cases) {
        const Currency v = Currency::FromRaw(c.raw);
        EXPECT_EQ(c.decimals < 0 ? v.ToString() : v.ToString(c.decimals, c.thousands), c.text) << c.raw;
    }
}

TEST(Currency, SumsStayExact) {
    // Ten times 0,1 is exactly 1 here, unlike a double sum.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::Parse("0,1");
    EXPECT_EQ(sum, Currency::FromInt(1));
    EXPECT_EQ((Currency::Parse("10,50") - Currency::Parse("0,75")).ToString(), "9,75");
    EXPECT_EQ((Currency::Parse("2,5") * 3).ToString(), "7,5");
    EXPECT_EQ((Currency::FromRaw(5) * 0.5).Raw(), 2); // 2.5 ten-thousandths, tie to even
    EXPECT_LT(-Currency::FromInt(1), Currency());
}

} // namespace
