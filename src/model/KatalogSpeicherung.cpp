/*
 * Gathers lists with their display names, then saves them in the order they were added and records
 * the outcome of each.
 */
#include "model/KatalogSpeicherung.h"

#include "opf/ObjectList.h"

#include <exception>

TKatalogSpeicherung& TKatalogSpeicherung::Liste(TtiObjectList& liste, const QString& was) {
    FListen.push_back({&liste, was});
    return *this;
}

TSpeicherErgebnis TKatalogSpeicherung::Ausfuehren() const {
    TSpeicherErgebnis ergebnis;
    for (size_t i = 0; i < FListen.size(); ++i) {
        const TListe& liste = FListen[i];
        if (i == 0) {
            liste.Liste->Save();
        } else {
            try {
                liste.Liste->Save();
            } catch (const std::exception& e) {
                ergebnis.Fehlgeschlagen(liste.Was, e);
                // With four lists and a failure at i = 1, list 0 is reported as stored, list 1 as
                // failed, and lists 2 and 3 as not stored without being tried.
                for (size_t k = i + 1; k < FListen.size(); ++k)
                    ergebnis.NichtGespeichert(FListen[k].Was);
                return ergebnis;
            }
        }
        ergebnis.Gespeichert(liste.Was);
    }
    return ergebnis;
}
