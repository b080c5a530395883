#pragma once
// TSchuelerJahrgangsdatenListe: a pupil's year records (its school career), owned by the pupil. Its reader leaves
// out records of a group named "0" and orders by end date with open records last, so GetLast is the current or
// latest stay.
#include "model/JahrgangsdatenListe.h"
#include "model/SchuelerJahrgangsdaten.h"

class TSchuelerJahrgangsdatenListe
    : public TTypedObjectList<TSchuelerJahrgangsdatenListe, TSchuelerJahrgangsdaten, TJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerJahrgangsdatenListe();
    ~TSchuelerJahrgangsdatenListe() override;

    // The last record by position that is not marked deleted; nullptr (and index -1) when there is none.
    TSchuelerJahrgangsdaten* GetLast(int& index) const;
    TSchuelerJahrgangsdaten* GetLast() const;
    // The same among the records of other schools (External).
    TSchuelerJahrgangsdaten* GetLastExternal(int& index) const;
    TSchuelerJahrgangsdaten* GetLastExternal() const;
};
