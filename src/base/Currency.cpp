/*
 * Converts between Currency's raw count and doubles or German text. Doubles pass through
 * RoundHalfEven, which checks the range. Text output works on the unsigned magnitude and puts the
 * sign back last, while TryParse builds the magnitude digit by digit in integers, so no binary
 * fraction gets in. The two directions round differently: half to even when reading, half away
 * from zero when showing fewer decimals.
 */
#include "base/Currency.h"

#include "base/Exception.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Round to an integer count, half to even; ERangeError outside the 64-bit range.
qint64 RoundHalfEven(double scaled) {
    // 2^63 as a double; every double below it fits into qint64.
    constexpr double kLimit = 9223372036854775808.0;
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(scaled);
    // Must come before the cast, which is undefined for a value that does not fit. -2^63 itself is
    // allowed, 2^63 is not.
    if (!std::isfinite(r) || r >= kLimit || r < -kLimit)
        throw ERangeError(QStringLiteral("Gleitkommaüberlauf bei Operation"));
    return static_cast<qint64>(r);
}

// Digits of a positive count with a decimal part of four places.
QString Digits(quint64 magnitude, int decimals, bool thousandSeparator) {
    QString whole = QString::number(magnitude / Currency::kScale);
    if (thousandSeparator)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, '.');
    if (decimals == 0)
        return whole;
    // The leading zeros matter: raw 10500 leaves 500, which must read "0500" to show 1,05. The cut
    // to fewer decimals does not round, so the caller has to round first.
    const QString fraction = QString::number(magnitude % Currency::kScale).rightJustified(4, '0');
    return whole + ',' + fraction.left(decimals);
}

QString Signed(qint64 raw, const QString& digits) {
    return raw < 0 ? '-' + digits : digits;
}

quint64 Magnitude(qint64 raw) {
    // Negating as unsigned gives 2^63 for the smallest qint64, where -raw would overflow.
    return raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
}

// Thousands groups before the decimal separator: the first of one to three digits, every further of three.
bool ValidGroups(const QString& whole) {
    const QStringList groups = whole.split('.');
    // Text without "." passes at any length, even the empty whole part of ",5"; AllDigits checks
    // its characters later.
    if (groups.size() == 1)
        return true;
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return false;
    return true;
}

bool AllDigits(const QString& s) {
    for (const QChar c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

Currency Currency::FromDouble(double value) {
    return Currency(RoundHalfEven(value * kScale));
}

Currency Currency::operator*(double factor) const {
    return Currency(RoundHalfEven(static_cast<double>(FValue) * factor));
}

QString Currency::ToString() const {
    QString digits = Digits(Magnitude(FValue), 4, false);
    if (digits.contains(',')) {
        // Stops at the comma at the latest, so zeros of the whole part stay: "10,0000" becomes
        // "10," and then "10".
        while (digits.endsWith('0'))
            digits.chop(1);
        if (digits.endsWith(','))
            digits.chop(1);
    }
    return Signed(FValue, digits);
}

QString Currency::ToString(int decimals, bool thousandSeparator) const {
    decimals = std::clamp(decimals, 0, 4);
    quint64 magnitude = Magnitude(FValue);
    quint64 unit = 1;
    // The raw count of one step in the last shown decimal: 100 for two decimals, 1 for four.
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const quint64 rest = magnitude % unit;
    magnitude -= rest;
    // With two decimals, raw 12345650 has a rest of 50 and goes up to 12345700, shown as 1234,57.
    if (rest * 2 >= unit)
        magnitude += unit;
    const QString digits = Digits(magnitude, decimals, thousandSeparator);
    // A small negative amount such as -0,004 must not appear as "-0,00".
    return magnitude == 0 ? digits : Signed(FValue, digits);
}

bool Currency::TryParse(const QString& text, Currency& result) {
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith('-') || s.startsWith('+')) {
        negative = s.startsWith('-');
        s = s.mid(1).trimmed();
    }
    QString whole;
    QString fraction;
    const qsizetype comma = s.indexOf(',');
    if (comma >= 0) {
        whole = s.left(comma);
        fraction = s.mid(comma + 1);
    } else if (s.count('.') == 1) {
        const qsizetype dot = s.indexOf('.');
        whole = s.left(dot);
        fraction = s.mid(dot + 1);
    } else {
        whole = s;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    if (!ValidGroups(whole) || !AllDigits(fraction))
        return false;
    whole.remove('.');
    if (!AllDigits(whole))
        return false;
    // Exact decimal arithmetic: four places, then half to even on the digits that follow. The limit is 2^63 for
    // a negative count and 2^63 - 1 else.
    const quint64 limit = static_cast<quint64>(kMax) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    // Padding to four places makes the joined digits the raw count itself: "12,5" gives "125000".
    const QString digits = whole + fraction.left(4).leftJustified(4, '0');
    for (const QChar c : digits) {
        const auto digit = static_cast<quint64>(c.unicode() - '0');
        // Checks magnitude * 10 + digit against the limit without computing it, as the product
        // could wrap around.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    const QString tail = fraction.mid(4);
    if (!tail.isEmpty()) {
        const QChar first = tail[0];
        const bool restNonZero = std::any_of(tail.begin() + 1, tail.end(), [](QChar c) { return c != '0'; });
        // An exact half goes to the even neighbour: "0,00025" stays at 2, "0,00035" goes from 3 to
        // 4, while "0,000251" is above half and gives 3.
        if (first > '5' || (first == '5' && (restNonZero || magnitude % 2 == 1))) {
            if (magnitude == limit)
                return false;
            ++magnitude;
        }
    }
    // The result is written only here, so a refused text leaves the caller's value as it was.
    result = Currency(negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude));
    return true;
}

Currency Currency::Parse(const QString& text) {
    Currency result;
    if (!TryParse(text, result))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return result;
}
