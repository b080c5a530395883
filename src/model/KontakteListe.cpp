/*
 * Clears the main-contact flag on the other contacts of one kind, after the caller has set it on
 * the chosen one.
 */
#include "model/KontakteListe.h"

TKontakteListe::TKontakteListe() = default;

TKontakteListe::~TKontakteListe() = default;

int TKontakteListe::SetzeEinzigenHauptkontakt(const TKontakt* cKontakt) {
    if (!cKontakt || !cKontakt->Hauptkontakt())
        return 0;
    int changed = 0;
    for (TKontakt* kontakt : *this) {
        // Contacts without the flag are skipped, since the setter would mark them dirty for
        // nothing.
        if (kontakt == cKontakt || kontakt->Art() != cKontakt->Art() || !kontakt->Hauptkontakt())
            continue;
        kontakt->SetHauptkontakt(false);
        ++changed;
    }
    return changed;
}
