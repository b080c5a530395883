/*
 * Tests one object per call; null or another class sets found to false.
 */
#include "model/VerantwortlicherElternschaftRef.h"

#include "model/Elternschaft.h"

void TVerantwortlicherElternschaftRef::FindeElternschaft(const TtiObject* object, bool& found) const {
    found = qobject_cast<const TElternschaft*>(object) && object->OID() == OID();
}
