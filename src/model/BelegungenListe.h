#pragma once
// TBelegungenListe: the enrolments of one year record, owned by it.
#include "model/BaseObjectList.h"
#include "model/Belegung.h"
#include "model/TypedObjectList.h"

class TBelegungenListe : public TTypedObjectList<TBelegungenListe, TBelegung, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TBelegungenListe();
    ~TBelegungenListe() override;
};
