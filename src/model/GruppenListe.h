#pragma once
// TGruppenListe: the groups of a branch, in the order they were read.
#include "model/BaseObjectList.h"
#include "model/Gruppe.h"
#include "model/TypedObjectList.h"

#include <functional>

class TGruppenListe : public TTypedObjectList<TGruppenListe, TGruppe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TGruppenListe();
    ~TGruppenListe() override;

    using TTypedObjectList::Find;
    // The first group, in list order, for which the find method says found; nullptr when none.
    TGruppe* Find(const std::function<void(const TtiObject*, bool&)>& findMethod) const;
};
