/*
 * Finds a chosen school form by its designation and takes the code from that same search, so both
 * lookups agree on which of several equally named forms counts.
 */
#include "model/SchulformenListe.h"

#include "base/TextCase.h"

TSchulformenListe::TSchulformenListe() = default;

TSchulformenListe::~TSchulformenListe() = default;

TSchulform* TSchulformenListe::FindByBezeichnung(const QString& bezeichnung) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (TSchulform* form = Items(i); AnsiSameText(form->Bezeichnung(), bezeichnung) && form->Ausgewaehlt())
            return form;
    return nullptr;
}

int TSchulformenListe::GetKennzahlToKuerzel(const QString& bezeichnung) const {
    const TSchulform* form = FindByBezeichnung(bezeichnung);
    return form ? form->Kennzahl() : -1;
}
