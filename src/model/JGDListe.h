#pragma once
// TJGDListe: a list of light year records for editing pupil functions.
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/JGD.h"

class TJGDListe : public TTypedObjectList<TJGDListe, TJGD, TAktiveJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TJGDListe();
    ~TJGDListe() override;
};
