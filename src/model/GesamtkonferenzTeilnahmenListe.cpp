#include "model/GesamtkonferenzTeilnahmenListe.h"

TGesamtkonferenzTeilnahmenListe::TGesamtkonferenzTeilnahmenListe() = default;

TGesamtkonferenzTeilnahmenListe::~TGesamtkonferenzTeilnahmenListe() = default;
