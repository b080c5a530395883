#pragma once
// TPersonenInGruppeListe: the persons that may be chosen for a function of one group or branch (its pupils, their
// guardians and all teachers), as the person picker fills it. The group or branch is named by its identifier.
#include "model/PersonenListe.h"

class TPersonenInGruppeListe : public TPersonenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonenInGruppeListe() = default;
    explicit TPersonenInGruppeListe(const TOID& aoid) : FGruppeId(aoid) {}

    const TOID& GruppeId() const { return FGruppeId; }

private:
    TOID FGruppeId;
};
