/*
 * Validates a list of subjects and finds its highest Fachfolge.
 */
#include "model/FaecherListe.h"

#include <algorithm>

TFaecherListe::TFaecherListe() = default;

TFaecherListe::~TFaecherListe() = default;

bool TFaecherListe::IsValid(TtiObjectErrors& errors) const {
    // No subject is checked here, but errors the caller had already collected still make the
    // result false.
    if (Deleted())
        return errors.IsEmpty();
    for (const TFach* fach : *this)
        fach->IsValid(errors);
    return errors.IsEmpty();
}

int TFaecherListe::MaxFachfolge() const {
    if (Count() == 0)
        return 0;
    // Starting from an item instead of 0 keeps negative values right: -5 and -3 give -3.
    int maximum = First()->Fachfolge();
    for (const TFach* fach : *this)
        maximum = std::max(maximum, fach->Fachfolge());
    return maximum;
}
