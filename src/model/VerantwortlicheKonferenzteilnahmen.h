#pragma once
// TVerantwortlicheKonferenzteilnahmen: for one guardian and one group, the guardian's function in each committee
// and parent body of the group and its branch (efKeine where the guardian does not sit), the subject conferences
// of the branch the guardian sits in, and the councils outside the school. Built by the guardian frame, filled by
// one read ("StandardTask_Read"), shown and freed; a caller that wants fresh values sets the state back to
// posEmpty and reads again.
#include "model/BaseObject.h"
#include "model/FachRef.h"
#include "model/ModelTypes.h"

#include <memory>

class TVerantwortlicheKonferenzteilnahmen : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int Klassenelternschaft READ Klassenelternschaft)
    Q_PROPERTY(int Klassenkonferenz READ Klassenkonferenz)
    Q_PROPERTY(int Gesamtkonferenz READ Gesamtkonferenz)
    Q_PROPERTY(int Schulelternschaft READ Schulelternschaft)
    Q_PROPERTY(int Schulvorstand READ Schulvorstand)
    Q_PROPERTY(TFachRefListe* Fachkonferenz READ Fachkonferenz)
    Q_PROPERTY(bool Kreiselternrat READ Kreiselternrat)
    Q_PROPERTY(bool Stadtelternrat READ Stadtelternrat)
    Q_PROPERTY(bool Landeselternrat READ Landeselternrat)

public:
    Q_INVOKABLE TVerantwortlicheKonferenzteilnahmen();
    // Keeps both identifiers; every function efKeine (not a member until a read says otherwise), the councils
    // false, the subject list empty.
    TVerantwortlicheKonferenzteilnahmen(const TOID& personId, const TOID& gruppeId);
    ~TVerantwortlicheKonferenzteilnahmen() override;

    TZuordnungsListenFunktion Klassenelternschaft() const { return FKlassenelternschaft; }
    TZuordnungsListenFunktion Klassenkonferenz() const { return FKlassenkonferenz; }
    TZuordnungsListenFunktion Gesamtkonferenz() const { return FGesamtkonferenz; }
    TZuordnungsListenFunktion Schulelternschaft() const { return FSchulelternschaft; }
    TZuordnungsListenFunktion Schulvorstand() const { return FSchulvorstand; }
    TFachRefListe* Fachkonferenz() const { return FFachkonferenz.get(); }
    bool Kreiselternrat() const { return FKreiselternrat; }
    bool Stadtelternrat() const { return FStadtelternrat; }
    bool Landeselternrat() const { return FLandeselternrat; }
    const TOID& PersonId() const { return FPersonId; }
    const TOID& GruppeId() const { return FGruppeId; }

    // The reader's way in, without marking dirty.
    void SetKlassenelternschaft(TZuordnungsListenFunktion value) { FKlassenelternschaft = value; }
    void SetKlassenkonferenz(TZuordnungsListenFunktion value) { FKlassenkonferenz = value; }
    void SetGesamtkonferenz(TZuordnungsListenFunktion value) { FGesamtkonferenz = value; }
    void SetSchulelternschaft(TZuordnungsListenFunktion value) { FSchulelternschaft = value; }
    void SetSchulvorstand(TZuordnungsListenFunktion value) { FSchulvorstand = value; }
    void SetKreiselternrat(bool value) { FKreiselternrat = value; }
    void SetStadtelternrat(bool value) { FStadtelternrat = value; }
    void SetLandeselternrat(bool value) { FLandeselternrat = value; }

private:
    TZuordnungsListenFunktion FKlassenelternschaft = efKeine;
    TZuordnungsListenFunktion FKlassenkonferenz = efKeine;
    TZuordnungsListenFunktion FGesamtkonferenz = efKeine;
    TZuordnungsListenFunktion FSchulelternschaft = efKeine;
    TZuordnungsListenFunktion FSchulvorstand = efKeine;
    std::unique_ptr<TFachRefListe> FFachkonferenz;
    bool FKreiselternrat = false;
    bool FStadtelternrat = false;
    bool FLandeselternrat = false;
    TOID FPersonId;
    TOID FGruppeId;
};
