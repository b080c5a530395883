/*
 * Counts year records for the checks on representatives, walking the whole list on each call so
 * that the results follow the records' current state.
 */
#include "model/JGDListe.h"

TJGDListe::TJGDListe() = default;

TJGDListe::~TJGDListe() = default;

int TJGDListe::Add(std::unique_ptr<TJGD> item) {
    return TAktiveJahrgangsdatenListe::Add(std::unique_ptr<TAktiveJahrgangsdaten>(std::move(item)), false);
}

int TJGDListe::GetCountOfJahrgangsstufe(int cJahrgangsstufe) const {
    int anzahl = 0;
    for (const TJGD* jgd : *this)
        if (!jgd->Deleted() && jgd->Status() == jgdsNormal && jgd->JGDStufe() == cJahrgangsstufe)
            ++anzahl;
    return anzahl;
}

int TJGDListe::GetAnzahlVertreterSek2Max(int cJahrgangsstufe) const {
    // Integer division: 0 to 19 records allow one representative, 20 to 39 two, 40 three.
    return GetCountOfJahrgangsstufe(cJahrgangsstufe) / 20 + 1;
}

int TJGDListe::GetAnzahlVertreterSek2(int cJahrgangsstufe) const {
    int anzahl = 0;
    for (const TJGD* jgd : *this)
        if (jgd->HatGruppenfunktion() && jgd->Klassenverbandart() == kvaSEK2Klassenverband &&
            jgd->JGDStufe() == cJahrgangsstufe)
            ++anzahl;
    return anzahl;
}

bool TJGDListe::SindAlleAbgegangen() const {
    // Without this test an empty list would pass the loop and count as one whose pupils have all
    // left.
    if (Count() == 0)
        return false;
    for (const TJGD* jgd : *this)
        if (!jgd->Deleted() && jgd->Status() == jgdsNormal)
            return false;
    return true;
}
