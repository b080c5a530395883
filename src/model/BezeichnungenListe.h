#pragma once
// TBezeichnungenListe: a list of a designation or code catalogue. It reads and saves through the catalogue groups
// and names the class of its entries, from which the generic list readers create them.
#include "model/BaseObjectList.h"
#include "model/Bezeichnung.h"
#include "model/TypedObjectList.h"

class TBezeichnungenListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TBezeichnungenListe();
    ~TBezeichnungenListe() override;

    // The class of the entries; every concrete list names its own. The base raises EAbstractError.
    virtual const QMetaObject* GetItemClass() const;

    // "BezeichnungTask_Read" and "BezeichnungTask_Save" over the list and its entries; no right check.
    void Read() override;
    void Save() override;
};
