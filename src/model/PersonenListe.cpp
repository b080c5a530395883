/*
 * Defines the list's constructor and destructor, both with default behaviour.
 */
#include "model/PersonenListe.h"

TPersonenListe::TPersonenListe() = default;

TPersonenListe::~TPersonenListe() = default;
