#pragma once
// TPersonenListe: a list of persons; the base of the teacher list and of the pupil lists. The group and branch
// identifiers name what a pupil list was read for (-1: nothing).
#include "model/BaseObjectList.h"
#include "model/Person.h"
#include "model/TypedObjectList.h"

class TPersonenListe : public TTypedObjectList<TPersonenListe, TPerson, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonenListe();
    ~TPersonenListe() override;

    int GruppeID() const { return fGruppeID; }
    void SetGruppeID(int value) { fGruppeID = value; }
    int SchulgliederungID() const { return fSchulgliederungID; }
    void SetSchulgliederungID(int value) { fSchulgliederungID = value; }

private:
    int fGruppeID = -1;
    int fSchulgliederungID = -1;
};
