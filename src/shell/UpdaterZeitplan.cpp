/*
 * Picks the search due at program start by comparing the calendar day with the two stored days,
 * the monthly one first.
 */
#include "shell/UpdaterZeitplan.h"

TUpdateSucheArt AutoAktualisierung(TDateTime heute, TDateTime webNextCheck, TDateTime webNextSilentCheck,
                                   bool internetAus, TUpdateSucheArt bisher) {
    if (internetAus)
        return bisher;
    const TDateTime tag = heute.DatePart();
    if (!(tag < webNextCheck))
        return usaMonatMitInfo;
    if (!(tag < webNextSilentCheck))
        return usaWocheOhneInfo;
    return bisher;
}
