/*
 * Runs reads and saves of whole lists through the user visitor groups, and keeps a copy from
 * marking its target dirty.
 */
#include "model/BaseBenutzerList.h"

#include "opf/OPFManager.h"

#include <QtCore/QScopedValueRollback>

TBaseBenutzerList::TBaseBenutzerList() = default;

TBaseBenutzerList::~TBaseBenutzerList() = default;

void TBaseBenutzerList::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBenutzerTaskRead, *this);
}

void TBaseBenutzerList::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(cBenutzerTaskWrite, *this);
}

void TBaseBenutzerList::SetDirty(bool value) {
    if (FInAssignment)
        return;
    TBaseObjectList::SetDirty(value);
}

void TBaseBenutzerList::Assign(const TtiObject& source) {
    // Puts the previous flag back even when the copy throws; otherwise SetDirty would stay without
    // effect.
    const QScopedValueRollback<bool> assigning(FInAssignment, true);
    TBaseObjectList::Assign(source);
}
