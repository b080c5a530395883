/*
 * Reads and saves the sequence rows through visitor groups and finds one by its year.
 */
#include "model/IdentListe.h"

#include "opf/OPFManager.h"

TIdentListe::TIdentListe() = default;

TIdentListe::~TIdentListe() = default;

void TIdentListe::Read() {
    TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("IdentTask_Read"), *this);
}

void TIdentListe::Save() {
    TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("IdentTask_Write"), *this);
}

TIdent* TIdentListe::FindJahr(int jahr) const {
    // Years are compared as stored: 24 finds a row that 2024 would miss.
    for (TIdent* ident : *this)
        if (ident->Jahr() == jahr)
            return ident;
    return nullptr;
}
