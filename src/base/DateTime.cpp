#include "base/DateTime.h"

#include "base/Exception.h"

#include <QtCore/QDateTime>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr qint64 kEpochJulianDay = 2415019; // 1899-12-30
constexpr qint64 kMSecsPerDay = 86400000;

// Whole days and time of day in milliseconds; the value is rounded to the millisecond first, so 0.99999999999
// is the next midnight. Days count toward zero and the time of day is always positive (-1.25 is 1899-12-29 06:00).
struct TStamp {
    qint64 days = 0;
    qint64 msecs = 0;
};

TStamp Split(double value) {
    const auto total = static_cast<qint64>(std::llround(value * kMSecsPerDay));
    return {total / kMSecsPerDay, std::llabs(total) % kMSecsPerDay};
}

// A negative date carries its time of day with the opposite sign (1899-12-29 06:00 is -1.25).
double Compose(double date, double time) {
    return date < 0 ? date - time : date + time;
}

// The scanner follows the Windows world's reading of dates: blanks may stand around numbers and separators, a number
// has at most four digits (it stops after four), a missing year is the current one.
class TScanner {
public:
    explicit TScanner(const QString& text) : FText(text) {}

    bool AtEnd() {
        SkipBlanks();
        return FPos >= FText.size();
    }

    bool Number(int& value, int& length) {
        SkipBlanks();
        qsizetype i = FPos;
        int n = 0;
        while (i < FText.size() && FText[i] >= '0' && FText[i] <= '9' && n < 1000) {
            n = n * 10 + (FText[i].unicode() - '0');
            ++i;
        }
        if (i == FPos)
            return false;
        length = static_cast<int>(i - FPos);
        value = n;
        FPos = i;
        return true;
    }

    // Leaves the position alone when the character is not there.
    bool Char(QChar c) {
        const qsizetype start = FPos;
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        FPos = start;
        return false;
    }

    qsizetype Pos() const { return FPos; }

private:
    void SkipBlanks() {
        while (FPos < FText.size() && FText[FPos] == ' ')
            ++FPos;
    }

    const QString& FText;
    qsizetype FPos = 0;
};

bool TryEncode(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    result = TDateTime::FromDate(date);
    return true;
}

// day.month[.year]; a year of one or two digits lies within 50 years before the current year or after it.
bool ScanDate(TScanner& s, TDateTime& result) {
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!s.Number(n1, l1) || !s.Char('.') || !s.Number(n2, l2))
        return false;
    const int currentYear = QDate::currentDate().year();
    int year = currentYear;
    int yearLength = 4;
    if (s.Char('.')) {
        if (!s.Number(n3, l3))
            return false;
        year = n3;
        yearLength = l3;
    }
    if (yearLength <= 2) {
        const int centuryBase = currentYear - 50;
        year += centuryBase / 100 * 100;
        if (year < centuryBase)
            year += 100;
    }
    return TryEncode(year, n2, n1, result);
}

// hour[:minute[:second[,millisecond]]]
bool ScanTime(TScanner& s, double& result) {
    int h = 0, m = 0, sec = 0, ms = 0, len = 0;
    if (!s.Number(h, len))
        return false;
    if (s.Char(':')) {
        if (!s.Number(m, len))
            return false;
        if (s.Char(':')) {
            if (!s.Number(sec, len))
                return false;
            if (s.Char(',') && !s.Number(ms, len))
                return false;
        }
    }
    if (h > 23 || m > 59 || sec > 59 || ms > 999)
        return false;
    result = ((h * 3600 + m * 60 + sec) * 1000.0 + ms) / kMSecsPerDay;
    return true;
}

} // namespace

TDateTime TDateTime::FromDate(const QDate& date) {
    if (!date.isValid())
        return TDateTime();
    return TDateTime(static_cast<double>(date.toJulianDay() - kEpochJulianDay));
}

TDateTime TDateTime::FromTime(const QTime& time) {
    if (!time.isValid())
        return TDateTime();
    return TDateTime(time.msecsSinceStartOfDay() / static_cast<double>(kMSecsPerDay));
}

TDateTime TDateTime::FromDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return TDateTime();
    const QDateTime local = dateTime.toLocalTime();
    return TDateTime(Compose(FromDate(local.date()).Value(), FromTime(local.time()).Value()));
}

TDateTime TDateTime::EncodeDate(int year, int month, int day) {
    TDateTime result;
    if (!TryEncode(year, month, day, result))
        throw EConvertError(QStringLiteral("Ungültiges Argument zum Codieren des Datums"));
    return result;
}

TDateTime TDateTime::Now() {
    // Objects take the current time when they are made (a year record its loan date), thousands in one read: the
    // offset from UTC, whose lookup reads the zone file, is looked up once per second of the clock. Zone changes
    // fall on whole seconds, so the offset of the same second is exact.
    thread_local qint64 sekunde = std::numeric_limits<qint64>::min();
    thread_local qint64 offsetMs = 0;
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    if (jetzt / 1000 != sekunde) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(jetzt).offsetFromUtc()) * 1000;
        sekunde = jetzt / 1000;
    }
    const QDateTime lokal = QDateTime::fromMSecsSinceEpoch(jetzt + offsetMs, Qt::UTC);
    return TDateTime(Compose(FromDate(lokal.date()).Value(), FromTime(lokal.time()).Value()));
}

TDateTime TDateTime::Today() {
    return FromDate(QDate::currentDate());
}

QDate TDateTime::ToDate() const {
    return QDate::fromJulianDay(kEpochJulianDay + Split(FValue).days);
}

QTime TDateTime::ToTime() const {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Split(FValue).msecs));
}

QDateTime TDateTime::ToDateTime() const {
    return QDateTime(ToDate(), ToTime());
}

TDateTime TDateTime::DatePart() const {
    return TDateTime(std::trunc(FValue));
}

TDateTime TDateTime::TimePart() const {
    return TDateTime(Split(FValue).msecs / static_cast<double>(kMSecsPerDay));
}

void TDateTime::DecodeDate(int& year, int& month, int& day) const {
    ToDate().getDate(&year, &month, &day);
}

QString TDateTime::ToGermanDate() const {
    if (IsEmpty())
        return QString();
    return ToDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString TDateTime::ToGermanDateTime() const {
    if (IsEmpty())
        return QString();
    return ToGermanDate() + ' ' + ToTime().toString(QStringLiteral("hh:mm:ss"));
}

bool TDateTime::TryParseGermanDate(const QString& text, TDateTime& result) {
    TScanner s(text);
    TDateTime date;
    if (!ScanDate(s, date))
        return false;
    // The time needs a blank before it, so that "01.02.20031" is refused rather than read as one o'clock.
    double time = 0;
    const bool blank = s.Pos() < text.size() && text[s.Pos()] == ' ';
    if (!s.AtEnd() && (!blank || !ScanTime(s, time) || !s.AtEnd()))
        return false;
    result = TDateTime(Compose(date.Value(), time));
    return true;
}

TDateTime TDateTime::ParseGermanDate(const QString& text) {
    TDateTime result;
    if (!TryParseGermanDate(text, result))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return result;
}

bool TDateTime::TryParseGermanTime(const QString& text, TDateTime& result) {
    TScanner s(text);
    double time = 0;
    if (!ScanTime(s, time) || !s.AtEnd())
        return false;
    result = TDateTime(time);
    return true;
}
