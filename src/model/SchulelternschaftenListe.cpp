/*
 * Turns a guardian into a council membership: the new membership takes over the guardian, and the
 * list then takes over the membership.
 */
#include "model/SchulelternschaftenListe.h"

#include "model/Verantwortlicher.h"

TSchulelternschaftenListe::TSchulelternschaftenListe() = default;

TSchulelternschaftenListe::~TSchulelternschaftenListe() = default;

TElternschaft* TSchulelternschaftenListe::AddVerantwortlichen(std::unique_ptr<TVerantwortlicher> verantwortlicher,
                                                              TGruppe* gruppe, IUserInteraction&) {
    auto elternschaft = TtiObject::CreateNew<TSchulelternschaft>();
    elternschaft->SetVerantwortlicher(std::move(verantwortlicher));
    elternschaft->SetGruppeID(gruppe);
    // The plain pointer is fetched before the move empties elternschaft.
    TSchulelternschaft* result = elternschaft.get();
    Add(std::move(elternschaft));
    return result;
}
