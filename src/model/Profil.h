#pragma once
// TProfil: a profile (a year record's Profil and Profil2).
#include "model/BezeichnungenListe.h"

class TProfil : public TBezeichnung {
    Q_OBJECT

public:
    Q_INVOKABLE TProfil() = default;
    std::unique_ptr<TProfil> Clone() const { return CloneAs<TProfil>(); }
};

class TProfilListe : public TTypedObjectList<TProfilListe, TProfil, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TProfilListe() = default;
    const QMetaObject* GetItemClass() const override { return &TProfil::staticMetaObject; }
    using TTypedObjectList::Find;
    // The first profile whose identifier, taken as a number, is id.
    TProfil* Find(qint64 id) const;
};
