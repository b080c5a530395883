#pragma once
// TFachVorgabenListe: the subject rules of a group, owned by it; read on request only.
#include "model/BaseObjectList.h"
#include "model/FachVorgabe.h"
#include "model/TypedObjectList.h"

class TFachVorgabenListe : public TTypedObjectList<TFachVorgabenListe, TFachVorgabe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TFachVorgabenListe();
    ~TFachVorgabenListe() override;

    // Some rule of the list, deleted ones included, Erfuellt the given one.
    bool BeinhaltenFachVorgabe(const TFachVorgabe& vorgabe) const;
    // Every rule not marked deleted, in list order, on the year records of the list's owner (the group).
    void Durchsetzen() const;
};
