#pragma once
// Dates formatted by the pattern letters of the Windows world's FormatDateTime, because the date patterns that
// users keep in photo file names and report templates were written for it. German names and separators are fixed
// in code, never the process locale.
//
// Letters (any case): d, dd (day), ddd, dddd (short and long day name), ddddd (dd.mm.yyyy), dddddd (long date);
// m, mm (month), mmm, mmmm (short and long month name); m and mm right after an h or hh token mean minutes;
// y, yy (two-digit year), yyy, yyyy (four digits); h, hh; n, nn; s, ss; z, zzz (milliseconds); t (hh:nn),
// tt (hh:nn:ss); c (the short date, with the long time when the time of day is not midnight). "/" is the date
// separator ".", ":" the time separator. Text in double or single quotes stands as written; every other
// character too. An empty pattern formats as "c".
#include "base/DateTime.h"

#include <QtCore/QString>

// The empty date formats as the date value 0 (30.12.1899), as the Windows world does.
QString FormatDateTime(const QString& format, TDateTime value);
