#include "model/FachkonferenzteilnahmenListe.h"

TFachkonferenzteilnahmenListe::TFachkonferenzteilnahmenListe() = default;

TFachkonferenzteilnahmenListe::~TFachkonferenzteilnahmenListe() = default;
