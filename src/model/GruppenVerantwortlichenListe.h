#pragma once
// TGruppenVerantwortlichenListe: the guardians of the pupils of one group, as the person picker fills it. The group
// is named by its identifier, which the caller hands in.
#include "model/VerantwortlichenListe.h"

class TGruppenVerantwortlichenListe : public TVerantwortlichenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TGruppenVerantwortlichenListe() = default;
    explicit TGruppenVerantwortlichenListe(const TOID& gruppeId) : FGruppeId(gruppeId) {}

    const TOID& GruppeId() const { return FGruppeId; }
    void SetGruppeId(const TOID& value) { FGruppeId = value; }

private:
    TOID FGruppeId;
};
