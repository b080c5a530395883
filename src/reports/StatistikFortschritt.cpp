/*
 * Picks the two dates around a day from its month alone; both functions split the year at the same
 * months and must change together.
 */
#include "reports/StatistikFortschritt.h"

#include <QtCore/QDate>

namespace statistik {

TDateTime LetzterStichtag(TDateTime heute) {
    const QDate date = heute.ToDate();
    if (date.month() >= 4 && date.month() <= 10)
        return TDateTime::EncodeDate(date.year(), 2, 1);
    if (date.month() >= 11)
        return TDateTime::EncodeDate(date.year(), 9, 1);
    // January to March belong to the window begun the previous autumn: 15 January 2024 gives 1
    // September 2023.
    return TDateTime::EncodeDate(date.year() - 1, 9, 1);
}

TDateTime Stichtag(TDateTime heute) {
    const QDate date = heute.ToDate();
    if (date.month() >= 4 && date.month() <= 10)
        return TDateTime::EncodeDate(date.year(), 9, 1);
    if (date.month() >= 11)
        return TDateTime::EncodeDate(date.year() + 1, 2, 1);
    return TDateTime::EncodeDate(date.year(), 2, 1);
}

} // namespace statistik
