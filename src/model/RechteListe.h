#pragma once
// tRechteListe: the rights of one user, owned by the user. They are read by the role that the user's stored row
// names, one item per role-right pair, so an unsaved change of the role does not count.
#include "model/BaseBenutzerList.h"
#include "model/Recht.h"
#include "model/TypedObjectList.h"

class tRechteListe : public TTypedObjectList<tRechteListe, tRecht, TBaseBenutzerList> {
    Q_OBJECT

public:
    Q_INVOKABLE tRechteListe();
    ~tRechteListe() override;

    // nullptr for the null identifier, without searching; else the item with that identifier or nullptr.
    tRecht* Find(const TOID& oid) const;
};
