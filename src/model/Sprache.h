/*
 * Gives languages an item type and a list type of their own on top of the key-number designations;
 * GetItemClass names TSprache as the class of the list's items.
 */
#pragma once
// TSprache: a language (a pupil's Verkehrssprache).
#include "model/KennzahlBezeichnungenListe.h"

class TSprache : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TSprache() = default;
    std::unique_ptr<TSprache> Clone() const { return CloneAs<TSprache>(); }
};

class TSprachenListe : public TTypedObjectList<TSprachenListe, TSprache, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSprachenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TSprache::staticMetaObject; }
};
