#pragma once
// tBenutzerListe: the program users. Its read leaves out the users marked deleted; its save marks deleted, updates
// and inserts users in this order.
#include "model/BaseBenutzerList.h"
#include "model/Benutzer.h"
#include "model/TypedObjectList.h"

class tBenutzerListe : public TTypedObjectList<tBenutzerListe, tBenutzer, TBaseBenutzerList> {
    Q_OBJECT

public:
    Q_INVOKABLE tBenutzerListe();
    ~tBenutzerListe() override;

    // nullptr for the null identifier, without searching; else the user with that identifier or nullptr.
    tBenutzer* Find(const TOID& oid) const;
    // The first user whose name equals the text without regard to case; nullptr when none.
    tBenutzer* FindByName(const QString& name) const;
};
