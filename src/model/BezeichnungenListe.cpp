/*
 * Runs a catalogue list through the same two visitor groups as its entries; a list without its own
 * GetItemClass raises when asked for the entry class.
 */
#include "model/BezeichnungenListe.h"

#include "model/ModelHelpers.h"
#include "opf/OPFManager.h"

TBezeichnungenListe::TBezeichnungenListe() = default;

TBezeichnungenListe::~TBezeichnungenListe() = default;

const QMetaObject* TBezeichnungenListe::GetItemClass() const {
    throw EAbstractError();
}

void TBezeichnungenListe::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBezeichnungTaskRead, *this);
}

void TBezeichnungenListe::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBezeichnungTaskSave, *this);
}
