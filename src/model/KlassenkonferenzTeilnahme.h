#pragma once
// TKlassenkonferenzTeilnahme: a membership of the class conference of a group; the group is its ZuordnungsEbene.
#include "model/Konferenzteilnahme.h"

class TKlassenkonferenzTeilnahme : public TKonferenzteilnahme {
    Q_OBJECT

public:
    Q_INVOKABLE TKlassenkonferenzTeilnahme() = default;

    std::unique_ptr<TKlassenkonferenzTeilnahme> Clone() const { return CloneAs<TKlassenkonferenzTeilnahme>(); }
};
