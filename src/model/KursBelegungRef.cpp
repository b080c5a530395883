/*
 * Matches a course's enrolment references to the enrolments themselves and words their level.
 */
#include "model/KursBelegungRef.h"

#include "model/Belegung.h"
#include "model/ModelHelpers.h"

TKursBelegungRef::TKursBelegungRef() = default;

TKursBelegungRef::~TKursBelegungRef() = default;

void TKursBelegungRef::FindeBelegung(const TtiObject* AObject, bool& AFound) const {
    // The cast yields nullptr for a null object as well as for another class, so OID() is not
    // reached on null.
    AFound = qobject_cast<const TBelegung*>(AObject) && AObject->OID() == OID();
}

QString TKursBelegungRef::NiveauBezeichnungKurz() const {
    return KursNiveauCaption(fNiveau);
}
