#pragma once
// TGesamtkonferenzTeilnahmenListe: the overall-conference memberships of a school branch.
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/KonferenzteilnahmenListe.h"

class TGruppe;

class TGesamtkonferenzTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TGesamtkonferenzTeilnahmenListe();
    ~TGesamtkonferenzTeilnahmenListe() override;

    TGesamtkonferenzTeilnahme* Items(int index) const {
        return static_cast<TGesamtkonferenzTeilnahme*>(TtiObjectList::Items(index));
    }
    TGesamtkonferenzTeilnahme* Find(const TOID& oid) const {
        return static_cast<TGesamtkonferenzTeilnahme*>(TtiObjectList::Find(oid));
    }
    // EPersonBereitsInKonferenz "Die Person "<caption>" kann der Gesamtkonferenz nicht hinzugefügt werden, weil sie
    // bereits daran teilnimmt." when a membership, not deleted, has a person with the same identifier; the refused
    // membership is freed. The result is the new item's index.
    int Add(std::unique_ptr<TGesamtkonferenzTeilnahme> item);
    // Reads the list when unread; a new membership (posCreate, new identifier) holding a clean copy of the person
    // and a copy of the group, added with the duplicate check. A failure frees the new membership and passes on.
    TGesamtkonferenzTeilnahme* AddPerson(const TPerson& person, TGruppe& gruppe);
    using TKonferenzteilnahmenListe::AddPerson;

    TtiTypedIterator<TGesamtkonferenzTeilnahme> begin() const { return {this, 0}; }
    TtiTypedIterator<TGesamtkonferenzTeilnahme> end() const { return {this, Count()}; }
};
