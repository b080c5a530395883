/*
 * Defines the address list's constructor and destructor, both defaulted, out of line.
 */
#include "model/AdressenListe.h"

TAdressenListe::TAdressenListe() = default;

TAdressenListe::~TAdressenListe() = default;
