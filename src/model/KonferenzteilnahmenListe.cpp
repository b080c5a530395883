#include "model/KonferenzteilnahmenListe.h"

TKonferenzteilnahmenListe::TKonferenzteilnahmenListe() = default;

TKonferenzteilnahmenListe::~TKonferenzteilnahmenListe() = default;
