#pragma once
// TJahrgangsdatenListe: year records of one side (a pupil's stays, a group's pupils).
#include "model/BaseObjectList.h"
#include "model/Jahrgangsdaten.h"
#include "model/TypedObjectList.h"

class TJahrgangsdatenListe : public TTypedObjectList<TJahrgangsdatenListe, TJahrgangsdaten, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TJahrgangsdatenListe();
    ~TJahrgangsdatenListe() override;
};
