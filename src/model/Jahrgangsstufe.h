#pragma once
// TJahrgangsstufe: a plain list of the groups of one grade level (export of pupils by grade level).
#include "model/BaseObjectList.h"
#include "model/Gruppe.h"
#include "model/TypedObjectList.h"

class TJahrgangsstufe : public TTypedObjectList<TJahrgangsstufe, TGruppe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TJahrgangsstufe() = default;
};
