#pragma once
// TSchuelerJahrgangsdatenListe: a pupil's year records (its school career), owned by the pupil.
#include "model/JahrgangsdatenListe.h"
#include "model/SchuelerJahrgangsdaten.h"

class TSchuelerJahrgangsdatenListe
    : public TTypedObjectList<TSchuelerJahrgangsdatenListe, TSchuelerJahrgangsdaten, TJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerJahrgangsdatenListe();
    ~TSchuelerJahrgangsdatenListe() override;

    // The last record by position that is not marked deleted; nullptr when there is none.
    TSchuelerJahrgangsdaten* GetLast() const;
};
