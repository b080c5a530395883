#pragma once
// TSchuelerJahrgangsdaten: a year record as the pupil sees it, an item of the pupil's year-record list. It carries
// the designations as stored texts, so that it also describes stays at other schools (External: the row has no
// group).
#include "model/Jahrgangsdaten.h"

class TSchulform;

class TSchuelerJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT
    Q_PROPERTY(TFoerderung* Foerderung READ Foerderung WRITE SetFoerderung)
    Q_PROPERTY(TLehrmittelausleihe* Lehrmittelausleihe READ Lehrmittelausleihe WRITE SetLehrmittelausleihe)
    Q_PROPERTY(QString Schulname READ Schulname WRITE SetSchulname)
    Q_PROPERTY(QString Gruppenbezeichnung READ Gruppenbezeichnung WRITE SetGruppenbezeichnung)
    Q_PROPERTY(QString Schulgliederungbezeichnung READ Schulgliederungbezeichnung WRITE SetSchulgliederungbezeichnung)
    Q_PROPERTY(int Jahrgangsstufe READ Jahrgangsstufe WRITE SetJahrgangsstufe)
    Q_MOC_INCLUDE("model/Foerderung.h")
    Q_MOC_INCLUDE("model/Lehrmittelausleihe.h")

public:
    Q_INVOKABLE TSchuelerJahrgangsdaten();
    ~TSchuelerJahrgangsdaten() override;

    QString Schulname() const { return FSchulname; }
    void SetSchulname(const QString& value);
    QString Gruppenbezeichnung() const { return FGruppenbezeichnung; }
    void SetGruppenbezeichnung(const QString& value);
    QString Schulgliederungbezeichnung() const { return FSchulgliederungbezeichnung; }
    void SetSchulgliederungbezeichnung(const QString& value);
    int Jahrgangsstufe() const { return FJahrgangsstufe; }
    void SetJahrgangsstufe(int value);
    // The school form with the stored identifier in the application's list; nullptr when not found.
    TSchulform* Schulform() const;
    void SetSchulform(TSchulform* value);
    const TOID& SchulformId() const { return FSchulformId; }
    void SetSchulformId(const TOID& value);

    // Both set directly: neither marks the record dirty.
    bool External() const { return FExternal; }
    void SetExternal(bool value) { FExternal = value; }
    bool JGStufeNull() const { return fJGStufeNull; }
    void SetJGStufeNull(bool value) { fJGStufeNull = value; }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    bool FExternal = false;
    QString FSchulname;
    QString FGruppenbezeichnung;
    QString FSchulgliederungbezeichnung;
    TOID FSchulformId;
    bool fJGStufeNull = false;
};
