/*
 * Supplies the year-record list's constructor and destructor, both with default behaviour.
 */
#include "model/JahrgangsdatenListe.h"

TJahrgangsdatenListe::TJahrgangsdatenListe() = default;

TJahrgangsdatenListe::~TJahrgangsdatenListe() = default;
