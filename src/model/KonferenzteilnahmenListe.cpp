/*
 * Reads a committee's memberships with their persons, finds a person among them, refuses
 * duplicates and marks memberships deleted. Persons are matched by identifier and not by pointer,
 * because each membership holds a person object of its own. Finde and PruefeDoppelt work on what
 * is loaded, while MarkiereGeloescht reads an unread list first.
 */
#include "model/KonferenzteilnahmenListe.h"

#include "model/ListenPersonen.h"
#include "model/ModelExceptions.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"

TKonferenzteilnahmenListe::TKonferenzteilnahmenListe() = default;

TKonferenzteilnahmenListe::~TKonferenzteilnahmenListe() = default;

void TKonferenzteilnahmenListe::Read() {
    // The plain read goes in as a callback, so that the helper can load the persons once it has
    // run. The qualified call keeps it from entering this override again.
    ListeMitPersonenLesen(*this, [this] { TTypedObjectList::Read(); });
}

TKonferenzteilnahme* TKonferenzteilnahmenListe::AddPerson(const TPerson&) {
    throw EAbstractError();
}

void TKonferenzteilnahmenListe::RemovePerson(const TPerson& person) {
    MarkiereGeloescht(person);
}

TKonferenzteilnahme* TKonferenzteilnahmenListe::Finde(const TPerson* person) const {
    if (!person)
        return nullptr;
    for (TKonferenzteilnahme* teilnahme : *this)
        if (!teilnahme->Deleted() && teilnahme->Person() && teilnahme->Person()->OID() == person->OID())
            return teilnahme;
    return nullptr;
}

void TKonferenzteilnahmenListe::PruefeDoppelt(const TKonferenzteilnahme& neu,
                                              const std::function<QString(const QString&)>& meldung,
                                              const std::function<bool(const TKonferenzteilnahme&)>& gleich) const {
    const TPerson* person = neu.Person();
    if (!person)
        return;
    for (const TKonferenzteilnahme* teilnahme : *this) {
        if (teilnahme->Deleted() || !teilnahme->Person() || teilnahme->Person()->OID() != person->OID())
            continue;
        // Without gleich the person alone decides. With it, the same person may be added again as
        // long as gleich returns false for the memberships present, for instance for another
        // subject.
        if (gleich && !gleich(*teilnahme))
            continue;
        const QString name = person->Caption();
        throw EPersonBereitsInKonferenz(meldung(name), name);
    }
}

void TKonferenzteilnahmenListe::MarkiereGeloescht(const TPerson& person,
                                                  const std::function<bool(const TKonferenzteilnahme&)>& filter) {
    ReadIfEmpty(*this);
    for (TKonferenzteilnahme* teilnahme : *this) {
        if (!teilnahme->Person() || teilnahme->Person()->OID() != person.OID())
            continue;
        if (!filter || filter(*teilnahme))
            teilnahme->SetDeleted(true);
    }
}

std::unique_ptr<TPerson> TKonferenzteilnahmenListe::PersonenKopie(const TPerson& person) {
    std::unique_ptr<TPerson> kopie = person.Clone();
    kopie->SetOwner(nullptr);
    // Set directly because the walk below resets only the new, changed and deleted states; the
    // person itself becomes clean from any state.
    kopie->SetObjectState(posClean);
    KonferenzKopieSauber(*kopie);
    return kopie;
}
