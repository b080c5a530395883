#pragma once
// TSchulvorstandTeilnahmenListe: the school-board memberships of a school branch.
#include "model/KonferenzteilnahmenListe.h"

class TSchulvorstandTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulvorstandTeilnahmenListe();
    ~TSchulvorstandTeilnahmenListe() override;
};
