/*
 * Searches a year's branches with a test supplied by the caller and reads them under a read mode
 * that lasts for one call.
 */
#include "model/SchulgliederungsListe.h"

#include "model/ApplicationData.h"

TSchulgliederungsListe::TSchulgliederungsListe() = default;

TSchulgliederungsListe::~TSchulgliederungsListe() = default;

TSchulgliederung* TSchulgliederungsListe::Find(const std::function<void(const TtiObject*, bool&)>& finde) const {
    for (TSchulgliederung* schulgliederung : *this) {
        // Reset for each branch, so a test that leaves it untouched counts as no match.
        bool found = false;
        finde(schulgliederung, found);
        if (found)
            return schulgliederung;
    }
    return nullptr;
}

void TSchulgliederungsListe::Read(bool bFull) {
    const TLesemodus personen(ELesemodus::PersonEditable, bFull);
    TBaseObjectList::Read();
}
