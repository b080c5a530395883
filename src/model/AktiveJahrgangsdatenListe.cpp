#include "model/AktiveJahrgangsdatenListe.h"

#include "model/BelegungenListe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/Schueler.h"
#include "opf/OPFManager.h"

TAktiveJahrgangsdatenListe::TAktiveJahrgangsdatenListe() = default;

TAktiveJahrgangsdatenListe::~TAktiveJahrgangsdatenListe() = default;

void TAktiveJahrgangsdatenListe::Read() {
    const bool ungelesen = ObjectState() == posEmpty;
    TTypedObjectList::Read();
    if (!ungelesen)
        return;
    // The full list reader leaves each pupil copy with its identifier only (the function lists' copies are clean
    // and stay as they are).
    std::vector<TtiObject*> schueler;
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *this)
        if (TSchueler* s = jahrgangsdaten->GetSchueler(); s && s->ObjectState() == posEmpty && !s->OID().IsNull())
            schueler.push_back(s);
    if (!schueler.empty())
        TtiOPFManager::Get().VisitorManager().Execute(cStandardTaskRead, schueler);
}

int TAktiveJahrgangsdatenListe::Add(std::unique_ptr<TAktiveJahrgangsdaten> item, bool vorgabenDurchsetzen) {
    TAktiveJahrgangsdaten* jahrgangsdaten = item.get();
    const int index = TTypedObjectList::Add(std::move(item));
    if (!vorgabenDurchsetzen)
        return index;
    if (auto* gruppe = qobject_cast<TGruppe*>(Owner())) {
        TFachVorgabenListe& vorgaben = *gruppe->FachVorgaben();
        if (vorgaben.ObjectState() == posEmpty)
            vorgaben.Read();
        for (const TFachVorgabe* vorgabe : vorgaben)
            if (!vorgabe->Deleted())
                jahrgangsdaten->FachvorgabeDurchsetzen(*vorgabe);
    }
    return index;
}

void TAktiveJahrgangsdatenListe::FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe) {
    if (vorgabe.Deleted())
        return;
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *this)
        jahrgangsdaten->FachvorgabeDurchsetzen(vorgabe);
}

bool TAktiveJahrgangsdatenListe::BewertungenVorhanden() {
    if (ObjectState() == posEmpty)
        Read();
    for (TAktiveJahrgangsdaten* jahrgangsdaten : *this) {
        TBelegungenListe& belegungen = *jahrgangsdaten->Belegungen();
        if (belegungen.ObjectState() == posEmpty)
            belegungen.Read();
        for (const TBelegung* belegung : belegungen)
            if (belegung->Bewertung(0).IsSet() || belegung->Bewertung(1).IsSet())
                return true;
    }
    return false;
}
