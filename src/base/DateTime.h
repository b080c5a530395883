#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction is the time of day; 0 is the empty date of the model
// (NULL in the database). Negative values count days before the epoch with the fraction still a positive time of
// day, as the Windows world stores them.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : FValue(value) {}

    constexpr double Value() const { return FValue; }
    constexpr bool IsEmpty() const { return FValue == 0.0; }

    static TDateTime FromDate(const QDate& date);          // invalid date gives 0
    static TDateTime FromDateTime(const QDateTime& dateTime);
    static TDateTime FromTime(const QTime& time);          // time of day only, date part 0
    static TDateTime EncodeDate(int year, int month, int day);  // EConvertError for an invalid date
    static TDateTime Now();
    static TDateTime Today();

    QDate ToDate() const;           // the whole-day part; 0 gives 1899-12-30
    QTime ToTime() const;           // the time of day, to the millisecond
    QDateTime ToDateTime() const;   // local time
    TDateTime DatePart() const;     // whole days only (the time of day cut off)
    TDateTime TimePart() const;
    void DecodeDate(int& year, int& month, int& day) const;

    // German texts fixed in code, never the process locale.
    QString ToGermanDate() const;       // "dd.MM.yyyy"; the empty date gives ""
    QString ToGermanDateTime() const;   // "dd.MM.yyyy hh:mm:ss"
    // Lenient as the Windows world: "1.2.03", "01.02.2003", "1.2.2003 10:5", two-digit years with the
    // century window of 50 years; EConvertError with "'%s' ist kein gültiges Datum" when it cannot be read.
    static TDateTime ParseGermanDate(const QString& text);
    static bool TryParseGermanDate(const QString& text, TDateTime& result);
    // "10:30", "8:5:3", "10:30:15,250": a time of day alone, date part 0.
    static bool TryParseGermanTime(const QString& text, TDateTime& result);

    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.FValue == b.FValue; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.FValue <=> b.FValue; }
    TDateTime operator+(double days) const { return TDateTime(FValue + days); }
    TDateTime operator-(double days) const { return TDateTime(FValue - days); }
    double operator-(TDateTime other) const { return FValue - other.FValue; }

private:
    double FValue = 0.0;
};
