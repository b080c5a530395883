/*
 * Routes every change of fGruppeID through two shared helpers, one taking a group object and one
 * an identifier from a row; construction uses the latter with an empty TOID.
 */
#include "model/GesamtkonferenzTeilnahme.h"

#include "model/Gruppe.h"

TGesamtkonferenzTeilnahme::TGesamtkonferenzTeilnahme() {
    SetzeKonferenzGruppeAusZeile(fGruppeID, TOID());
}

TGesamtkonferenzTeilnahme::~TGesamtkonferenzTeilnahme() = default;

void TGesamtkonferenzTeilnahme::SetGruppeID(TGruppe* value) {
    SetzeKonferenzGruppe(*this, fGruppeID, value);
}

void TGesamtkonferenzTeilnahme::SetGruppeIdFromRow(const TOID& gruppeId) {
    SetzeKonferenzGruppeAusZeile(fGruppeID, gruppeId);
}
