/*
 * Searches the profiles in list order by number, skipping null identifiers before AsInteger is
 * asked.
 */
#include "model/Profil.h"

TProfil* TProfilListe::Find(qint64 id) const {
    for (TProfil* profil : *this)
        if (!profil->OID().IsNull() && profil->OID().AsInteger() == id)
            return profil;
    return nullptr;
}
