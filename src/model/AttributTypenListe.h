#pragma once
// TAttributTypenListe: the school's pupil attribute types, deleted ones included (posDeleted).
#include "model/AttributTyp.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TAttributTypenListe : public TTypedObjectList<TAttributTypenListe, TAttributTyp, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TAttributTypenListe();
    ~TAttributTypenListe() override;
};
