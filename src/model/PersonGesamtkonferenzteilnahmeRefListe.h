#pragma once
// The person's memberships of the overall conference, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/TypedObjectList.h"

class TPersonGesamtkonferenzteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonGesamtkonferenzteilnahmeRef() = default;
};

class TPersonGesamtkonferenzteilnahmeRefListe
    : public TTypedObjectList<TPersonGesamtkonferenzteilnahmeRefListe, TPersonGesamtkonferenzteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonGesamtkonferenzteilnahmeRefListe() = default;
};
