/*
 * Writes and reads floating-point numbers in German notation, with a comma before the decimals.
 * For output ToDecimal turns the value into a string of digits and an exponent, FormatGerman
 * rounds that string with RoundTo, and Fixed lays it out. NAN and INF are answered before that,
 * since ToDecimal handles finite values only. For reading, a regular expression checks the form
 * before Qt converts the text.
 */
#include "base/Format.h"

#include "base/Exception.h"

#include <QtCore/QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kPrecision = 15;

// A finite value as 0.d1d2d3... x 10^exponent with at most 15 significant digits, trailing zeros removed; zero has
// no digits.
struct TDecimal {
    bool negative = false;
    QString digits;
    int exponent = 0;
};

// 1234.5 is printed as "1.23450000000000e+03", which gives the digits "12345" and the exponent 3 +
// 1 = 4. Taking the text from index 2 skips the decimal point, whichever character the C locale
// uses.
TDecimal ToDecimal(double value) {
    TDecimal d;
    d.negative = std::signbit(value);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", kPrecision - 1, std::fabs(value));
    const QString text = QString::fromLatin1(buffer); // "d.dddddddddddddde+xx"
    const qsizetype e = text.indexOf('e');
    d.digits = text.left(1) + text.mid(2, e - 2);
    d.exponent = text.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.negative = false;
    return d;
}

// Rounds half away from zero so that `decimals` places remain after the decimal point.
void RoundTo(TDecimal& d, int decimals) {
    // `keep` is the number of digits that stay. Rounding works on the decimal digits, not the
    // binary value: 1.005 to two places has "1005" and keep 3, so the 5 rounds it up to 1.01.
    const int keep = d.exponent + decimals;
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        // Carries through nines: 9.996 to two places turns "999" into "000", puts a 1 in front and
        // raises the exponent to 2, which is 10.00.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        } else {
            d.digits.prepend('1');
            ++d.exponent;
        }
    }
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
}

QString Group(const QString& whole) {
    QString result = whole;
    for (qsizetype i = result.size() - 3; i > 0; i -= 3)
        result.insert(i, '.');
    return result;
}

// The whole part and `decimals` places (at least the digits present when decimals < 0).
QString Fixed(const TDecimal& d, int decimals, bool thousandSeparator) {
    QString whole;
    QString fraction;
    if (d.exponent > 0) {
        whole = d.digits.left(d.exponent).leftJustified(d.exponent, '0');
        fraction = d.digits.mid(d.exponent);
    } else {
        whole = QStringLiteral("0");
        // 0.00123 has the digits "123" and the exponent -2, so two zeros go before them.
        fraction = QString(-d.exponent, '0') + d.digits;
    }
    if (d.digits.isEmpty()) {
        whole = QStringLiteral("0");
        fraction.clear();
    }
    if (decimals >= 0)
        fraction = fraction.leftJustified(decimals, '0', true);
    QString result = thousandSeparator ? Group(whole) : whole;
    if (!fraction.isEmpty())
        result += ',' + fraction;
    // -0.4 rounded to no places has lost its digits but not its sign flag, and must come out as
    // "0".
    return d.negative && !d.digits.isEmpty() ? '-' + result : result;
}

bool NotFinite(double value, QString& text) {
    if (std::isnan(value))
        text = QStringLiteral("NAN");
    else if (std::isinf(value))
        text = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    else
        return false;
    return true;
}

} // namespace

QString FloatToStrGerman(double value) {
    QString special;
    if (NotFinite(value, special))
        return special;
    const TDecimal d = ToDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    // Plain notation reaches from 0,0001 up to 15 whole digits; outside that, 0.00001 gives "1E-5"
    // and 1e15 gives "1E15".
    if (d.exponent > kPrecision || d.exponent < -3) {
        QString result = d.digits.left(1);
        if (d.digits.size() > 1)
            result += ',' + d.digits.mid(1);
        result += 'E' + QString::number(d.exponent - 1);
        return d.negative ? '-' + result : result;
    }
    return Fixed(d, -1, false);
}

bool TryStrToFloatGerman(const QString& text, double& result) {
    // Comma and point both count as the decimal sign and thousand separators are not accepted, so
    // "1.234,5" fails.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString s = text.trimmed();
    if (!pattern.match(s).hasMatch())
        return false;
    s.replace(',', '.');
    // QString::toDouble reads the C format whatever the process locale.
    bool ok = false;
    const double value = s.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    result = value;
    return true;
}

double StrToFloatGerman(const QString& text) {
    double result = 0;
    if (!TryStrToFloatGerman(text, result))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return result;
}

QString FormatGerman(double value, int decimals, bool thousandSeparator) {
    QString special;
    if (NotFinite(value, special))
        return special;
    // A negative count would tell Fixed to show just the digits present, so it is raised to 0.
    decimals = std::clamp(decimals, 0, 18);
    TDecimal d = ToDecimal(value);
    RoundTo(d, decimals);
    return Fixed(d, decimals, thousandSeparator);
}
