/*
 * Keeps an amount and shows it as text: FValue holds the amount, and ShowValue rewrites the text
 * from it. Typed text reaches FValue through CommitText, which parses it and lets ApplyValue test
 * the range; code sets the amount through SetValue. A refused amount leaves FValue as it was.
 */
#include "controls/CurrEdit.h"

#include <limits>

TCustomCurrEdit::TCustomCurrEdit(QWidget* parent) : TCustomNumberEdit(parent) {
    ShowValue();
}

QString TCustomCurrEdit::FormatValue(Currency value) const {
    return value.ToString(FPrecision);
}

void TCustomCurrEdit::ShowValue() {
    // setText clears the modified flag of a line edit, so the flag is carried over by hand;
    // otherwise reformatting would make an edited field look untouched.
    const bool modified = isModified();
    setText(FormatValue(FValue));
    setModified(modified);
}

bool TCustomCurrEdit::AcceptsCharacter(QChar c) const {
    return TCustomNumberEdit::AcceptsCharacter(c) || c == 'E' || c == 'e' || c == ',';
}

void TCustomCurrEdit::SetValue(Currency value) {
    if ((!FMinValue.IsZero() || !FMaxValue.IsZero()) && (value < FMinValue || value > FMaxValue)) {
        ShowError(QStringLiteral("Es sind nur Werte von %1 bis %2 zulässig.")
                      .arg(FormatValue(FMinValue), FormatValue(FMaxValue)));
        return;
    }
    FValue = value;
    ShowValue();
}

void TCustomCurrEdit::SetMinValue(Currency value) {
    // While the maximum is 0, a minimum of 5 is refused here, so a range of 5 to 10 needs
    // SetMaxValue first.
    if (value > FMaxValue) {
        ShowError(QStringLiteral("Minimum (%1) muss kleiner oder gleich dem Maximum (%2) sein.")
                      .arg(FormatValue(value), FormatValue(FMaxValue)));
        return;
    }
    FMinValue = value;
}

void TCustomCurrEdit::SetMaxValue(Currency value) {
    if (value < FMinValue) {
        ShowError(QStringLiteral("Maximum (%1) muss größer oder gleich dem Minimum (%2) sein.")
                      .arg(FormatValue(value), FormatValue(FMinValue)));
        return;
    }
    FMaxValue = value;
}

void TCustomCurrEdit::SetPrecision(int value) {
    // The amount has four decimals at most: 7 becomes 4, and -1 becomes 0.
    FPrecision = qBound(0, value, 4);
    ShowValue();
}

bool TCustomCurrEdit::ApplyValue(Currency value, bool focusOnError) {
    if ((!FMinValue.IsZero() || !FMaxValue.IsZero()) &&
        !InRange(value<FMinValue, value> FMaxValue, FormatValue(FMinValue), FormatValue(FMaxValue), focusOnError))
        return false;
    FValue = value;
    ShowValue();
    return true;
}

void TCustomCurrEdit::CommitText() {
    Currency value;
    try {
        value = Currency::Parse(text());
    } catch (const EConvertError& e) {
        // The message names the limits of the raw 64-bit amount, not MinValue and MaxValue,
        // because parsing failed before the range was looked at.
        const Currency smallest = Currency::FromRaw(std::numeric_limits<qint64>::min());
        const Currency largest = Currency::FromRaw(std::numeric_limits<qint64>::max());
        ShowError(e.Message() + QStringLiteral(".\r\nBitte geben Sie eine Gleitpunktzahl zwischen %1 und %2 ein.")
                                    .arg(FormatValue(smallest), FormatValue(largest)));
        FocusBack();
        return;
    }
    ApplyValue(value, true);
}
