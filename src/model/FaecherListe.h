#pragma once
// TFaecherListe: subjects; the school's list holds deleted subjects too (posDeleted).
#include "model/BaseObjectList.h"
#include "model/Fach.h"
#include "model/TypedObjectList.h"

class TFaecherListe : public TTypedObjectList<TFaecherListe, TFach, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TFaecherListe();
    ~TFaecherListe() override;

    // Every subject's checks on the one error list, so that a pair of equal codes reports once. A list marked for
    // deletion is valid. True when errors is empty.
    bool IsValid(TtiObjectErrors& errors) const override;
    // The highest Fachfolge, deleted subjects included; 0 for an empty list.
    int MaxFachfolge() const;
};
