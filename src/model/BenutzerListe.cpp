/*
 * Finds program users in the loaded list; the null test in Find lets TBenutzerDaten::Benutzer
 * answer nullptr while nobody is logged in.
 */
#include "model/BenutzerListe.h"

#include "base/TextCase.h"

tBenutzerListe::tBenutzerListe() = default;

tBenutzerListe::~tBenutzerListe() = default;

tBenutzer* tBenutzerListe::Find(const TOID& oid) const {
    return oid.IsNull() ? nullptr : TTypedObjectList::Find(oid);
}

tBenutzer* tBenutzerListe::FindByName(const QString& name) const {
    for (tBenutzer* benutzer : *this)
        if (AnsiSameText(benutzer->Name(), name))
            return benutzer;
    return nullptr;
}
