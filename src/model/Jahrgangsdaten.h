#pragma once
// TJahrgangsdaten: one pupil's stay in one group of one school year (a row of `jahrgangsdaten`). So far what the
// school branch and the groups read and write of it: the level inside a combined class, the enrolments it owns,
// the state of the stay and the pupil functions.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TBelegungenListe;
Q_MOC_INCLUDE("model/BelegungenListe.h")

class TJahrgangsdaten : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TBelegungenListe* Belegungen READ Belegungen)
    Q_PROPERTY(TJGDKlassensprecher Klassensprecher READ Klassensprecher WRITE SetKlassensprecher)
    Q_PROPERTY(TJGDKreisschuelerrat Kreisschuelerrat READ Kreisschuelerrat WRITE SetKreisschuelerrat)
    Q_PROPERTY(TJGDSchuelersprecher Schuelersprecher READ Schuelersprecher WRITE SetSchuelersprecher)
    Q_PROPERTY(TJGDStadtschuelerrat Stadtschuelerrat READ Stadtschuelerrat WRITE SetStadtschuelerrat)
    Q_PROPERTY(bool Landesschuelerrat READ Landesschuelerrat WRITE SetLandesschuelerrat)
    Q_PROPERTY(TJahrgangsdatenStatus Status READ Status WRITE SetStatus)

public:
    // An empty enrolment list owned by the record.
    Q_INVOKABLE TJahrgangsdaten();
    ~TJahrgangsdaten() override;

    TBelegungenListe* Belegungen() const { return FBelegungen.get(); }
    TJGDKlassensprecher Klassensprecher() const { return FKlassensprecher; }
    void SetKlassensprecher(TJGDKlassensprecher value);
    TJGDKreisschuelerrat Kreisschuelerrat() const { return FKreisschuelerrat; }
    void SetKreisschuelerrat(TJGDKreisschuelerrat value);
    TJGDSchuelersprecher Schuelersprecher() const { return FSchuelersprecher; }
    void SetSchuelersprecher(TJGDSchuelersprecher value);
    TJGDStadtschuelerrat Stadtschuelerrat() const { return FStadtschuelerrat; }
    void SetStadtschuelerrat(TJGDStadtschuelerrat value);
    bool Landesschuelerrat() const { return FLandesschuelerrat; }
    void SetLandesschuelerrat(bool value);
    TJahrgangsdatenStatus Status() const { return FStatus; }
    void SetStatus(TJahrgangsdatenStatus value);

protected:
    // The enrolments and the level.
    void AssignClassProps(const TtiObject& source) override;

    int FJahrgangsstufe = 0;

private:
    std::unique_ptr<TBelegungenListe> FBelegungen;
    TJGDKlassensprecher FKlassensprecher = jgkKeineFunktion;
    TJGDKreisschuelerrat FKreisschuelerrat = jskrKeineFunktion;
    TJGDSchuelersprecher FSchuelersprecher = jssKeineFunktion;
    TJGDStadtschuelerrat FStadtschuelerrat = jssrKeineFunktion;
    bool FLandesschuelerrat = false;
    TJahrgangsdatenStatus FStatus = jgdsNormal;
};
