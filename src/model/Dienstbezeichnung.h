/*
 * Adds no data of its own to the base types; the two classes give clones and list items the
 * concrete type TDienstbezeichnung.
 */
#pragma once
// TDienstbezeichnung: an official title of teachers.
#include "model/KennzahlBezeichnungenListe.h"

class TDienstbezeichnung : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    // QMetaObject::newInstance can call a constructor only when it is Q_INVOKABLE.
    Q_INVOKABLE TDienstbezeichnung() = default;
    std::unique_ptr<TDienstbezeichnung> Clone() const { return CloneAs<TDienstbezeichnung>(); }
};

class TDienstbezeichnungenListe
    : public TTypedObjectList<TDienstbezeichnungenListe, TDienstbezeichnung, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TDienstbezeichnungenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TDienstbezeichnung::staticMetaObject; }
};
