#pragma once
// tGruppeVonSchueler: finds the group of one pupil in the running school year (GruppeID stays -1 without one).
#include "model/BaseObject.h"

class tGruppeVonSchueler : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int SchuelerID READ SchuelerID WRITE SetSchuelerID)
    Q_PROPERTY(int GruppeID READ GruppeID WRITE SetGruppeID)

public:
    Q_INVOKABLE tGruppeVonSchueler() = default;

    int SchuelerID() const { return FSchuelerID; }
    void SetSchuelerID(int value) { FSchuelerID = value; }
    int GruppeID() const { return FGruppeID; }
    void SetGruppeID(int value) { FGruppeID = value; }

private:
    int FSchuelerID = -1;
    int FGruppeID = -1;
};
