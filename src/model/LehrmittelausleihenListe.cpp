/*
 * Defines the defaulted constructor and destructor; the lookups are inline in the class.
 */
#include "model/LehrmittelausleihenListe.h"

TLehrmittelausleihenListe::TLehrmittelausleihenListe() = default;

TLehrmittelausleihenListe::~TLehrmittelausleihenListe() = default;
