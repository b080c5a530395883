/*
 * Wraps framework reads and state changes in named steps. The order within each step matters: the
 * state set before Read tells what is still to be read, and a state set after a change overrides
 * what the change did to it.
 */
#include "model/ObjektZustand.h"

#include "opf/ObjectList.h"

void VollstaendigLesen(TtiObject& objekt) {
    objekt.SetObjectState(posPK);
    objekt.Read();
}

void NachKennungLesen(TtiObject& objekt, const TOID& id) {
    objekt.OID() = id;
    VollstaendigLesen(objekt);
}

void NeuLesen(TtiObject& objekt) {
    if (auto* liste = qobject_cast<TtiObjectList*>(&objekt))
        liste->Clear();
    objekt.SetObjectState(posEmpty);
    objekt.Read();
}

void LesenVerwerfen(TtiObjectList& liste) {
    liste.Clear();
    liste.SetObjectState(posEmpty);
}

void GespeichertUebernehmen(TtiObject& objekt, const std::function<void()>& aenderung) {
    const TPerObjectState zustand = objekt.ObjectState();
    aenderung();
    objekt.SetObjectState(zustand);
}

void Reaktivieren(TtiObject& objekt) {
    objekt.SetObjectState(posClean);
    objekt.SetDirty(true);
}

void AlsUnveraendertFuehren(TtiObject& objekt) {
    objekt.SetObjectState(posClean);
}

void AlsNeuFuehren(TtiObject& objekt) {
    objekt.SetObjectState(posCreate);
}

void NurKennungBehalten(TtiObject& objekt) {
    if (objekt.ObjectState() != posCreate)
        objekt.SetObjectState(posPK);
}

void NeuVorbelegen(TtiObjectList& liste) {
    // The state is set again after the read because reading may change it.
    liste.SetObjectState(posCreate);
    liste.Read();
    liste.SetObjectState(posCreate);
}

void AenderungZuruecknehmen(TtiObject& objekt, TPerObjectState vorher, const std::function<void()>& zuruecknehmen) {
    if (zuruecknehmen)
        zuruecknehmen();
    // Restored last, since putting values back through setters may itself mark the object changed.
    objekt.SetObjectState(vorher);
}
