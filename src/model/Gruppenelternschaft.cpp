/*
 * Ties a membership to its group through the parent link alone: Gruppe() looks the parent up and
 * checks its class, and SetGruppe() keeps nothing of what it is given.
 */
#include "model/Gruppenelternschaft.h"

#include "base/Exception.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"

TGruppenelternschaft::TGruppenelternschaft() = default;

TGruppenelternschaft::~TGruppenelternschaft() = default;

TGruppe* TGruppenelternschaft::Gruppe() const {
    TtiObject* parent = GetParent(*this);
    if (!parent)
        return nullptr;
    auto* gruppe = qobject_cast<TGruppe*>(parent);
    if (!gruppe)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    return gruppe;
}

void TGruppenelternschaft::SetGruppe(TGruppe*) {
    SetDirty(true);
}
