#pragma once
// The person's memberships of the overall conference, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/TypedObjectList.h"

class TPersonGesamtkonferenzteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonGesamtkonferenzteilnahmeRef() = default;

    // Whether the object is the membership this reference shows (a TGesamtkonferenzTeilnahme with its identifier).
    bool FindeGesamtkonferenzTeilnahme(const TtiObject* object) const {
        return IstTeilnahme<TGesamtkonferenzTeilnahme>(object);
    }
};

class TPersonGesamtkonferenzteilnahmeRefListe
    : public TTypedObjectList<TPersonGesamtkonferenzteilnahmeRefListe, TPersonGesamtkonferenzteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonGesamtkonferenzteilnahmeRefListe() = default;
};
