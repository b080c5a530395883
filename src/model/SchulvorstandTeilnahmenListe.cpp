/*
 * Adds persons to the school board and refuses one who already takes part. AddPerson fills a new
 * membership and sends it through Add, which runs the check before the base list receives the
 * item.
 */
#include "model/SchulvorstandTeilnahmenListe.h"

#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"

TSchulvorstandTeilnahmenListe::TSchulvorstandTeilnahmenListe() = default;

TSchulvorstandTeilnahmenListe::~TSchulvorstandTeilnahmenListe() = default;

int TSchulvorstandTeilnahmenListe::Add(std::unique_ptr<TSchulvorstandTeilnahme> item) {
    if (item)
        PruefeDoppelt(*item, [](const QString& name) {
            return QStringLiteral("Die Person \"%1\" kann dem Schulvorstand nicht hinzugefügt werden, weil sie bereits "
                                  "daran teilnimmt.")
                .arg(name);
        });
    return TKonferenzteilnahmenListe::Add(std::move(item));
}

TSchulvorstandTeilnahme* TSchulvorstandTeilnahmenListe::AddPerson(const TPerson& person, TGruppe& gruppe) {
    ReadIfEmpty(*this);
    auto teilnahme = TtiObject::CreateNew<TSchulvorstandTeilnahme>();
    // The person has to be set before Add, because the duplicate check compares persons.
    teilnahme->SetPerson(PersonenKopie(person));
    teilnahme->SetGruppeID(&gruppe);
    // Taken before the move, which leaves teilnahme empty.
    TSchulvorstandTeilnahme* result = teilnahme.get();
    Add(std::move(teilnahme));
    return result;
}
