#pragma once
// How the statistics files report their progress while they are written, and the reporting window they count in.
// The library knows no window: the program hands in its progress window (src/reports/ui), a headless run hands in
// nothing or a recorder of its own.
#include "base/DateTime.h"

class IStatistikFortschritt {
public:
    virtual ~IStatistikFortschritt() = default;
    // The number of steps of the run.
    virtual void SetMax(int maximum) = 0;
    // After each step; a window lets pending events run here.
    virtual void SetPosition(int position) = 0;
};

namespace statistik {

// The start and end of the reporting window that `heute` lies in: 1 February to 1 September for April to October,
// 1 September to 1 February otherwise.
TDateTime LetzterStichtag(TDateTime heute);
TDateTime Stichtag(TDateTime heute);

} // namespace statistik
