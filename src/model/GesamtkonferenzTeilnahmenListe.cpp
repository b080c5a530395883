/*
 * Builds overall-conference memberships from a person and a group, and has each one checked for a
 * duplicate person before the base list takes it over.
 */
#include "model/GesamtkonferenzTeilnahmenListe.h"

#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"

TGesamtkonferenzTeilnahmenListe::TGesamtkonferenzTeilnahmenListe() = default;

TGesamtkonferenzTeilnahmenListe::~TGesamtkonferenzTeilnahmenListe() = default;

int TGesamtkonferenzTeilnahmenListe::Add(std::unique_ptr<TGesamtkonferenzTeilnahme> item) {
    // The check dereferences the item, so a null one skips it and goes straight to the base list.
    if (item)
        PruefeDoppelt(*item, [](const QString& name) {
            return QStringLiteral("Die Person \"%1\" kann der Gesamtkonferenz nicht hinzugefügt werden, weil sie "
                                  "bereits daran teilnimmt.")
                .arg(name);
        });
    return TKonferenzteilnahmenListe::Add(std::move(item));
}

TGesamtkonferenzTeilnahme* TGesamtkonferenzTeilnahmenListe::AddPerson(const TPerson& person, TGruppe& gruppe) {
    ReadIfEmpty(*this);
    auto teilnahme = TtiObject::CreateNew<TGesamtkonferenzTeilnahme>();
    teilnahme->SetPerson(PersonenKopie(person));
    teilnahme->SetGruppeID(&gruppe);
    // Add takes the membership over and returns only an index, so the pointer is kept beforehand.
    TGesamtkonferenzTeilnahme* result = teilnahme.get();
    Add(std::move(teilnahme));
    return result;
}
