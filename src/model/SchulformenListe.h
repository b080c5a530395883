#pragma once
// TSchulformenListe: the school forms, deleted ones included.
#include "model/BaseObjectList.h"
#include "model/Schulform.h"
#include "model/TypedObjectList.h"

class TSchulformenListe : public TTypedObjectList<TSchulformenListe, TSchulform, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulformenListe();
    ~TSchulformenListe() override;

    // The last chosen form in list order whose designation equals the text by the German rules of case.
    TSchulform* FindByBezeichnung(const QString& bezeichnung) const;
    // The code of FindByBezeichnung; -1 when there is none.
    int GetKennzahlToKuerzel(const QString& bezeichnung) const;
};
