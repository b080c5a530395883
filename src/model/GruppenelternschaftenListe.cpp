/*
 * Builds a group membership around a guardian and appends it to the list; a null group leads to a
 * warning, not to a refusal.
 */
#include "model/GruppenelternschaftenListe.h"

#include "base/UserInteraction.h"
#include "model/Verantwortlicher.h"

TGruppenelternschaftenListe::TGruppenelternschaftenListe() = default;

TGruppenelternschaftenListe::~TGruppenelternschaftenListe() = default;

TElternschaft* TGruppenelternschaftenListe::AddVerantwortlichen(std::unique_ptr<TVerantwortlicher> verantwortlicher,
                                                                TGruppe* gruppe, IUserInteraction& ui) {
    auto elternschaft = TtiObject::CreateNew<TGruppenelternschaft>();
    elternschaft->SetVerantwortlicher(std::move(verantwortlicher));
    if (gruppe)
        elternschaft->SetGruppe(gruppe);
    else
        ui.Warn(QString(), QStringLiteral("Fehler: Gruppe wurde nicht  festgelegt."));
    // Taken before the move, because elternschaft is empty once Add() has received it.
    TGruppenelternschaft* result = elternschaft.get();
    Add(std::move(elternschaft));
    return result;
}
