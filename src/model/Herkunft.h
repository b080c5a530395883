#pragma once
// THerkunft: an origin of pupils (where a pupil was before admission).
// The origins are read in code order and stored by visitors of their own; they are never deleted.
#include "model/KennzahlBezeichnungenListe.h"

class THerkunft : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE THerkunft() = default;
    std::unique_ptr<THerkunft> Clone() const { return CloneAs<THerkunft>(); }
};

class THerkuenfteListe : public TTypedObjectList<THerkuenfteListe, THerkunft, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE THerkuenfteListe() = default;
    const QMetaObject* GetItemClass() const override { return &THerkunft::staticMetaObject; }
};
