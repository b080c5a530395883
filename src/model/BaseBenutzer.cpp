/*
 * Read and Save each pass this object to the OPF manager under their own group name, without
 * calling the base method.
 */
#include "model/BaseBenutzer.h"

#include "opf/OPFManager.h"

TBaseBenutzer::TBaseBenutzer() = default;

TBaseBenutzer::~TBaseBenutzer() = default;

void TBaseBenutzer::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBenutzerTaskRead, *this);
}

void TBaseBenutzer::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBenutzerTaskWrite, *this);
}
