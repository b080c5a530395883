#include "base/DelphiDateFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(DelphiDateFormat, PatternLettersWithGermanNames) {
    // Sunday, 3 March 2024, 09:05:07.045
    const TDateTime stamp = TDateTime::EncodeDate(2024, 3, 3) + (9 * 3600 + 5 * 60 + 7 + 0.045) / 86400.0;
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"d.m.yy", "3.3.24"},
        {"dd.mm.yyyy", "03.03.2024"},
        {"DD.MM.YYYY", "03.03.2024"},
        {"ddd, dddd", "So, Sonntag"},
        {"mmm mmmm", "Mär März"},
        {"y yyy", "24 2024"},
        {"h:n:s", "9:5:7"},
        {"hh:nn:ss", "09:05:07"},
        {"hh:mm", "09:05"},     // m right after h is the minute
        {"hh'h' mm", "09h 05"}, // a quoted literal in between does not change that
        {"mm hh", "03 09"},
        {"z zzz", "45 045"},
        {"yyyymmdd_hhnnss", "20240303_090507"},
        {"dd/mm/yyyy", "03.03.2024"}, // the date separator
        {"\"Datum:\" dd'.'mm", "Datum: 03.03"},
        {"ddddd", "03.03.2024"},
        {"dddddd", "Sonntag, 3. März 2024"},
        {"t tt", "09:05 09:05:07"},
        {"c", "03.03.2024 09:05:07"},
        {"", "03.03.2024 09:05:07"},
        {"Fall_x", "Fall_x"}, // letters that are no pattern stand as written
        {"Foto", "Fo09:05o"}, // but t is one
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), stamp), QString::fromUtf8(c.text)) << c.format;
}

TEST(DelphiDateFormat, EmptyDateAndMidnight) {
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), TDateTime()), QStringLiteral("30.12.1899"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd"), TDateTime()), QStringLiteral("Samstag"));
    // Short years and years before 1000 keep their leading zeros.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yy yyyy"), TDateTime::EncodeDate(2005, 1, 5)), QStringLiteral("05 2005"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yy yyyy"), TDateTime::EncodeDate(987, 11, 25)), QStringLiteral("87 0987"));
    // Without a time of day "c" is the date alone.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), TDateTime::EncodeDate(2001, 12, 24)), QStringLiteral("24.12.2001"));
    const char* const months[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDateTime(QStringLiteral("mmmm"), TDateTime::EncodeDate(2020, m, 1)),
                  QString::fromUtf8(months[m - 1]));
}

TEST(DelphiDateFormat, OnePatternForManyValues) {
    // A report formats row after row by one pattern: each value gets its own text, and "c" decides on the time
    // of day of each value anew.
    const TDateTime mittag = TDateTime::EncodeDate(2010, 4, 9) + 0.5;
    const TDateTime mitternacht = TDateTime::EncodeDate(1999, 12, 31);
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), mittag), QStringLiteral("09.04.2010"));
        EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy"), mitternacht), QStringLiteral("31.12.1999"));
        EXPECT_EQ(FormatDateTime(QStringLiteral("'am' c!"), mittag), QStringLiteral("am 09.04.2010 12:00:00!"));
        EXPECT_EQ(FormatDateTime(QStringLiteral("'am' c!"), mitternacht), QStringLiteral("am 31.12.1999!"));
        EXPECT_EQ(FormatDateTime(QStringLiteral("cmm"), mittag), QStringLiteral("09.04.2010 12:00:0004"));
        EXPECT_EQ(FormatDateTime(QString(), mitternacht), QStringLiteral("31.12.1999"));
    }
    // More patterns than are kept read: the first ones are read again and still right.
    for (int runde = 0; runde < 2; ++runde)
        for (int n = 1; n <= 20; ++n)
            EXPECT_EQ(FormatDateTime(QStringLiteral("'%1:' d").arg(n), mittag), QStringLiteral("%1: 9").arg(n));
}

} // namespace
