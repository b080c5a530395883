#include "base/DelphiDateFormat.h"

#include <algorithm>
#include <array>

namespace {

const std::array<const char16_t*, 7> kShortDays = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
const std::array<const char16_t*, 7> kLongDays = {u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                                                  u"Donnerstag", u"Freitag", u"Samstag"};
const std::array<const char16_t*, 12> kShortMonths = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                                      u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
const std::array<const char16_t*, 12> kLongMonths = {u"Januar",    u"Februar", u"März",     u"April",
                                                     u"Mai",       u"Juni",    u"Juli",     u"August",
                                                     u"September", u"Oktober", u"November", u"Dezember"};

const QString kShortDate = QStringLiteral("dd/mm/yyyy");
const QString kLongDate = QStringLiteral("dddd, d. mmmm yyyy");
const QString kShortTime = QStringLiteral("hh:nn");
const QString kLongTime = QStringLiteral("hh:nn:ss");

// Written digit by digit: a report formats a date or two per row, and QString::arg is dear for that.
QString Number(int value, int digits) {
    if (value < 0)
        return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
    std::array<char16_t, 16> ziffern{};
    std::size_t anfang = ziffern.size();
    do {
        ziffern[--anfang] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (anfang > 0 && int(ziffern.size() - anfang) < digits)
        ziffern[--anfang] = u'0';
    return QString(reinterpret_cast<const QChar*>(ziffern.data() + anfang), qsizetype(ziffern.size() - anfang));
}

class TFormatter {
public:
    explicit TFormatter(TDateTime value) : FDate(value.ToDate()), FTime(value.ToTime()) {}

    void Append(const QString& format, int depth) {
        // The composite letters expand into patterns of their own; two levels are all they need.
        if (depth > 2)
            return;
        qsizetype i = 0;
        const qsizetype n = format.size();
        const auto count = [&](QChar letter) {
            qsizetype j = i;
            while (j < n && format[j].toLower() == letter)
                ++j;
            const int c = int(j - i);
            i = j;
            return c;
        };
        while (i < n) {
            const QChar c = format[i];
            const QChar token = c.toLower();
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype end = format.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? n : end;
                FText += format.mid(i + 1, stop - i - 1);
                i = stop < n ? stop + 1 : n;
                continue;
            }
            // A letter token after h or hh makes m the minutes; literals in between do not change that.
            const bool minutes = token == QLatin1Char('m') && FLastToken == QLatin1Char('h');
            if (token >= QLatin1Char('a') && token <= QLatin1Char('z'))
                FLastToken = token;
            if (token == QLatin1Char('d')) {
                const int k = count(token);
                if (k <= 2)
                    FText += Number(FDate.day(), k);
                else if (k == 3)
                    FText += QString::fromUtf16(kShortDays[std::size_t(FDate.dayOfWeek() % 7)]);
                else if (k == 4)
                    FText += QString::fromUtf16(kLongDays[std::size_t(FDate.dayOfWeek() % 7)]);
                else
                    Append(k == 5 ? kShortDate : kLongDate, depth + 1);
            } else if (token == QLatin1Char('m') && minutes) {
                FText += Number(FTime.minute(), std::min(count(token), 2));
            } else if (token == QLatin1Char('m')) {
                const int k = count(token);
                if (k <= 2)
                    FText += Number(FDate.month(), k);
                else
                    FText += QString::fromUtf16((k == 3 ? kShortMonths : kLongMonths)[std::size_t(FDate.month() - 1)]);
            } else if (token == QLatin1Char('y')) {
                FText += count(token) <= 2 ? Number(FDate.year() % 100, 2) : Number(FDate.year(), 4);
            } else if (token == QLatin1Char('h')) {
                FText += Number(FTime.hour(), std::min(count(token), 2));
            } else if (token == QLatin1Char('n')) {
                FText += Number(FTime.minute(), std::min(count(token), 2));
            } else if (token == QLatin1Char('s')) {
                FText += Number(FTime.second(), std::min(count(token), 2));
            } else if (token == QLatin1Char('z')) {
                FText += Number(FTime.msec(), count(token) >= 3 ? 3 : 1);
            } else if (token == QLatin1Char('t')) {
                Append(count(token) == 1 ? kShortTime : kLongTime, depth + 1);
            } else if (token == QLatin1Char('c')) {
                ++i;
                Append(kShortDate, depth + 1);
                if (FTime != QTime(0, 0)) {
                    FText += QLatin1Char(' ');
                    Append(kLongTime, depth + 1);
                }
            } else if (c == QLatin1Char('/')) {
                FText += QLatin1Char('.');
                ++i;
            } else {
                FText += c;
                ++i;
            }
        }
    }

    const QString& Text() const { return FText; }

private:
    QDate FDate;
    QTime FTime;
    QChar FLastToken;
    QString FText;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value) {
    TFormatter formatter(value);
    formatter.Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return formatter.Text();
}
