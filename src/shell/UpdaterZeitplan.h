#pragma once
// The schedule of the automatic update search at program start: a monthly search with messages when its day has
// come, else a weekly search without messages when that day has come, never while the internet connection is
// switched off for the role ("Proxy.Art" -1). The searches themselves come with the updater.
#include "base/DateTime.h"

enum TUpdateSucheArt : int { usaKeine, usaMonatMitInfo, usaWocheOhneInfo, usaWocheKritisch, usaStatistik };

// `bisher` is returned when nothing is due.
TUpdateSucheArt AutoAktualisierung(TDateTime heute, TDateTime webNextCheck, TDateTime webNextSilentCheck,
                                   bool internetAus, TUpdateSucheArt bisher = usaKeine);
