/*
 * Defines the site list's constructor and destructor, both with default behaviour.
 */
#include "model/StandortListe.h"

TStandortListe::TStandortListe() = default;

TStandortListe::~TStandortListe() = default;
