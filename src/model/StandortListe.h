#pragma once
// TStandortListe: the school's sites, held by the application data; the site editor works on a copy (Clone) and
// saves the list. No row of a site is ever removed: a site marked deleted comes back on the next read.
#include "model/BaseObjectList.h"
#include "model/Standort.h"
#include "model/TypedObjectList.h"

class TStandortListe : public TTypedObjectList<TStandortListe, TStandort, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TStandortListe();
    ~TStandortListe() override;
};
