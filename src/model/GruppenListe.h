#pragma once
// TGruppenListe: the groups of a branch, in the order they were read.
#include "model/BaseObjectList.h"
#include "model/Gruppe.h"
#include "model/TypedObjectList.h"

class TGruppenListe : public TTypedObjectList<TGruppenListe, TGruppe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TGruppenListe();
    ~TGruppenListe() override;
};
