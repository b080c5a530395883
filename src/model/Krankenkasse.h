/*
 * Gives health insurance funds an entry and a list type of their own on top of the plain
 * designation classes.
 */
#pragma once
// TKrankenkasse: a health insurance fund (a pupil's Krankenkasse).
#include "model/BezeichnungenListe.h"

class TKrankenkasse : public TBezeichnung {
    Q_OBJECT

public:
    // Q_INVOKABLE lets Qt construct an entry through the meta-object that GetItemClass returns.
    Q_INVOKABLE TKrankenkasse() = default;
    std::unique_ptr<TKrankenkasse> Clone() const { return CloneAs<TKrankenkasse>(); }
};

class TKrankenkassenListe : public TTypedObjectList<TKrankenkassenListe, TKrankenkasse, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TKrankenkassenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TKrankenkasse::staticMetaObject; }
};
