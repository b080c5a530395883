#pragma once
// TSonderpaed: a kind of special needs (the special-needs entries of year records).
#include "model/BezeichnungenListe.h"

class TSonderpaed : public TBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TSonderpaed() = default;
    // Replaces the designation check: in a special-needs list, a designation that another entry has too (trimmed,
    // a to z capitalised) is reported once under "SonderPaed"; a blank designation is not an error here.
    bool IsValid(TtiObjectErrors& errors) const override;
    std::unique_ptr<TSonderpaed> Clone() const { return CloneAs<TSonderpaed>(); }
};

class TSonderpaedListe : public TTypedObjectList<TSonderpaedListe, TSonderpaed, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSonderpaedListe() = default;
    const QMetaObject* GetItemClass() const override { return &TSonderpaed::staticMetaObject; }

    using TTypedObjectList::Find;
    // The first entry whose identifier is the key; nullptr when none.
    TSonderpaed* Find(qint64 key) const { return Find(TOID(key)); }
};
