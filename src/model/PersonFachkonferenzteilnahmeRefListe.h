#pragma once
// The person's memberships of the subject conferences, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/TypedObjectList.h"

class TPersonFachkonferenzteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonFachkonferenzteilnahmeRef() = default;
};

class TPersonFachkonferenzteilnahmeRefListe
    : public TTypedObjectList<TPersonFachkonferenzteilnahmeRefListe, TPersonFachkonferenzteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonFachkonferenzteilnahmeRefListe() = default;
};
