/*
 * Implements a number edit for doubles that keeps the value apart from the text and redraws the
 * text when the value or the precision changes. SetValue is the path for code, while CommitText
 * parses what was typed and hands it to ApplyValue, which can also send the focus back. Both
 * limits at 0 mean that no range applies.
 */
#include "controls/FloatEdit.h"

#include "base/Format.h"

#include <cmath>
#include <limits>

namespace {

QString LargestDouble() {
    return FloatToStrGerman(std::numeric_limits<double>::max());
}

QString DoubleRangeText() {
    return QStringLiteral("Bereich für Double-Zahlen überschritten. Es sind nur Werte zwischen -") + LargestDouble() +
           QStringLiteral(" und  +") + LargestDouble() + QStringLiteral(" zulässig.");
}

} // namespace

TCustomFloatEdit::TCustomFloatEdit(QWidget* parent) : TCustomNumberEdit(parent) {
    ShowValue();
}

QString TCustomFloatEdit::FormatValue(double value) const {
    return FormatGerman(value, FPrecision);
}

void TCustomFloatEdit::ShowValue() {
    // QLineEdit's setText clears the modified flag, so it is carried across the redraw.
    const bool modified = isModified();
    setText(FormatValue(FValue));
    setModified(modified);
}

bool TCustomFloatEdit::AcceptsCharacter(QChar c) const {
    return TCustomNumberEdit::AcceptsCharacter(c) || c == 'E' || c == 'e' || c == ',';
}

void TCustomFloatEdit::SetValue(double value) {
    // NaN would slip through the range test below, since its comparisons with both limits are
    // false.
    if (!std::isfinite(value))
        throw EMinMaxError(DoubleRangeText());
    if ((FMinValue != 0 || FMaxValue != 0) && (value < FMinValue || value > FMaxValue)) {
        ShowError(QStringLiteral("Es sind nur Werte von %1 bis %2 zulässig.")
                      .arg(FormatValue(FMinValue), FormatValue(FMaxValue)));
        return;
    }
    FValue = value;
    ShowValue();
}

void TCustomFloatEdit::SetMinValue(double value) {
    if (!std::isfinite(value)) {
        ShowError(DoubleRangeText());
        return;
    }
    // While the maximum is still 0 a positive minimum is refused: for a range of 5 to 10 the
    // maximum has to be set first.
    if (value > FMaxValue) {
        ShowError(QStringLiteral("Minimum (%1) muss kleiner sein als Maximum (%2).")
                      .arg(FormatValue(value), FormatValue(FMaxValue)));
        return;
    }
    FMinValue = value;
}

void TCustomFloatEdit::SetMaxValue(double value) {
    if (!std::isfinite(value)) {
        ShowError(DoubleRangeText());
        return;
    }
    if (value < FMinValue) {
        ShowError(QStringLiteral("Maximum (%1) muss größer sein als Minimum (%2).")
                      .arg(FormatValue(value), FormatValue(FMinValue)));
        return;
    }
    FMaxValue = value;
}

void TCustomFloatEdit::SetPrecision(int value) {
    // A negative precision counts as 0.
    FPrecision = qMax(0, value);
    ShowValue();
}

bool TCustomFloatEdit::ApplyValue(double value, bool focusOnError) {
    if ((FMinValue != 0 || FMaxValue != 0) &&
        !InRange(value<FMinValue, value> FMaxValue, FormatValue(FMinValue), FormatValue(FMaxValue), focusOnError))
        return false;
    // Reached only by a value within the range, so a refused one leaves FValue and the typed text
    // as they were.
    FValue = value;
    ShowValue();
    return true;
}

void TCustomFloatEdit::CommitText() {
    double value = 0;
    try {
        value = StrToFloatGerman(text());
    } catch (const EConvertError& e) {
        ShowError(e.Message() + QStringLiteral(".\r\nBitte geben Sie eine Gleitpunktzahl zwischen -") +
                  LargestDouble() + QStringLiteral(" und +") + LargestDouble() + QStringLiteral(" ein."));
        FocusBack();
        return;
    }
    ApplyValue(value, true);
}
