/*
 * Holds just the defaulted constructor and destructor of the reference list.
 */
#include "model/KursBelegungRefListe.h"

TKursBelegungRefListe::TKursBelegungRefListe() = default;

TKursBelegungRefListe::~TKursBelegungRefListe() = default;
