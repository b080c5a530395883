/*
 * Searches and checks a teacher's hours; resolving subject and preset and judging a single entry
 * is left to the entries themselves.
 */
#include "model/FachStundenListe.h"

#include "model/Fach.h"
#include "model/SchulformVorgaben.h"

TFachStundenListe::TFachStundenListe() = default;

TFachStundenListe::~TFachStundenListe() = default;

TFachStunden* TFachStundenListe::FindFachstunde(const TFach* cFach, const TSchulformVorgaben* cSchulformvorgabe) const {
    if (!cFach || !cSchulformvorgabe)
        return nullptr;
    for (TFachStunden* item : *this) {
        const TFach* fach = item->GetFach();
        const TSchulformVorgaben* vorgabe = item->SchulformVorgabe();
        // Compares identifiers, not pointers, so a copy of a subject or preset finds the entry as
        // well.
        if (fach && vorgabe && fach->OID() == cFach->OID() && vorgabe->OID() == cSchulformvorgabe->OID())
            return item;
    }
    return nullptr;
}

bool TFachStundenListe::IsValid(TtiObjectErrors& errors) const {
    if (Deleted())
        return true;
    for (const TFachStunden* item : *this) {
        if (item->Deleted())
            continue;
        // The item's check empties the object it is given; passing errors directly would lose the
        // findings of earlier items.
        TtiObjectErrors itemErrors;
        if (!item->IsValid(itemErrors))
            for (const TtiObjectError& error : itemErrors)
                errors.Add(error);
    }
    return errors.IsEmpty();
}
