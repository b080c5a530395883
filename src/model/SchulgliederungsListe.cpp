#include "model/SchulgliederungsListe.h"

#include "model/ApplicationData.h"

TSchulgliederungsListe::TSchulgliederungsListe() = default;

TSchulgliederungsListe::~TSchulgliederungsListe() = default;

TSchulgliederung* TSchulgliederungsListe::Find(const std::function<void(const TtiObject*, bool&)>& finde) const {
    for (TSchulgliederung* schulgliederung : *this) {
        bool found = false;
        finde(schulgliederung, found);
        if (found)
            return schulgliederung;
    }
    return nullptr;
}

void TSchulgliederungsListe::Read(bool bFull) {
    TApplicationData& appData = AppData();
    appData.SetPersonEditable(bFull);
    try {
        TBaseObjectList::Read();
    } catch (...) {
        appData.SetPersonEditable(true);
        throw;
    }
    appData.SetPersonEditable(true);
}
