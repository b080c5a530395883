#pragma once
// TFachkonferenzteilnahmenListe: the subject-conference memberships of a school branch.
#include "model/KonferenzteilnahmenListe.h"

class TFachkonferenzteilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TFachkonferenzteilnahmenListe();
    ~TFachkonferenzteilnahmenListe() override;
};
