/*
 * Gathers the base class's findings and the text length check in one error list; the entry is
 * valid when that list stays empty.
 */
#include "model/Nachbarschule.h"

#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"

tNachbarschule::tNachbarschule() = default;

tNachbarschule::~tNachbarschule() = default;

bool tNachbarschule::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Nachbarschule"), {"SchulFormName"}), errors);
    return errors.IsEmpty();
}
