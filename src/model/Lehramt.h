/*
 * Gives the qualification entry and its list types of their own; the behaviour comes from the base
 * classes.
 */
#pragma once
// TLehramt: a teaching qualification (a teacher's Lehramt).
#include "model/KennzahlBezeichnungenListe.h"

class TLehramt : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TLehramt() = default;
    std::unique_ptr<TLehramt> Clone() const { return CloneAs<TLehramt>(); }
};

class TLehraemterListe : public TTypedObjectList<TLehraemterListe, TLehramt, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TLehraemterListe() = default;
    // Names TLehramt as the class of this list's entries.
    const QMetaObject* GetItemClass() const override { return &TLehramt::staticMetaObject; }
};
