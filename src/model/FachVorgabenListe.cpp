/*
 * Answers whether a rule of the list already fulfils a given one, and has the rules enforce
 * themselves on the group that owns the list.
 */
#include "model/FachVorgabenListe.h"

#include "model/Gruppe.h"

TFachVorgabenListe::TFachVorgabenListe() = default;

TFachVorgabenListe::~TFachVorgabenListe() = default;

bool TFachVorgabenListe::BeinhaltenFachVorgabe(const TFachVorgabe& vorgabe) const {
    for (const TFachVorgabe* eigene : *this)
        if (eigene->Erfuellt(vorgabe))
            return true;
    return false;
}

void TFachVorgabenListe::Durchsetzen() const {
    auto* gruppe = qobject_cast<TGruppe*>(Owner());
    // An owner of another type gives nullptr, as no owner does, and no rule is applied.
    if (!gruppe)
        return;
    for (const TFachVorgabe* vorgabe : *this)
        if (!vorgabe->Deleted())
            vorgabe->Durchsetzen(*gruppe);
}
