#pragma once
// Currency: a 64-bit count of ten-thousandths, as the Windows world's Currency type. Conversion from double rounds
// half to even at the fourth decimal (the FPU's rounding there); texts are German, fixed in code.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <compare>
#include <concepts>

class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency FromInt(qint64 units) { return Currency(units * kScale); }
    // ERangeError when the value is not finite or does not fit.
    static Currency FromDouble(double value);

    constexpr qint64 Raw() const { return FValue; }
    double ToDouble() const { return static_cast<double>(FValue) / kScale; }
    constexpr bool IsZero() const { return FValue == 0; }

    // "1234,5", "-0,25", "0": no thousands separator, no trailing zeros.
    QString ToString() const;
    // A fixed number of decimals (0..4), rounded half away from zero as the display does: "1.234,57" with
    // thousandSeparator; decimals above 4 are taken as 4.
    QString ToString(int decimals, bool thousandSeparator = false) const;

    // Lenient German input: blanks around it, a sign, "," as the decimal separator; "." before a "," groups
    // thousands ("1.234,56"); without a "," a single "." is the decimal separator ("12.5") and several "." group
    // thousands ("1.234.567"). More than four decimals round half to even. EConvertError with
    // "'%s' ist kein gültiger Gleitkommawert" when it cannot be read or does not fit.
    static bool TryParse(const QString& text, Currency& result);
    static Currency Parse(const QString& text);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    constexpr Currency operator-() const { return Currency(-FValue); }
    constexpr Currency operator+(Currency other) const { return Currency(FValue + other.FValue); }
    constexpr Currency operator-(Currency other) const { return Currency(FValue - other.FValue); }
    constexpr Currency& operator+=(Currency other) {
        FValue += other.FValue;
        return *this;
    }
    constexpr Currency& operator-=(Currency other) {
        FValue -= other.FValue;
        return *this;
    }
    template <std::integral T>
    constexpr Currency operator*(T factor) const {
        return Currency(FValue * static_cast<qint64>(factor));
    }
    // Rounded half to even, as a product assigned to a Currency.
    Currency operator*(double factor) const;

private:
    constexpr explicit Currency(qint64 raw) : FValue(raw) {}
    qint64 FValue = 0;
};
