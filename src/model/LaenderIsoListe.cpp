/*
 * Looks up ISO country entries by name, code or linked country, and relinks them when a country is
 * replaced. The searches go through the list in order and return the first match or nullptr. Those
 * by country number first fetch the country from the application's list and then look for the
 * entry linked to it.
 */
#include "model/LaenderIsoListe.h"

#include "base/TextCase.h"
#include "model/ApplicationData.h"
#include "model/Land.h"
#include "model/ObjectHelpers.h"

TLaenderIsoListe::TLaenderIsoListe() = default;

TLaenderIsoListe::~TLaenderIsoListe() = default;

TLandIso* TLaenderIsoListe::FindByBezeichnung(const QString& bezeichnung) const {
    // Both sides are put in capitals, so case does not matter; either of the entry's two names may
    // match.
    const QString gesucht = UpperCase(bezeichnung);
    for (TLandIso* eintrag : *this)
        if (UpperCase(eintrag->Bezeichnung()) == gesucht || UpperCase(eintrag->Bezeichnung2()) == gesucht)
            return eintrag;
    return nullptr;
}

TLandIso* TLaenderIsoListe::FindByCode(const QString& code) const {
    const QString gesucht = UpperCase(code);
    for (TLandIso* eintrag : *this)
        if (UpperCase(eintrag->Code()) == gesucht)
            return eintrag;
    return nullptr;
}

TLandIso* TLaenderIsoListe::FindByLand(const TLand* land) const {
    if (!land)
        return nullptr;
    // Countries are compared by their published values, so a separate object with equal values
    // also matches. Entries without a country are passed over.
    for (TLandIso* eintrag : *this)
        if (const TLand* eigenes = eintrag->GetLand(); eigenes && PublishedValuesEqual(*eigenes, *land))
            return eintrag;
    return nullptr;
}

TLandIso* TLaenderIsoListe::FindByLandKennzahl(const QString& kennzahl) const {
    // The cast is unchecked and relies on that list holding TLand objects; a null result stays
    // null and FindByLand answers it with nullptr.
    return FindByLand(static_cast<const TLand*>(AppData().Laender()->FindByKennzahl(kennzahl, false)));
}

TLandIso* TLaenderIsoListe::Deutschland() const {
    return FindByLandKennzahl(QStringLiteral("000"));
}

TLandIso* TLaenderIsoListe::Ungeklaert() const {
    return FindByLandKennzahl(QStringLiteral("998"));
}

// Here the identifier decides, not the values as in FindByLand. Every entry linked to the old
// country is changed, not just the first, and a null newLand is handed on to SetLand as it is.
void TLaenderIsoListe::ReplaceLandID(const TLand* oldLand, TLand* newLand) {
    if (!oldLand)
        return;
    for (TLandIso* eintrag : *this)
        if (const TLand* land = eintrag->GetLand(); land && land->OID() == oldLand->OID())
            eintrag->SetLand(newLand);
}
