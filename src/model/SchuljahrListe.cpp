/*
 * Picks school years out of the list by start year or by the running flag. The two methods that
 * are not const read an unread list first; the const lookups never do. SetzeLaufendesSchuljahr
 * saves the flag that SchuljahrAktuellGesetzt later searches for through Find, and
 * LaufendesSchuljahr compares start years only when no year carries it.
 */
#include "model/SchuljahrListe.h"
#include "model/ObjectHelpers.h"

TSchuljahrListe::TSchuljahrListe() = default;

TSchuljahrListe::~TSchuljahrListe() = default;

TSchuljahr* TSchuljahrListe::Find(const std::function<bool(const TSchuljahr&)>& finde) const {
    for (TSchuljahr* jahr : *this)
        if (finde(*jahr))
            return jahr;
    return nullptr;
}

TSchuljahr* TSchuljahrListe::GetAeltesteSchuljahr() {
    ReadIfEmpty(*this);
    TSchuljahr* aeltestes = nullptr;
    int kleinstes = 10000;
    for (int i = Count() - 1; i >= 0; --i) {
        const int jahr = Items(i)->GetSchuljahr4();
        // Since kleinstes starts at 10000, only start years from 1 to 9999 can win; 0 or a longer
        // number is passed over.
        if (jahr > 0 && jahr < kleinstes) {
            kleinstes = jahr;
            aeltestes = Items(i);
        }
    }
    return aeltestes;
}

void TSchuljahrListe::SetzeLaufendesSchuljahr() {
    ReadIfEmpty(*this);
    TSchuljahr* juengstes = nullptr;
    int groesstes = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        const int jahr = Items(i)->GetSchuljahr();
        // The strict comparison keeps the first hit of the backward walk: with 2010, 2011, 2011
        // the entry at index 2 wins.
        if (jahr > groesstes) {
            groesstes = jahr;
            juengstes = Items(i);
        }
    }
    if (!juengstes)
        return;
    juengstes->SetAktuell(true);
    juengstes->Save();
}

TSchuljahr* TSchuljahrListe::LaufendesSchuljahr() const {
    if (TSchuljahr* gesetzt = SchuljahrAktuellGesetzt())
        return gesetzt;
    TSchuljahr* juengstes = nullptr;
    for (TSchuljahr* jahr : *this)
        if (!juengstes || jahr->GetSchuljahr() > juengstes->GetSchuljahr())
            juengstes = jahr;
    return juengstes;
}

TSchuljahr* TSchuljahrListe::SchuljahrAktuellGesetzt() const {
    return Find([](const TSchuljahr& jahr) { return jahr.Aktuell(); });
}
