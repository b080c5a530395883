/*
 * Routes a membership's group through the shared conference helpers: SetGruppeID passes the
 * membership along with the field, the constructor and SetGruppeIdFromRow only the field and an
 * identifier.
 */
#include "model/SchulvorstandTeilnahme.h"

#include "model/Gruppe.h"

TSchulvorstandTeilnahme::TSchulvorstandTeilnahme() {
    SetzeKonferenzGruppeAusZeile(fGruppeID, TOID());
}

TSchulvorstandTeilnahme::~TSchulvorstandTeilnahme() = default;

void TSchulvorstandTeilnahme::SetGruppeID(TGruppe* value) {
    SetzeKonferenzGruppe(*this, fGruppeID, value);
}

void TSchulvorstandTeilnahme::SetGruppeIdFromRow(const TOID& gruppeId) {
    SetzeKonferenzGruppeAusZeile(fGruppeID, gruppeId);
}
