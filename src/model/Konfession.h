/*
 * Gives denominations an entry and a list type of their own, while the finders by code come from
 * the base list.
 */
#pragma once
// TKonfession: a denomination (a person's Konfession).
#include "model/KennzahlBezeichnungenListe.h"

class TKonfession : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    // Q_INVOKABLE lets Qt construct an entry through the meta-object that GetItemClass returns.
    Q_INVOKABLE TKonfession() = default;
    std::unique_ptr<TKonfession> Clone() const { return CloneAs<TKonfession>(); }
};

class TKonfessionenListe : public TTypedObjectList<TKonfessionenListe, TKonfession, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TKonfessionenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TKonfession::staticMetaObject; }
};
