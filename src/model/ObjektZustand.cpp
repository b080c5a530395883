#include "model/ObjektZustand.h"

#include "opf/ObjectList.h"

void VollstaendigLesen(TtiObject& objekt) {
    objekt.SetObjectState(posPK);
    objekt.Read();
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
