#pragma once
// TJahrgangsdaten: one pupil's stay in one group of one school year (a row of `jahrgangsdaten`). So far only what
// the school branch reads and writes of it: the state of the stay and the pupil functions at branch level and
// outside the school.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TJahrgangsdaten : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TJGDKreisschuelerrat Kreisschuelerrat READ Kreisschuelerrat WRITE SetKreisschuelerrat)
    Q_PROPERTY(TJGDSchuelersprecher Schuelersprecher READ Schuelersprecher WRITE SetSchuelersprecher)
    Q_PROPERTY(TJGDStadtschuelerrat Stadtschuelerrat READ Stadtschuelerrat WRITE SetStadtschuelerrat)
    Q_PROPERTY(bool Landesschuelerrat READ Landesschuelerrat WRITE SetLandesschuelerrat)
    Q_PROPERTY(TJahrgangsdatenStatus Status READ Status WRITE SetStatus)

public:
    Q_INVOKABLE TJahrgangsdaten();
    ~TJahrgangsdaten() override;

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

private:
    TJGDKreisschuelerrat FKreisschuelerrat = jskrKeineFunktion;
    TJGDSchuelersprecher FSchuelersprecher = jssKeineFunktion;
    TJGDStadtschuelerrat FStadtschuelerrat = jssrKeineFunktion;
    bool FLandesschuelerrat = false;
    TJahrgangsdatenStatus FStatus = jgdsNormal;
};
