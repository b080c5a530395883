#pragma once
// TAttributWerteListe: a pupil's attribute values, one per attribute type that is not deleted, owned by the pupil.
#include "model/AttributWert.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TAttributWerteListe : public TTypedObjectList<TAttributWerteListe, TAttributWert, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TAttributWerteListe();
    ~TAttributWerteListe() override;
};
