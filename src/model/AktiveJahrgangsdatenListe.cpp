#include "model/AktiveJahrgangsdatenListe.h"

TAktiveJahrgangsdatenListe::TAktiveJahrgangsdatenListe() = default;

TAktiveJahrgangsdatenListe::~TAktiveJahrgangsdatenListe() = default;
