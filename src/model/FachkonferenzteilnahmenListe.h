#pragma once
// TFachkonferenzteilnahmenListe: the subject-conference memberships of a school branch, of every subject.
#include "model/Fachkonferenzteilnahme.h"
#include "model/KonferenzteilnahmenListe.h"

class TFach;
class TGruppe;

class TFachkonferenzteilnahmenListe : public TKonferenzteilnahmenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TFachkonferenzteilnahmenListe();
    ~TFachkonferenzteilnahmenListe() override;

    TFachkonferenzteilnahme* Items(int index) const {
        return static_cast<TFachkonferenzteilnahme*>(TtiObjectList::Items(index));
    }
    TFachkonferenzteilnahme* Find(const TOID& oid) const {
        return static_cast<TFachkonferenzteilnahme*>(TtiObjectList::Find(oid));
    }
    // EPersonBereitsInKonferenz "Die Person "<caption>" kann der Konferenz für das Fach "<subject>" nicht
    // hinzugefügt werden, weil sie bereits daran teilnimmt." when a membership, not deleted, has a person with the
    // same identifier and a subject that resolves to the new one's resolved subject; a subject that does not
    // resolve never counts. The refused membership is freed. The result is the new item's index.
    int Add(std::unique_ptr<TFachkonferenzteilnahme> item);

    // Reads the list when unread; a new membership (posCreate, new identifier) holding a clean copy of the
    // person, the subject's identifier and a copy of the group, added with the duplicate check. A failure frees
    // the new membership and passes on.
    TFachkonferenzteilnahme* AddPerson(const TPerson& person, const TOID& fachId, TGruppe& gruppe);
    using TKonferenzteilnahmenListe::AddPerson;
    // Reads the list when unread, then marks the person's memberships of that subject deleted.
    void RemovePerson(const TPerson& person, const TOID& fachId);
    using TKonferenzteilnahmenListe::RemovePerson;

    // False when either is missing; otherwise whether a membership, not deleted, has the person and the subject.
    bool NimmtTeil(const TPerson* person, const TFach* fach) const;
    using TKonferenzteilnahmenListe::NimmtTeil;
    // The subject has a subject conference and the person does not sit in it.
    bool ExistiertUndNimmtNichtTeil(const TPerson* person, const TFach* fach) const;

    TtiTypedIterator<TFachkonferenzteilnahme> begin() const { return {this, 0}; }
    TtiTypedIterator<TFachkonferenzteilnahme> end() const { return {this, Count()}; }
};
