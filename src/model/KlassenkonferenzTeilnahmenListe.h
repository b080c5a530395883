#pragma once
// TKlassenkonferenzTeilnahmenListe: the class-conference memberships of a group, owned by it. So far only its
// place in the class family; the committee memberships fill in the entries and their readers.
#include "model/KonferenzteilnahmenListe.h"

class TKlassenkonferenzTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TKlassenkonferenzTeilnahmenListe() = default;
};
