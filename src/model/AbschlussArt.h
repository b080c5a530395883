/*
 * Ties one element type to its list type: the list reports the element's meta-object as its item
 * class, and Clone hands back the concrete type instead of the base type.
 */
#pragma once
// TAbschlussArt: a kind of school-leaving qualification (a pupil's Abschluss).
#include "model/KennzahlBezeichnungenListe.h"

class TAbschlussArt : public TKennzahlBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TAbschlussArt() = default;
    std::unique_ptr<TAbschlussArt> Clone() const { return CloneAs<TAbschlussArt>(); }
};

class TAbschlussArtenListe : public TTypedObjectList<TAbschlussArtenListe, TAbschlussArt, TKennzahlBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TAbschlussArtenListe() = default;
    const QMetaObject* GetItemClass() const override { return &TAbschlussArt::staticMetaObject; }
};
