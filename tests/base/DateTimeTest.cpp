#include "base/DateTime.h"
#include "base/Exception.h"

#include <QtCore/QThread>
#include <ctime>
#include <gtest/gtest.h>
#include <string_view>

namespace {

QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Values as the Windows world stores them: whole days from 1899-12-30, the time of day in the fraction, for negative
// values whole days toward zero and the fraction still a positive time of day.
TEST(DateTime, ValuesMapToDatesAndTimesBothWays) {
    struct Case {
        const char* name;
        double value;
        QDateTime moment;
    } cases[] = {
        {"epoch", 0.0, At(1899, 12, 30)},
        {"first day", 1.0, At(1899, 12, 31)},
        {"noon of the epoch", 0.5, At(1899, 12, 30, 12)},
        {"day before the epoch", -1.0, At(1899, 12, 29)},
        {"negative with time", -1.25, At(1899, 12, 29, 6)},
        {"two days before at 18:00", -2.75, At(1899, 12, 28, 18)},
        {"1900 is no leap year", 61.0, At(1900, 3, 1)},
        {"29 February 2000", 36585.0, At(2000, 2, 29)},
        {"29 February 2024", 45351.0, At(2024, 2, 29)},
        {"1 March 2100", 73110.0, At(2100, 3, 1)},
        {"a moment with milliseconds", 45351.0 + (13 * 3600 + 14 * 60 + 15.5) / 86400.0,
         At(2024, 2, 29, 13, 14, 15, 500)},
        {"earliest year", -693593.0, At(1, 1, 1)},
    };
    for (const Case& c : cases) {
        const TDateTime v(c.value);
        EXPECT_EQ(v.ToDateTime(), c.moment) << c.name;
        EXPECT_NEAR(TDateTime::FromDateTime(c.moment).Value(), c.value, 1e-9) << c.name;
    }
}

// Now is the local wall clock, also right after the zone changed (its offset is kept for one second of the clock).
TEST(DateTime, NowIsTheLocalClock) {
    const QByteArray vorher = qgetenv("TZ");
    for (const char* zone : {"UTC", "Asia/Tokyo"}) {
        qputenv("TZ", zone);
        tzset();
        const QDateTime vor = QDateTime::currentDateTime();
        // The UTC pass's offset stays until the clock's second turns, which is at most a second away.
        if (zone != std::string_view("UTC")) {
            const qint64 sekunde = vor.toMSecsSinceEpoch() / 1000;
            while (QDateTime::currentMSecsSinceEpoch() / 1000 == sekunde)
                QThread::msleep(5);
        }
        const double jetzt = TDateTime::Now().Value();
        const double erwartet = TDateTime::FromDateTime(QDateTime::currentDateTime()).Value();
        EXPECT_NEAR(jetzt, erwartet, 2.0 / 86400) << zone;
        EXPECT_GE(jetzt, TDateTime::FromDateTime(vor).Value() - 1.0 / 86400) << zone;
    }
    if (vorher.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", vorher);
    tzset();
}

TEST(DateTime, DatePartTruncatesAndTimePartIsPositive) {
    EXPECT_EQ(TDateTime(-1.25).DatePart().Value(), -1.0);
    EXPECT_DOUBLE_EQ(TDateTime(-1.25).TimePart().Value(), 0.25);
    EXPECT_EQ(TDateTime(45351.75).DatePart().Value(), 45351.0);
    EXPECT_DOUBLE_EQ(TDateTime(45351.75).TimePart().Value(), 0.75);
    // A hair before midnight rounds to the next day at the millisecond, not to 23:59:59.999 plus a day part.
    EXPECT_EQ(TDateTime(45351.0 - 1e-10).ToDateTime(), At(2024, 2, 29));
}

TEST(DateTime, EncodeDateRejectsInvalidDates) {
    EXPECT_EQ(TDateTime::EncodeDate(2024, 2, 29).Value(), 45351.0);
    EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(TDateTime::EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_TRUE(TDateTime::FromDate(QDate()).IsEmpty());
}

TEST(DateTime, GermanTextsUseFixedFormat) {
    EXPECT_EQ(TDateTime(0).ToGermanDate(), "");
    EXPECT_EQ(TDateTime::FromDateTime(At(2003, 2, 1, 9, 5, 7)).ToGermanDate(), "01.02.2003");
    EXPECT_EQ(TDateTime::FromDateTime(At(2003, 2, 1, 9, 5, 7)).ToGermanDateTime(), "01.02.2003 09:05:07");
    EXPECT_EQ(TDateTime(-1.25).ToGermanDateTime(), "29.12.1899 06:00:00");
}

TEST(DateTime, ParsesLenientGermanInput) {
    const int year = QDate::currentDate().year();
    // Two-digit years lie in the 100 years that start 50 years before the current year.
    const int base = year - 50;
    auto windowed = [&](int yy) {
        return base / 100 * 100 + yy < base ? base / 100 * 100 + yy + 100 : base / 100 * 100 + yy;
    };
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"01.02.2003", At(2003, 2, 1)},
        {"1.2.2003", At(2003, 2, 1)},
        {" 1 . 2 . 2003 ", At(2003, 2, 1)},
        {"1.2.03", At(windowed(3), 2, 1)},
        {"1.2.1", At(windowed(1), 2, 1)},
        {"1.2.99", At(windowed(99), 2, 1)},
        {"31.12.0050", At(50, 12, 31)},
        {"1.2.123", At(123, 2, 1)},
        {"24.12.", QDateTime()}, // a trailing separator needs a year after it
        {"24.12", At(year, 12, 24)},
        {"24.12 10:00", At(year, 12, 24, 10)},
        {"01.02.20031", QDateTime()}, // a number has at most four digits; the rest is no time of day
        {"1.2.2003 10:5", At(2003, 2, 1, 10, 5)},
        {"1.2.2003 7", At(2003, 2, 1, 7)},
        {"01.02.2003 23:59:58", At(2003, 2, 1, 23, 59, 58)},
        {"01.02.2003 23:59:58,250", At(2003, 2, 1, 23, 59, 58, 250)},
        {"29.12.1899 06:00", At(1899, 12, 29, 6)},
        {"29.02.2024", At(2024, 2, 29)},
        {"29.02.2023", QDateTime()},
        {"31.04.2024", QDateTime()},
        {"", QDateTime()},
        {"1..2018", QDateTime()},
        {"1/2/2003", QDateTime()},
        {"01.02.2003x", QDateTime()},
        {"01.02.2003 25:00", QDateTime()},
        {"01.02.2003 10:60", QDateTime()},
        {"2003-02-01", QDateTime()},
    };
    for (const Case& c : cases) {
        TDateTime v(-99);
        const bool ok = TDateTime::TryParseGermanDate(c.text, v);
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
        if (ok && c.expected.isValid()) {
            EXPECT_EQ(v.ToDateTime(), c.expected) << c.text;
        }
        if (!ok) {
            EXPECT_EQ(v.Value(), -99) << c.text << ": result touched on failure";
        }
    }
}

TEST(DateTime, ParseRaisesTheGermanMessage) {
    try {
        TDateTime::ParseGermanDate("31.02.2018");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("'31.02.2018' ist kein gültiges Datum"));
    }
}

TEST(DateTime, ParsesTimeOfDayAlone) {
    TDateTime v;
    ASSERT_TRUE(TDateTime::TryParseGermanTime("10:30", v));
    EXPECT_EQ(v.ToTime(), QTime(10, 30));
    EXPECT_EQ(v.DatePart().Value(), 0.0);
    EXPECT_FALSE(TDateTime::TryParseGermanTime("10:", v));
    EXPECT_FALSE(TDateTime::TryParseGermanTime("1.2.2003", v));
}

TEST(DateTime, ComparesAsNumbers) {
    EXPECT_LT(TDateTime(45351.25), TDateTime(45351.5));
    EXPECT_EQ(TDateTime(45351.5) - TDateTime(45351.25), 0.25);
    EXPECT_EQ((TDateTime(10) + 1.5).Value(), 11.5);
}

} // namespace
