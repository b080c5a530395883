#pragma once
// TFachkonferenzteilnahme: a membership of the subject conference of one subject in a school branch. Besides the
// member it names the subject (by identifier, resolved through the school's subjects) and holds a copy of the
// group through which the member came (a pupil's own group, a guardian's child's group; a null identifier for a
// teacher).
#include "model/Konferenzteilnahme.h"

#include <memory>

class TFach;
class TGruppe;

class TFachkonferenzteilnahme : public TKonferenzteilnahme {
    Q_OBJECT
    Q_PROPERTY(TFach* Fach READ GetFach WRITE SetFach STORED false)
    Q_PROPERTY(TGruppe* GruppeID READ GruppeID WRITE SetGruppeID STORED false)
    Q_MOC_INCLUDE("model/Fach.h")
    Q_MOC_INCLUDE("model/Gruppe.h")

public:
    // A null subject identifier and an empty group with a null identifier, clean.
    Q_INVOKABLE TFachkonferenzteilnahme();
    ~TFachkonferenzteilnahme() override;

    const TOID& FachId() const { return FFachId; }
    // The readers' way in, and the take-over's: the identifier as given, without marking dirty.
    void SetFachId(const TOID& value) { FFachId = value; }
    // The school's subject with the identifier; nullptr for none or a failed look-up.
    TFach* GetFach() const;
    // Copies the subject's identifier (null for nullptr); marks dirty.
    void SetFach(TFach* value);
    TGruppe* GruppeID() const { return fGruppeID.get(); }
    // A group: the held copy is replaced by a copy of it (see KonferenzGruppenKopie), marked dirty; nullptr
    // changes nothing.
    void SetGruppeID(TGruppe* value);
    void SetGruppeIdFromRow(const TOID& gruppeId);

    std::unique_ptr<TFachkonferenzteilnahme> Clone() const { return CloneAs<TFachkonferenzteilnahme>(); }

protected:
    // The base step, then the subject identifier; the group stays empty.
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FFachId;
    std::unique_ptr<TGruppe> fGruppeID;
};
