#pragma once
// The person's memberships of the school board, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/SchulvorstandTeilnahme.h"
#include "model/TypedObjectList.h"

class TPersonSchulvorstandteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonSchulvorstandteilnahmeRef() = default;

    // Whether the object is the membership this reference shows (a TSchulvorstandTeilnahme with its identifier).
    bool FindeSchulvorstandTeilnahme(const TtiObject* object) const {
        return IstTeilnahme<TSchulvorstandTeilnahme>(object);
    }
};

class TPersonSchulvorstandteilnahmeRefListe
    : public TTypedObjectList<TPersonSchulvorstandteilnahmeRefListe, TPersonSchulvorstandteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonSchulvorstandteilnahmeRefListe() = default;
};
