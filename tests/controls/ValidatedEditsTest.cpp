// The validated date and number edits: the date parser with a fixed Epoch, the date writer's refusals, the keys, the
// exit with an invalid date; the number edits' key filter, commit, range and messages.
#include "controls/ControlExit.h"
#include "controls/ControlTestSupport.h"
#include "controls/CurrEdit.h"
#include "controls/DateEdit.h"
#include "controls/FloatEdit.h"
#include "controls/IntEdit.h"
#include "controls/PaletteColor.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QLineEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace verko::test {
namespace {

// Drives the date, integer, float and currency edits both from code and by keys, and checks text,
// value, colours and messages. The parser cases need no window, while tests of keys and focus show
// the edit in an active window and let events run first. Date edits report a refusal by exception,
// so those tests catch it and compare its text. Number edits report most refusals to a user
// interaction, which a fixture replaces by a scripted one, and the recorded messages are compared
// as one list in order of the attempts.
TDateTime D(int year, int month, int day) {
    return TDateTime::EncodeDate(year, month, day);
}

TEST(DateEdit, ParsesTypedDatesByItsRules) {
    // Without separators six or eight digits are needed, so "12345" fails. With them there must be
    // exactly three parts, and a year of three or five digits is refused. The last date accepted
    // is 31.12.2030, and 31.12.1899 is too early. Empty and all-zero texts are valid and mean no
    // date. A full stop separates the parts even under "yyyy/mm/dd", but a slash is refused under
    // the system's format.
    const struct {
        const char* format; // empty: the system's (day first, ".")
        const char* text;
        bool valid;
        TDateTime date;
    } cases[] = {
        {"", "1.2.18", true, D(2018, 2, 1)},
        {"", "010218", true, D(2018, 2, 1)},
        {"", "01022018", true, D(2018, 2, 1)},
        {"", "1.2.1", true, D(2001, 2, 1)},
        {"", "1.1.40", true, D(1940, 1, 1)},
        {"", "1.1.30", true, D(2030, 1, 1)},
        {"", "1.2.123", false, {}},
        {"", "1..2018", false, {}},
        {"", ".1.2018", false, {}},
        {"", "1.2", false, {}},
        {"", "1.2.2018.", false, {}},
        {"", "1.123.2018", false, {}},
        {"", "12345", false, {}},
        {"", "1/2/2018", false, {}},
        {"", "01.02.20189", false, {}},
        {"", "31.02.2018", false, {}},
        {"", "31.12.2030", true, D(2030, 12, 31)},
        {"", "01.01.2031", false, {}},
        {"", "31.12.1899", false, {}},
        {"", "00.00.0000", true, {}},
        {"", "0.0.0", true, {}},
        {"", "", true, {}},
        {"yyyy/mm/dd", "20180315", true, D(2018, 3, 15)},
        {"yyyy/mm/dd", "180315", true, D(2018, 3, 15)},
        {"yyyy/mm/dd", "2018.3.15", true, D(2018, 3, 15)},
        {"yyyy/mm/dd", "18.3.15", true, D(2018, 3, 15)},
        {"yyyy/mm/dd", "201.3.15", false, {}},
        {"mm/dd/yyyy", "3.15.2018", true, D(2018, 3, 15)},
        {"mm/dd/yyyy", "031518", true, D(2018, 3, 15)},
    };
    for (const auto& c : cases) {
        TDateEdit edit;
        // Fixes the window for short years at 1940 to 2039: "1.1.40" becomes 1940, "1.1.30"
        // becomes 2030 and "1.2.1" becomes 2001.
        edit.SetEpoch(1940);
        if (*c.format) {
            // Has to come before SetDateFormat, which is ignored while the system's format is in
            // use.
            edit.SetUseOSDateFormat(false);
            edit.SetDateFormat(QString::fromLatin1(c.format));
        }
        // Starts at a value no case expects. For an empty text the parser must therefore really
        // write the zero date; leaving the variable alone would fail the comparison.
        TDateTime date(-1);
        EXPECT_EQ(edit.ParseDate(QString::fromLatin1(c.text), date), c.valid) << c.format << " " << c.text;
        // What the parser leaves in date after a refusal is not checked, so callers should not
        // rely on it.
        if (c.valid) {
            EXPECT_EQ(date, c.date) << c.format << " " << c.text;
        }
    }
}

TEST(DateEdit, FormatEpochAndZeroDate) {
    TDateEdit edit;
    EXPECT_EQ(edit.DateFormat(), QString()) << "read as empty while the system's format is used";
    EXPECT_EQ(edit.BlankDate(), QStringLiteral("00.00.0000"));
    edit.SetDateFormat(QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(edit.BlankDate(), QStringLiteral("00.00.0000")) << "ignored while UseOSDateFormat is set";
    edit.SetUseOSDateFormat(false);
    // Set a second time because the write made under the system's format was dropped, not kept for
    // later.
    edit.SetDateFormat(QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(edit.BlankDate(), QStringLiteral("0000.00.00"));
    edit.SetDateFormat(QStringLiteral("x"));
    EXPECT_EQ(edit.DateFormat(), QStringLiteral("yyyy/mm/dd"));
    // A single letter is enough to choose the order: "m" gives month first, completed to a full
    // format. The "x" before it names no date part and left the old format standing.
    edit.SetDateFormat(QStringLiteral("m"));
    EXPECT_EQ(edit.DateFormat(), QStringLiteral("mm/dd/yyyy"));

    // The pairs fit the year rounded to tens, halves going to the even ten, less 80: 2025 gives
    // 2020 - 80 = 1940, 2026 gives 2030 - 80 = 1950, and 2035 gives 2040 - 80 = 1960.
    const struct {
        int year;
        int epoch;
    } epochs[] = {{2018, 1940}, {2025, 1940}, {2026, 1950}, {2035, 1960}};
    for (const auto& e : epochs)
        EXPECT_EQ(TDateEdit::EpochForYear(e.year), e.epoch) << e.year;
    edit.SetEpoch(1950);
    edit.SetEpoch(1899);
    edit.SetEpoch(2101);
    EXPECT_EQ(edit.Epoch(), 1950) << "writes outside 1900 to 2100 are ignored";

    TDateEdit zero;
    // Refuses both spellings of no date, the empty text and the written-out zeros, which the
    // parser takes in the cases above.
    zero.SetZeroDateIsValid(false);
    TDateTime date;
    EXPECT_FALSE(zero.ParseDate(QString(), date));
    EXPECT_FALSE(zero.ParseDate(QStringLiteral("00.00.0000"), date));
}

TEST(DateEdit, TheDateWriterRefusesWhatTheChecksRefuseButNotTheRange) {
    TDateEdit edit;
    EXPECT_EQ(edit.Date(), TDateTime::Today()) << "a new edit holds today";
    // One day past the last date the parser accepts.
    edit.SetDate(D(2031, 1, 1));
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.2031")) << "the range is not applied when the date is written";
    EXPECT_FALSE(edit.IsValidDate()) << "but the text it shows is out of range";

    edit.SetZeroDateIsValid(false);
    try {
        edit.SetDate(TDateTime());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiges Datum: 00.00.0000"));
    }
    // Allowed again so that the next refusal can only come from OnCheckDate, and so that the empty
    // date can be written at the end.
    edit.SetZeroDateIsValid(true);
    // Returning false refuses the date; only 1 February 2018 is turned down here.
    edit.OnCheckDate = [](TDateEdit*, TDateTime date) { return date != D(2018, 2, 1); };
    try {
        edit.SetDate(D(2018, 2, 1));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiges Datum: 01.02.2018"));
    }
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.2031")) << "a refused date changes nothing";

    edit.SetDate(TDateTime());
    EXPECT_EQ(edit.text(), QString()) << "no date: an empty text";
    // A date written by code does not count as the user's change.
    EXPECT_FALSE(edit.isModified());
}

TEST(DateEdit, KeysStepDaysOverwriteTheTailAndRefuseOthers) {
    TActiveWindow window;
    TDateEdit edit(&window);
    edit.show();
    edit.setFocus();
    // Lets the window and focus events arrive; the keys and the blank date below need the edit to
    // be the active control.
    QCoreApplication::processEvents();

    edit.SetDate(TDateTime());
    EXPECT_EQ(edit.text(), QStringLiteral("00.00.0000")) << "the blank date while it is the active control";

    edit.SetDate(D(2030, 12, 30));
    // From 30.12. the keys go to 29.12., back to 30.12. and on to 31.12.2030, the last valid day.
    TypeText(edit, QStringLiteral("-"));
    TypeText(edit, QStringLiteral("+"));
    TypeText(edit, QStringLiteral("+"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.12.2030"));
    EXPECT_EQ(edit.selectedText(), edit.text());
    TypeText(edit, QStringLiteral("+"));
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.2031")) << "also beyond MaxDate";
    TypeText(edit, QStringLiteral("-"));
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.2031")) << "that text no longer parses: no step back";

    // setText bypasses the checks of SetDate, which is how an impossible date gets into the edit.
    edit.setText(QStringLiteral("31.02.2018"));
    TypeText(edit, QStringLiteral("+"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.02.2018")) << "no step on an invalid text; the key is swallowed";
    EXPECT_EQ(PaletteColor(edit, QPalette::Text), edit.ColorTextErr()) << "an invalid text is coloured";
    TypeText(edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.02.2018"));

    edit.setText(QStringLiteral("01.02.2018"));
    // The caret stands behind "01": the 5 is put there and ".02.2018" is dropped, leaving "015".
    edit.setCursorPosition(2);
    TypeText(edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("015")) << "typing into a full text replaces everything after the caret";

    PressKey(edit, Qt::Key_Escape);
    // The date held is still the one the last accepted "+" wrote. The "01.02.2018" set since was
    // only text and never committed.
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.2031")) << "Escape shows the last valid date";
    EXPECT_FALSE(edit.isModified());
}

TEST(DateEdit, LeavingWithAnInvalidTextRaisesAndTakesTheFocusBack) {
    TActiveWindow window;
    TDateEdit edit(&window);
    QLineEdit other(&window);
    edit.show();
    other.show();
    edit.setFocus();
    QCoreApplication::processEvents();

    int exits = 0;
    // Counts the exits that get through: the signal is expected after a valid text only.
    QObject::connect(&edit, &TDateEdit::OnExit, [&] { ++exits; });
    edit.setText(QStringLiteral("1.2.18"));
    SendControlExit(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("01.02.2018")) << "shown in the standard form";
    EXPECT_EQ(exits, 1);

    edit.setText(QStringLiteral("31.02.2018"));
    // Moves the focus away first, so that the hasFocus check below can pass only if the refused
    // exit brought it back.
    other.setFocus(Qt::ActiveWindowFocusReason); // no exit
    try {
        SendControlExit(edit);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiges Datum: \"31.02.2018\""));
    }
    EXPECT_EQ(exits, 1) << "the exit does not go on";
    EXPECT_EQ(PaletteColor(edit, QPalette::Text), edit.ColorTextOK());
    // The focus is not taken back inside the exit itself but by an event that has to be processed
    // first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit.hasFocus()) << "the focus comes back once the exit is over";

    int invalid = 0;
    // With a handler set, it is called in place of the exception; the exit is still held up, so
    // exits stays at 1.
    edit.OnInvalidDate = [&](TDateEdit*) { ++invalid; };
    EXPECT_NO_THROW(SendControlExit(edit));
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(exits, 1);
}

// The interaction is set on the class, not on one edit, so it serves the edits of all three kinds.
// TearDown has to take it out again, because user is destroyed together with the fixture.
class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override { TCustomNumberEdit::SetUserInteraction(&user); }
    void TearDown() override { TCustomNumberEdit::SetUserInteraction(nullptr); }

    QStringList Errors() const { return user.Texts(TUserCallKind::Error); }

    ScriptedUserInteraction user;
};

TEST_F(NumberEditTest, IntegerEditRangeMessagesAndFillColour) {
    TActiveWindow window;
    TCustomIntEdit edit(&window);
    QLineEdit other(&window);
    edit.show();
    other.show();
    // Read before the first error, to be compared once a valid value has replaced the yellow.
    const QColor normal = edit.Color();

    edit.SetValue(-7);
    EXPECT_EQ(edit.Value(), -7) << "no range while both limits are 0";
    // Refused because the maximum is still 0, and 1 is not below 0.
    edit.SetMinValue(1);
    EXPECT_EQ(edit.MinValue(), 0) << "a refused minimum is not stored";
    // The maximum has to go first: 10 is above the minimum of 0, and after that a minimum of 1
    // fits. Setting the limits leaves the value -7 alone, although it now lies outside.
    edit.SetMaxValue(10);
    edit.SetMinValue(1);
    edit.SetMaxValue(0);
    EXPECT_EQ(edit.MaxValue(), 10);

    edit.setFocus();
    QCoreApplication::processEvents();
    edit.selectAll();
    // 0 lies below the minimum of 1, so Return reports an error instead of committing.
    TypeText(edit, QStringLiteral("0"));
    PressKey(edit, Qt::Key_Return);
    EXPECT_EQ(edit.Value(), -7) << "a refused value leaves the previous one";
    EXPECT_EQ(edit.text(), QStringLiteral("0")) << "the typed text stays";
    EXPECT_EQ(PaletteColor(edit, QPalette::Base), QColor(Qt::yellow));

    edit.setText(QStringLiteral("12a"));
    // Losing the focus commits the text just as Return does; "12a" is no number, so the edit
    // reports it and takes the focus back.
    MoveFocus(other);
    EXPECT_TRUE(edit.hasFocus()) << "the focus comes back after the error";

    edit.selectAll();
    TypeText(edit, QStringLiteral("5"));
    PressKey(edit, Qt::Key_Enter);
    EXPECT_EQ(edit.Value(), 5);
    EXPECT_EQ(PaletteColor(edit, QPalette::Base), normal);

    // One message for each refusal so far, in order: the two limits, the typed 0 and "12a". The
    // accepted 5 adds none.
    EXPECT_EQ(Errors(), (QStringList{
                            QStringLiteral("Minimum (1) muss kleiner sein als Maximum (0)."),
                            QStringLiteral("Maximum muss größer sein als Minimum."),
                            QStringLiteral("Wert muss größer oder gleich 1 sein."),
                            QStringLiteral("'12a' ist kein gültiger Integerwert.\r\nEs sind nur Zahlen zwischen "
                                           "-2147483648 und 2147483647 zulässig."),
                        }));

    edit.SetValue(11);
    EXPECT_EQ(Errors().last(), QStringLiteral("Wert muss kleiner oder gleich 10 sein."));
    // Shorter numbers are filled up with leading zeros to this width.
    edit.SetValueWidth(5);
    edit.SetValue(7);
    EXPECT_EQ(edit.text(), QStringLiteral("00007"));
}

TEST_F(NumberEditTest, FloatEditFormatKeysAndMessages) {
    TActiveWindow window;
    TCustomFloatEdit edit(&window);
    edit.show();
    edit.SetPrecision(2);
    edit.SetValue(1.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1,50"));

    edit.setFocus();
    edit.selectAll();
    // Key by key: 2 stays, "." goes, 5 stays, x goes, and ",25" stays.
    TypeText(edit, QStringLiteral("2.5x,25"));
    EXPECT_EQ(edit.text(), QStringLiteral("25,25")) << "full stop and letters are swallowed, the comma passes";
    edit.selectAll();
    // The letter e passes the key filter because it writes an exponent; Return then commits 1000
    // and shows it with the set precision.
    TypeText(edit, QStringLiteral("1e3"));
    PressKey(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(edit.Value(), 1000);
    EXPECT_EQ(edit.text(), QStringLiteral("1000,00"));

    // The value 1000 is outside the new range but stays, and no message is recorded for it; the
    // range is applied to the next value written.
    edit.SetMaxValue(10);
    edit.SetMinValue(1);
    edit.SetValue(20);
    EXPECT_DOUBLE_EQ(edit.Value(), 1000) << "a value outside the range keeps the old one";
    // Three refused limits: 11 is not below the maximum of 10, 0.5 is not above the minimum of 1,
    // and infinity is not a finite double. The range stays 1 to 10.
    edit.SetMinValue(11);
    edit.SetMaxValue(0.5);
    edit.SetMinValue(std::numeric_limits<double>::infinity());
    edit.setText(QStringLiteral("abc"));
    edit.CommitText();
    // A readable number below the minimum. Typed text gets the message about the one limit it
    // breaks, while SetValue(20) got the one naming both.
    edit.setText(QStringLiteral("0,5"));
    edit.CommitText();

    const QString largest = QStringLiteral("1,79769313486232E308");
    EXPECT_EQ(Errors(), (QStringList{
                            QStringLiteral("Es sind nur Werte von 1,00 bis 10,00 zulässig."),
                            QStringLiteral("Minimum (11,00) muss kleiner sein als Maximum (10,00)."),
                            QStringLiteral("Maximum (0,50) muss größer sein als Minimum (1,00)."),
                            QStringLiteral("Bereich für Double-Zahlen überschritten. Es sind nur Werte zwischen -") +
                                largest + QStringLiteral(" und  +") + largest + QStringLiteral(" zulässig."),
                            QStringLiteral("'abc' ist kein gültiger Gleitkommawert.\r\nBitte geben Sie eine "
                                           "Gleitpunktzahl zwischen -") +
                                largest + QStringLiteral(" und +") + largest + QStringLiteral(" ein."),
                            QStringLiteral("Wert muss größer oder gleich 1,00 sein."),
                        }));
    // Not a number is raised as an exception instead of going to the user interaction, so it adds
    // nothing to Errors().
    try {
        edit.SetValue(std::nan(""));
        FAIL() << "no exception";
    } catch (const EMinMaxError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Bereich für Double-Zahlen überschritten."))) << e.what();
    }
    EXPECT_DOUBLE_EQ(edit.Value(), 1000);
}

TEST_F(NumberEditTest, CurrencyEditFormatAndMessages) {
    TCustomCurrEdit edit;
    edit.SetPrecision(2);
    // Raw values count ten-thousandths: 12345 is 1.2345, 25000 below is 2.5 and 5000 is 0.5.
    edit.SetValue(Currency::FromRaw(12345));
    EXPECT_EQ(edit.text(), QStringLiteral("1,23")) << "shown with two decimals";
    edit.setText(QStringLiteral("2,5"));
    edit.CommitText();
    EXPECT_EQ(edit.Value(), Currency::FromRaw(25000));

    // Starting from a maximum of 10, the minimum of 11 is refused and 1 accepted; then a maximum
    // of 0.5 is refused, as is the value 11. The range ends up as 1 to 10.
    edit.SetMaxValue(Currency::FromInt(10));
    edit.SetMinValue(Currency::FromInt(11));
    edit.SetMinValue(Currency::FromInt(1));
    edit.SetMaxValue(Currency::FromRaw(5000));
    edit.SetValue(Currency::FromInt(11));
    edit.setText(QStringLiteral("x"));
    edit.CommitText();
    edit.setText(QStringLiteral("12"));
    edit.CommitText();
    // Still the 2.5 committed before the limits were set: neither the refused value nor the two
    // refused texts replaced it.
    EXPECT_EQ(edit.Value(), Currency::FromRaw(25000));
    // The limits named for 'x' are those of a 64-bit integer divided by 10000, shown with two
    // decimals. The messages on the limits say "or equal" here, unlike those of the float edit.
    EXPECT_EQ(Errors(), (QStringList{
                            QStringLiteral("Minimum (11,00) muss kleiner oder gleich dem Maximum (10,00) sein."),
                            QStringLiteral("Maximum (0,50) muss größer oder gleich dem Minimum (1,00) sein."),
                            QStringLiteral("Es sind nur Werte von 1,00 bis 10,00 zulässig."),
                            QStringLiteral("'x' ist kein gültiger Gleitkommawert.\r\nBitte geben Sie eine "
                                           "Gleitpunktzahl zwischen -922337203685477,58 und 922337203685477,58 ein."),
                            QStringLiteral("Wert muss kleiner oder gleich 10,00 sein."),
                        }));
}

} // namespace
} // namespace verko::test
