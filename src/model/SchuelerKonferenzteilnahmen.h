#pragma once
// TSchuelerKonferenzteilnahmen: for one pupil and one group, every committee the pupil sits in: the group's class
// conference, the overall conference and the school board of the group's branch, and the subject conferences
// there (by subject). Built by the year-record frame, filled by one read ("StandardTask_Read"), shown and freed;
// a caller that wants fresh values sets the state back to posEmpty and reads again.
#include "model/BaseObject.h"
#include "model/FachRef.h"

#include <memory>

class TGruppe;

class TSchuelerKonferenzteilnahmen : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(bool Klassenkonferenz READ Klassenkonferenz)
    Q_PROPERTY(bool Gesamtkonferenz READ Gesamtkonferenz)
    Q_PROPERTY(bool Schulvorstand READ Schulvorstand)
    Q_PROPERTY(TFachRefListe* Fachkonferenz READ Fachkonferenz)

public:
    // Without identifiers: for the framework's copies only.
    Q_INVOKABLE TSchuelerKonferenzteilnahmen();
    // Keeps the pupil's identifier; the held group gets the group's identifier and is read at once ("StandardTask_
    // Read" on it alone), so a failing read reaches the caller here. The subject list starts empty.
    TSchuelerKonferenzteilnahmen(const TOID& personId, const TOID& gruppeId);
    ~TSchuelerKonferenzteilnahmen() override;

    bool Klassenkonferenz() const { return FKlassenkonferenz; }
    bool Gesamtkonferenz() const { return FGesamtkonferenz; }
    bool Schulvorstand() const { return FSchulvorstand; }
    TFachRefListe* Fachkonferenz() const { return FFachkonferenz.get(); }
    const TOID& PersonId() const { return FPersonId; }
    // The group the summary is built for; not a child of the walk, so reading the summary never reads it again.
    TGruppe* Gruppe() const { return FGruppe.get(); }

    // The reader's way in, without marking dirty.
    void SetKlassenkonferenz(bool value) { FKlassenkonferenz = value; }
    void SetGesamtkonferenz(bool value) { FGesamtkonferenz = value; }
    void SetSchulvorstand(bool value) { FSchulvorstand = value; }

private:
    bool FKlassenkonferenz = false;
    bool FGesamtkonferenz = false;
    bool FSchulvorstand = false;
    std::unique_ptr<TFachRefListe> FFachkonferenz;
    TOID FPersonId;
    std::unique_ptr<TGruppe> FGruppe;
};
