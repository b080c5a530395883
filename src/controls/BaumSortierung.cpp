#include "controls/BaumSortierung.h"

#include "base/TextCase.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Person.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"

namespace {

int PersonenVergleich(const TPerson& a, const TPerson& b, int sortOrder) {
    int result = 0;
    if (sortOrder == psMaedchenZuerst)
        result = int(b.Geschlecht()) - int(a.Geschlecht());
    else if (sortOrder == psJungenZuerst)
        result = int(a.Geschlecht()) - int(b.Geschlecht());
    if (result == 0)
        result = AnsiCompareText(a.Nachname(), b.Nachname());
    if (result == 0)
        result = AnsiCompareText(a.Rufname(), b.Rufname());
    if (result == 0)
        result = AnsiCompareText(a.Vornamen(), b.Vornamen());
    return result;
}

QString SchulformBezeichnung(const TSchulgliederung& gliederung) {
    const TSchulform* schulform = gliederung.GetSchulform();
    return schulform ? schulform->Bezeichnung() : QString();
}

// A year record's pupil through its published property (the kinds of year records answer differently).
const TPerson* SchuelerDes(const TtiObject* jahrgangsdaten) {
    return qobject_cast<const TPerson*>(jahrgangsdaten->property("Schueler").value<QObject*>());
}

} // namespace

int BaumVergleich(const TtiObject* a, const TtiObject* b, int sortOrder) {
    if (!a || !b)
        return 0;
    const auto* personA = qobject_cast<const TPerson*>(a);
    const auto* personB = qobject_cast<const TPerson*>(b);
    if (personA && personB)
        return PersonenVergleich(*personA, *personB, sortOrder);
    const auto* gruppeA = qobject_cast<const TGruppe*>(a);
    const auto* gruppeB = qobject_cast<const TGruppe*>(b);
    if (gruppeA && gruppeB) {
        const int result = gruppeA->Jahrgangsstufe() - gruppeB->Jahrgangsstufe();
        return result != 0 ? result : AnsiCompareText(gruppeA->Caption(), gruppeB->Caption());
    }
    const auto* gliederungA = qobject_cast<const TSchulgliederung*>(a);
    const auto* gliederungB = qobject_cast<const TSchulgliederung*>(b);
    if (gliederungA && gliederungB) {
        const int result = AnsiCompareText(gliederungA->Caption(), gliederungB->Caption());
        return result != 0 ? result
                           : AnsiCompareText(SchulformBezeichnung(*gliederungA), SchulformBezeichnung(*gliederungB));
    }
    const auto* jahrA = qobject_cast<const TSchuljahr*>(a);
    const auto* jahrB = qobject_cast<const TSchuljahr*>(b);
    if (jahrA && jahrB) {
        const int startA = jahrA->GetSchuljahr();
        const int startB = jahrB->GetSchuljahr();
        return startA < startB ? -1 : startA > startB ? 1 : 0;
    }
    if (qobject_cast<const TJahrgangsdaten*>(a) && qobject_cast<const TJahrgangsdaten*>(b)) {
        const TPerson* schuelerA = SchuelerDes(a);
        const TPerson* schuelerB = SchuelerDes(b);
        if (schuelerA && schuelerB)
            return PersonenVergleich(*schuelerA, *schuelerB, sortOrder);
    }
    return 0;
}
