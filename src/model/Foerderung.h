#pragma once
// TFoerderung: a kind of support (a year record's support).
#include "model/BezeichnungenListe.h"

class TFoerderung : public TBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TFoerderung() = default;
    std::unique_ptr<TFoerderung> Clone() const { return CloneAs<TFoerderung>(); }
};

class TFoerderungenListe : public TTypedObjectList<TFoerderungenListe, TFoerderung, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TFoerderungenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TFoerderung::staticMetaObject; }

    using TTypedObjectList::Find;
    // The first entry whose identifier is the key; nullptr when none.
    TFoerderung* Find(qint64 key) const { return Find(TOID(key)); }
};
