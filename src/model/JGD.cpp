/*
 * Extends assignment by the stored group name, provided the source is a TJGD too.
 */
#include "model/JGD.h"

TJGD::TJGD() = default;

TJGD::~TJGD() = default;

void TJGD::AssignClassProps(const TtiObject& source) {
    TAktiveJahrgangsdaten::AssignClassProps(source);
    if (const auto* quelle = qobject_cast<const TJGD*>(&source))
        fGruppenBezeichnung = quelle->fGruppenBezeichnung;
}
