#pragma once
// TGesamtkonferenzTeilnahmenListe: the overall-conference memberships of a school branch.
#include "model/KonferenzteilnahmenListe.h"

class TGesamtkonferenzTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TGesamtkonferenzTeilnahmenListe();
    ~TGesamtkonferenzTeilnahmenListe() override;
};
