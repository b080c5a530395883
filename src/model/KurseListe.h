#pragma once
// TKurseListe: the courses of a branch; while read it also holds the open courses of the other branches of the
// same school year, which have no owner there.
#include "model/BaseObjectList.h"
#include "model/Kurs.h"
#include "model/TypedObjectList.h"

class TKurseListe : public TTypedObjectList<TKurseListe, TKurs, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TKurseListe();
    ~TKurseListe() override;
};
