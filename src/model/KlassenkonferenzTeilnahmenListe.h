#pragma once
// TKlassenkonferenzTeilnahmenListe: the class-conference memberships of a group, owned by it.
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/KonferenzteilnahmenListe.h"

class TJahrgangsdaten;

class TKlassenkonferenzTeilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TKlassenkonferenzTeilnahmenListe();
    ~TKlassenkonferenzTeilnahmenListe() override;

    TKlassenkonferenzTeilnahme* Items(int index) const {
        return static_cast<TKlassenkonferenzTeilnahme*>(TtiObjectList::Items(index));
    }
    TKlassenkonferenzTeilnahme* Find(const TOID& oid) const {
        return static_cast<TKlassenkonferenzTeilnahme*>(TtiObjectList::Find(oid));
    }
    // EPersonBereitsInKonferenz "Die Person "<caption>" kann der Klassenkonferenz nicht hinzugefügt werden, weil
    // sie bereits daran teilnimmt." when a membership, not deleted, has a person with the same identifier; the
    // refused membership is freed. The result is the new item's index.
    int Add(std::unique_ptr<TKlassenkonferenzTeilnahme> item);
    // Reads the list when unread; a new membership (posCreate, new identifier) holding a clean copy of the person,
    // added with the duplicate check. A failure frees the new membership and passes on.
    TKlassenkonferenzTeilnahme* AddPerson(const TPerson& person) override;
    // Without a source record the base operation. With one: reads the list when unread and ends every membership
    // of the person, not deleted, at the record's end date (Bis), as the promotion's end dates do.
    void RemovePerson(const TPerson& person, const TJahrgangsdaten* jgDatenSource);
    using TKonferenzteilnahmenListe::RemovePerson;

    TtiTypedIterator<TKlassenkonferenzTeilnahme> begin() const { return {this, 0}; }
    TtiTypedIterator<TKlassenkonferenzTeilnahme> end() const { return {this, Count()}; }
};
