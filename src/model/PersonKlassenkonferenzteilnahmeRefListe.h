#pragma once
// The person's memberships of the class conferences, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/TypedObjectList.h"

class TPersonKlassenkonferenzteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonKlassenkonferenzteilnahmeRef() = default;

    // Whether the object is the membership this reference shows (a TKlassenkonferenzTeilnahme with its identifier).
    bool FindeKlassenkonferenzTeilnahme(const TtiObject* object) const {
        return IstTeilnahme<TKlassenkonferenzTeilnahme>(object);
    }
};

class TPersonKlassenkonferenzteilnahmeRefListe
    : public TTypedObjectList<TPersonKlassenkonferenzteilnahmeRefListe, TPersonKlassenkonferenzteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonKlassenkonferenzteilnahmeRefListe() = default;
};
