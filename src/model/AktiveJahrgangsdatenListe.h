#pragma once
// TAktiveJahrgangsdatenListe: the year records of a group (the pupils in it), owned by the group.
#include "model/AktiveJahrgangsdaten.h"
#include "model/JahrgangsdatenListe.h"

class TAktiveJahrgangsdatenListe
    : public TTypedObjectList<TAktiveJahrgangsdatenListe, TAktiveJahrgangsdaten, TJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TAktiveJahrgangsdatenListe();
    ~TAktiveJahrgangsdatenListe() override;
};
