#pragma once
// TSchuelerJahrgangsdaten: a year record as the pupil sees it, an item of the pupil's year-record list. So far only
// what the pupil itself sets on a new record (its support and textbook loan, by identifier); the stored designations
// and the rest of the record come with the year records.
#include "model/Jahrgangsdaten.h"

class TFoerderung;
class TLehrmittelausleihe;

class TSchuelerJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT
    Q_PROPERTY(TFoerderung* Foerderung READ Foerderung WRITE SetFoerderung)
    Q_PROPERTY(TLehrmittelausleihe* Lehrmittelausleihe READ Lehrmittelausleihe WRITE SetLehrmittelausleihe)
    Q_MOC_INCLUDE("model/Foerderung.h")
    Q_MOC_INCLUDE("model/Lehrmittelausleihe.h")

public:
    Q_INVOKABLE TSchuelerJahrgangsdaten();
    ~TSchuelerJahrgangsdaten() override;

    // The catalogue entries with the stored identifiers; nullptr when there is none or the lookup fails. The
    // setters store the entry's identifier (null for nullptr).
    TFoerderung* Foerderung() const;
    void SetFoerderung(TFoerderung* value);
    TLehrmittelausleihe* Lehrmittelausleihe() const;
    void SetLehrmittelausleihe(TLehrmittelausleihe* value);
    const TOID& FoerderungId() const { return FFoerderungId; }
    const TOID& LehrmittelausleiheId() const { return FLehrmittelausleiheId; }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FFoerderungId;
    TOID FLehrmittelausleiheId;
};
