/*
 * Adds persons to a group's class conference and takes them out again, by deletion mark or by end
 * date. AddPerson wraps a copy of the person in a new membership and passes it to Add, which
 * checks for duplicates before the base list takes it over.
 */
#include "model/KlassenkonferenzTeilnahmenListe.h"

#include "model/Jahrgangsdaten.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"

TKlassenkonferenzTeilnahmenListe::TKlassenkonferenzTeilnahmenListe() = default;

TKlassenkonferenzTeilnahmenListe::~TKlassenkonferenzTeilnahmenListe() = default;

int TKlassenkonferenzTeilnahmenListe::Add(std::unique_ptr<TKlassenkonferenzTeilnahme> item) {
    if (item)
        PruefeDoppelt(*item, [](const QString& name) {
            return QStringLiteral("Die Person \"%1\" kann der Klassenkonferenz nicht hinzugefügt werden, weil sie "
                                  "bereits daran teilnimmt.")
                .arg(name);
        });
    return TKonferenzteilnahmenListe::Add(std::move(item));
}

TKlassenkonferenzTeilnahme* TKlassenkonferenzTeilnahmenListe::AddPerson(const TPerson& person) {
    // The duplicate check in Add sees only loaded memberships, so an unread list has to be read
    // first.
    ReadIfEmpty(*this);
    auto teilnahme = TtiObject::CreateNew<TKlassenkonferenzTeilnahme>();
    teilnahme->SetPerson(PersonenKopie(person));
    // Taken before the move, which leaves teilnahme empty.
    TKlassenkonferenzTeilnahme* result = teilnahme.get();
    Add(std::move(teilnahme));
    return result;
}

void TKlassenkonferenzTeilnahmenListe::RemovePerson(const TPerson& person, const TJahrgangsdaten* jgDatenSource) {
    if (!jgDatenSource) {
        RemovePerson(person);
        return;
    }
    ReadIfEmpty(*this);
    // An ended membership is not deleted, so it still counts in PruefeDoppelt and AddPerson goes
    // on refusing the same person.
    for (TKlassenkonferenzTeilnahme* teilnahme : *this)
        if (!teilnahme->Deleted() && teilnahme->Person() && teilnahme->Person()->OID() == person.OID())
            teilnahme->SetBis(jgDatenSource->EndDatum());
}
