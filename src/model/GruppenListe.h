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

    // The framework's read. While persons are read by key only (the tree opening a branch), an unread list of a
    // branch in its school year's branch list is read with the unread lists of the year's other branches in one
    // run ("ListenTask_Read"), one statement for the year instead of one per branch; the framework's read of
    // this list follows as before. While the record filter is active each branch reads alone.
    void Read() override;
    using TTypedObjectList::Read;

    using TTypedObjectList::Find;
    // The first group, in list order, for which the find method says found; nullptr when none.
    TGruppe* Find(const std::function<void(const TtiObject*, bool&)>& findMethod) const;
};
