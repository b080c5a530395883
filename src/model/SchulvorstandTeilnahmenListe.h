#pragma once
// TSchulvorstandTeilnahmenListe: the school-board memberships of a school branch.
#include "model/KonferenzteilnahmenListe.h"
#include "model/SchulvorstandTeilnahme.h"

class TGruppe;

class TSchulvorstandTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulvorstandTeilnahmenListe();
    ~TSchulvorstandTeilnahmenListe() override;

    TSchulvorstandTeilnahme* Items(int index) const {
        return static_cast<TSchulvorstandTeilnahme*>(TtiObjectList::Items(index));
    }
    TSchulvorstandTeilnahme* Find(const TOID& oid) const {
        return static_cast<TSchulvorstandTeilnahme*>(TtiObjectList::Find(oid));
    }
    // EPersonBereitsInKonferenz "Die Person "<caption>" kann dem Schulvorstand nicht hinzugefügt werden, weil sie
    // bereits daran teilnimmt." when a membership, not deleted, has a person with the same identifier; the refused
    // membership is freed. The result is the new item's index.
    int Add(std::unique_ptr<TSchulvorstandTeilnahme> item);
    // Reads the list when unread; a new membership (posCreate, new identifier) holding a clean copy of the person
    // and a copy of the group, added with the duplicate check. A failure frees the new membership and passes on.
    TSchulvorstandTeilnahme* AddPerson(const TPerson& person, TGruppe& gruppe);
    using TKonferenzteilnahmenListe::AddPerson;

    TtiTypedIterator<TSchulvorstandTeilnahme> begin() const { return {this, 0}; }
    TtiTypedIterator<TSchulvorstandTeilnahme> end() const { return {this, Count()}; }
};
