/*
 * Looks entries up by code, alone or with the designation, by walking the list from the start; the
 * first match wins.
 */
#include "model/KennzahlBezeichnungenListe.h"

#include "base/TextCase.h"

namespace {

bool Gleich(const QString& a, const QString& b, bool ignoreCase) {
    // Without ignoreCase the texts must be identical, blanks included: "5 " does not match "5".
    return ignoreCase ? AnsiSameText(a, b) : a == b;
}

} // namespace

TKennzahlBezeichnungenListe::TKennzahlBezeichnungenListe() = default;

TKennzahlBezeichnungenListe::~TKennzahlBezeichnungenListe() = default;

TKennzahlBezeichnung* TKennzahlBezeichnungenListe::FindByKennzahl(const QString& kennzahl, bool ignoreCase) const {
    for (TKennzahlBezeichnung* eintrag : *this)
        if (Gleich(eintrag->Kennzahl(), kennzahl, ignoreCase))
            return eintrag;
    return nullptr;
}

TKennzahlBezeichnung* TKennzahlBezeichnungenListe::FindByKennzahlAndBezeichnung(const QString& kennzahl,
                                                                                const QString& bezeichnung,
                                                                                bool ignoreCase) const {
    // Both texts must match on the same entry. With 5/A before 5/B, a search for 5 and B returns
    // the second entry, whereas FindByKennzahl would return the first for 5.
    for (TKennzahlBezeichnung* eintrag : *this)
        if (Gleich(eintrag->Kennzahl(), kennzahl, ignoreCase) &&
            Gleich(eintrag->Bezeichnung(), bezeichnung, ignoreCase))
            return eintrag;
    return nullptr;
}
