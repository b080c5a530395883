#pragma once
// TIdentListe: the rows of the sequence table, in year order.
#include "model/BaseObjectList.h"
#include "model/Ident.h"
#include "model/TypedObjectList.h"

class TIdentListe : public TTypedObjectList<TIdentListe, TIdent, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TIdentListe();
    ~TIdentListe() override;

    // "IdentTask_Read" and "IdentTask_Write".
    void Read() override;
    void Save() override;
    // The row of that two-digit year; nullptr when there is none.
    TIdent* FindJahr(int jahr) const;
};
