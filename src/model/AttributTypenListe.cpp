/*
 * Defines the attribute type list's constructor and destructor, both defaulted.
 */
#include "model/AttributTypenListe.h"

TAttributTypenListe::TAttributTypenListe() = default;

TAttributTypenListe::~TAttributTypenListe() = default;
