#include "model/SchulvorstandTeilnahmenListe.h"

TSchulvorstandTeilnahmenListe::TSchulvorstandTeilnahmenListe() = default;

TSchulvorstandTeilnahmenListe::~TSchulvorstandTeilnahmenListe() = default;
