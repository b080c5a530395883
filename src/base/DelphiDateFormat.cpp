/*
 * Turns a date value into German text in two steps: a pattern is read into a list of parts, then
 * the parts are written out in order with the fields of the date and time. FormatDateTime gets the
 * list from Parts, which keeps a small cache per thread and lets a TPatternReader build what is
 * not in it. Composite letters are expanded while reading, so the writing loop meets simple parts,
 * apart from one marker that skips its followers at midnight.
 */
#include "base/DelphiDateFormat.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Sunday comes first because the index is QDate's dayOfWeek() % 7: Monday 1 stays 1, Sunday 7
// becomes 0.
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

// The text is gathered on the stack and made a QString once: a report formats a date or two per row.
using TBuffer = QVarLengthArray<char16_t, 64>;

void Append(TBuffer& text, const QString& part) {
    text.append(reinterpret_cast<const char16_t*>(part.utf16()), part.size());
}

void Append(TBuffer& text, const char16_t* part) {
    text.append(part, qsizetype(std::char_traits<char16_t>::length(part)));
}

// Written digit by digit, as QString::arg is dear for that.
void AppendNumber(TBuffer& text, int value, int digits) {
    // The digit loop needs a value of 0 or more: in C++ the remainder of a negative number is
    // negative and would give characters below '0'.
    if (value < 0) {
        Append(text, QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')));
        return;
    }
    std::array<char16_t, 16> ziffern;
    std::size_t anfang = ziffern.size();
    // Digits are filled in from the back, and the loop runs at least once so that 0 gives "0".
    // Value 7 with 2 digits leaves "7" here, and the padding makes it "07".
    do {
        ziffern[--anfang] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (anfang > 0 && int(ziffern.size() - anfang) < digits)
        ziffern[--anfang] = u'0';
    text.append(ziffern.data() + anfang, qsizetype(ziffern.size() - anfang));
}

// A pattern read into its parts once: a report formats every row by the same pattern, and walking its letters
// cost more than writing the date.
struct TPart {
    enum class TKind {
        Literal,
        Day,
        ShortDay,
        LongDay,
        Month,
        ShortMonth,
        LongMonth,
        Year,
        Hour,
        Minute,
        Second,
        Msec,
        UnlessMidnight
    };
    TKind Kind = TKind::Literal;
    int Digits = 0; // numbers: at least this many; UnlessMidnight: the parts it leaves out at midnight
    QString Literal;
};

// Use one reader per pattern: FLastToken and FParts run on through the nested Read calls, and
// nothing resets the token between patterns.
class TPatternReader {
public:
    void Read(const QString& format, int depth) {
        // The composite letters expand into patterns of their own; two levels are all they need.
        if (depth > 2)
            return;
        qsizetype i = 0;
        const qsizetype n = format.size();
        // Moves i past the whole run of one letter in either case and returns its length, so "dD"
        // counts as 2. A branch of the loop must call it or advance i itself, else the loop would
        // not end.
        const auto count = [&](QChar letter) {
            qsizetype j = i;
            while (j < n && format[j].toLower() == letter)
                ++j;
            const int c = int(j - i);
            i = j;
            return c;
        };
        using TKind = TPart::TKind;
        while (i < n) {
            const QChar c = format[i];
            const QChar token = c.toLower();
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // A quote without its partner takes the rest of the pattern as text. Quoted
                // letters never reach FLastToken, so in hh 'Uhr' mm the mm still means minutes.
                const qsizetype end = format.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? n : end;
                Literal(format.mid(i + 1, stop - i - 1));
                i = stop < n ? stop + 1 : n;
                continue;
            }
            // A letter token after h or hh makes m the minutes; literals in between do not change that.
            const bool minutes = token == QLatin1Char('m') && FLastToken == QLatin1Char('h');
            // Set only after `minutes` has looked at the previous token. Letters without a meaning
            // count as well: in "hh x mm" the x comes between, and mm is the month.
            if (token >= QLatin1Char('a') && token <= QLatin1Char('z'))
                FLastToken = token;
            if (token == QLatin1Char('d')) {
                const int k = count(token);
                if (k <= 2)
                    Add(TKind::Day, k);
                else if (k == 3)
                    Add(TKind::ShortDay);
                else if (k == 4)
                    Add(TKind::LongDay);
                else
                    Read(k == 5 ? kShortDate : kLongDate, depth + 1);
            } else if (token == QLatin1Char('m') && minutes) {
                Add(TKind::Minute, std::min(count(token), 2));
            } else if (token == QLatin1Char('m')) {
                const int k = count(token);
                Add(k <= 2 ? TKind::Month : k == 3 ? TKind::ShortMonth : TKind::LongMonth, k);
            } else if (token == QLatin1Char('y')) {
                Add(TKind::Year, count(token) <= 2 ? 2 : 4);
            } else if (token == QLatin1Char('h')) {
                Add(TKind::Hour, std::min(count(token), 2));
            } else if (token == QLatin1Char('n')) {
                Add(TKind::Minute, std::min(count(token), 2));
            } else if (token == QLatin1Char('s')) {
                Add(TKind::Second, std::min(count(token), 2));
            } else if (token == QLatin1Char('z')) {
                // The digits are a minimum: 7 milliseconds give "7" for z and "007" for zzz, while
                // 250 gives "250" for both.
                Add(TKind::Msec, count(token) >= 3 ? 3 : 1);
            } else if (token == QLatin1Char('t')) {
                Read(count(token) == 1 ? kShortTime : kLongTime, depth + 1);
            } else if (token == QLatin1Char('c')) {
                ++i;
                Read(kShortDate, depth + 1);
                // The time follows unless it is midnight; either way the last token is no h afterwards.
                const std::size_t schalter = FParts.size();
                // The count is filled in below, once the length of the time is known. The marker
                // is kept by index, not by reference, because push_back may move the elements.
                Add(TKind::UnlessMidnight);
                FParts.push_back({TKind::Literal, 0, QStringLiteral(" ")});
                Read(kLongTime, depth + 1);
                // For a lone "c" the marker is at index 5 and the list ends with 12 parts, so 12 -
                // 5 - 1 = 6: the blank, hour, minute, second and two colons.
                FParts[schalter].Digits = int(FParts.size() - schalter - 1);
            } else if (c == QLatin1Char('/')) {
                Literal(QStringLiteral("."));
                ++i;
            } else {
                Literal(QString(c));
                ++i;
            }
        }
    }

    std::vector<TPart> Take() { return std::move(FParts); }

private:
    void Add(TPart::TKind kind, int digits = 0) { FParts.push_back({kind, digits, QString()}); }

    void Literal(const QString& text) { FParts.push_back({TPart::TKind::Literal, 0, text}); }

    QChar FLastToken;
    std::vector<TPart> FParts;
};

// The parts of the patterns formatted last, per thread (reports are prepared on worker threads too).
const std::vector<TPart>& Parts(const QString& format) {
    struct TEntry {
        QString Format;
        std::vector<TPart> Parts;
    };
    // One cache per thread needs no lock. A returned reference holds only until the next call on
    // the same thread, as adding or erasing an entry may move the others.
    thread_local std::vector<TEntry> cache;
    for (const TEntry& entry : cache)
        if (entry.Format == format)
            return entry.Parts;
    // At 16 entries the one added first makes room, however often it was used; the limit keeps the
    // linear search short.
    if (cache.size() >= 16)
        cache.erase(cache.begin());
    TPatternReader reader;
    reader.Read(format, 0);
    cache.push_back({format, reader.Take()});
    return cache.back().Parts;
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime value) {
    const std::vector<TPart>& parts = Parts(format.isEmpty() ? QStringLiteral("c") : format);
    const QTime time = value.ToTime();
    int year = 0, month = 0, day = 0;
    const QDate date = value.ToDate();
    date.getDate(&year, &month, &day);
    TBuffer text;
    using TKind = TPart::TKind;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TPart& part = parts[i];
        switch (part.Kind) {
        case TKind::Literal:
            Append(text, part.Literal);
            break;
        case TKind::Day:
            AppendNumber(text, day, part.Digits);
            break;
        case TKind::ShortDay:
            Append(text, kShortDays[std::size_t(date.dayOfWeek() % 7)]);
            break;
        case TKind::LongDay:
            Append(text, kLongDays[std::size_t(date.dayOfWeek() % 7)]);
            break;
        case TKind::Month:
            AppendNumber(text, month, part.Digits);
            break;
        case TKind::ShortMonth:
            Append(text, kShortMonths[std::size_t(month - 1)]);
            break;
        case TKind::LongMonth:
            Append(text, kLongMonths[std::size_t(month - 1)]);
            break;
        case TKind::Year:
            // For 2003 the remainder is 3, which the padding turns into "03".
            AppendNumber(text, part.Digits == 2 ? year % 100 : year, part.Digits);
            break;
        case TKind::Hour:
            AppendNumber(text, time.hour(), part.Digits);
            break;
        case TKind::Minute:
            AppendNumber(text, time.minute(), part.Digits);
            break;
        case TKind::Second:
            AppendNumber(text, time.second(), part.Digits);
            break;
        case TKind::Msec:
            AppendNumber(text, time.msec(), part.Digits);
            break;
        // At midnight i jumps over the counted parts, and the loop's own ++i then steps past the
        // last of them: from index 5 with 6 parts, i becomes 11 and then 12.
        case TKind::UnlessMidnight:
            if (time == QTime(0, 0))
                i += std::size_t(part.Digits);
            break;
        }
    }
    // The buffer has no closing zero, so the length must be passed along.
    return QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}
