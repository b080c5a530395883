#pragma once
// TSonderpaed: a kind of special needs (the special-needs entries of year records).
#include "model/BezeichnungenListe.h"

class TSonderpaed : public TBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TSonderpaed() = default;
    std::unique_ptr<TSonderpaed> Clone() const { return CloneAs<TSonderpaed>(); }
};

class TSonderpaedListe : public TTypedObjectList<TSonderpaedListe, TSonderpaed, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSonderpaedListe() = default;
    const QMetaObject* GetItemClass() const override { return &TSonderpaed::staticMetaObject; }
};
