#pragma once
// The person's memberships of the subject conferences, as references (see PersonKonferenzteilnahmeRef.h).
#include "model/Fachkonferenzteilnahme.h"
#include "model/PersonKonferenzteilnahmeRef.h"
#include "model/TypedObjectList.h"

class TPersonFachkonferenzteilnahmeRef : public TPersonKonferenzteilnahmeRef {
    Q_OBJECT
    Q_PROPERTY(QString FachBezeichnung READ FachBezeichnung WRITE SetFachBezeichnung)

public:
    Q_INVOKABLE TPersonFachkonferenzteilnahmeRef() = default;

    QString FachBezeichnung() const { return FFachBezeichnung; }
    void SetFachBezeichnung(const QString& value) { FFachBezeichnung = value; }
    // Whether the object is the membership this reference shows (a TFachkonferenzteilnahme with its identifier).
    bool FindeFachkonferenzteilnahme(const TtiObject* object) const {
        return IstTeilnahme<TFachkonferenzteilnahme>(object);
    }

private:
    QString FFachBezeichnung;
};

class TPersonFachkonferenzteilnahmeRefListe
    : public TTypedObjectList<TPersonFachkonferenzteilnahmeRefListe, TPersonFachkonferenzteilnahmeRef,
                              TPersonKonferenzteilnahmeRefListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonFachkonferenzteilnahmeRefListe() = default;
};
