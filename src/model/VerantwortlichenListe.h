#pragma once
// TVerantwortlichenListe: guardians; a read of the list itself gives every guardian of the database, each
// carrying only its identifier until it is read. The person picker fills it with the guardians of the running
// school year, optionally of one branch.
#include "model/PersonenListe.h"
#include "model/Verantwortlicher.h"

class TVerantwortlichenListe : public TTypedObjectList<TVerantwortlichenListe, TVerantwortlicher, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TVerantwortlichenListe() = default;
};
