#pragma once
// tRollenListe: the roles; the application data reads its one list once and keeps it.
#include "model/BaseBenutzerList.h"
#include "model/Rolle.h"
#include "model/TypedObjectList.h"

class tRollenListe : public TTypedObjectList<tRollenListe, tRolle, TBaseBenutzerList> {
    Q_OBJECT

public:
    Q_INVOKABLE tRollenListe();
    ~tRollenListe() override;

    // nullptr for the null identifier, without searching; else the item with that identifier or nullptr.
    tRolle* Find(const TOID& oid) const;
};
