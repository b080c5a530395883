/*
 * Pins down how ViewValueText turns a database value into German report text, one table row for
 * each rule: comma decimals without grouping, dates with the time only where it is not midnight,
 * and nothing for null values or the zero date 30.12.1899.
 */
#include "base/ViewValueText.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

namespace {

TEST(ViewValueText, ValuesAsTheReportsPrintThem) {
    const struct {
        const char* name;
        QVariant value;
        // Marks a truth column, where the integers 1 and 0 print as Wahr and Falsch. A real bool
        // prints that way without it, and text is left as it is.
        bool truth;
        const char* text;
    } cases[] = {
        {"null", QVariant(), false, ""},
        {"null text", QVariant(QMetaType(QMetaType::QString)), false, ""},
        {"null date", QVariant(QMetaType(QMetaType::QDateTime)), false, ""},
        {"date at midnight", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), false, "01.03.2024"},
        {"date with time", QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)), false, "01.03.2024 08:05:09"},
        {"date only", QDate(1999, 12, 31), false, "31.12.1999"},
        {"zero date", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false, ""},
        {"zero date only", QDate(1899, 12, 30), false, ""},
        {"the server's zero date", QDateTime(QDate(), QTime()), false, ""},
        {"a time of day on the zero date", QDateTime(QDate(1899, 12, 30), QTime(10, 0)), false, "30.12.1899 10:00:00"},
        {"decimal", 12.95, false, "12,95"},
        {"whole decimal", 3.0, false, "3"},
        {"large decimal", 1234567.5, false, "1234567,5"},
        {"integer", qlonglong(20123), false, "20123"},
        {"negative", -7, false, "-7"},
        {"bool", true, false, "Wahr"},
        {"bool false", false, false, "Falsch"},
        {"truth column 1", 1, true, "Wahr"},
        {"truth column 0", 0, true, "Falsch"},
        {"text", QStringLiteral("Müller, Anna"), false, "Müller, Anna"},
        {"text with blanks", QStringLiteral(" a  b "), false, " a  b "},
        {"text in a truth column stays text", QStringLiteral("x"), true, "x"},
    };
    // The expected texts are UTF-8 bytes, so fromUtf8 is needed for umlauts to compare correctly.
    for (const auto& c : cases)
        EXPECT_EQ(ViewValueText(c.value, c.truth), QString::fromUtf8(c.text)) << c.name;
}

} // namespace
