#pragma once
// TGesamtkonferenzTeilnahme: a membership of the overall conference of a school branch. Besides the member it holds a
// copy of the group through which the member came (a pupil's own group, a guardian's child's group; a null identifier
// for a teacher).
#include "model/Konferenzteilnahme.h"

#include <memory>

class TGruppe;

class TGesamtkonferenzTeilnahme : public TKonferenzteilnahme {
    Q_OBJECT
    Q_PROPERTY(TGruppe* GruppeID READ GruppeID WRITE SetGruppeID STORED false)
    Q_MOC_INCLUDE("model/Gruppe.h")

public:
    // An empty group with a null identifier, clean (nothing to read or write).
    Q_INVOKABLE TGesamtkonferenzTeilnahme();
    ~TGesamtkonferenzTeilnahme() override;

    TGruppe* GruppeID() const { return fGruppeID.get(); }
    // A group: the held copy is replaced by a copy of it (see KonferenzGruppenKopie), marked dirty; nullptr
    // changes nothing.
    void SetGruppeID(TGruppe* value);
    void SetGruppeIdFromRow(const TOID& gruppeId);

    std::unique_ptr<TGesamtkonferenzTeilnahme> Clone() const { return CloneAs<TGesamtkonferenzTeilnahme>(); }

private:
    std::unique_ptr<TGruppe> fGruppeID;
};
