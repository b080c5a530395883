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
};
