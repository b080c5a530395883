#pragma once
// TSchuelerJahrgangsdaten: a year record as the pupil sees it, an item of the pupil's year-record list. It carries
// the designations as stored texts, so that it also describes stays at other schools (External: the row has no
// group). It knows no group and no branch: asking for them raises.
#include "model/Jahrgangsdaten.h"

class TSchulform;
Q_MOC_INCLUDE("model/Schulform.h")

class TSchuelerJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT
    Q_PROPERTY(QString Schulname READ GetSchulname WRITE SetSchulname)
    Q_PROPERTY(QString Gruppenbezeichnung READ GetGruppenbezeichnung WRITE SetGruppenbezeichnung)
    Q_PROPERTY(
        QString Schulgliederungbezeichnung READ GetSchulgliederungbezeichnung WRITE SetSchulgliederungbezeichnung)
    Q_PROPERTY(int Jahrgangsstufe READ GetJahrgangsstufe WRITE SetJahrgangsstufe)
    Q_PROPERTY(TSchulform* Schulform READ GetSchulform WRITE SetSchulform STORED false)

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
    TSchulform* Schulform() const { return GetSchulform(); }
    void SetSchulform(TSchulform* value);
    const TOID& SchulformId() const { return FSchulformId; }
    void SetSchulformId(const TOID& value);

    // Both set directly: neither marks the record dirty.
    bool External() const { return FExternal; }
    void SetExternal(bool value) { FExternal = value; }
    bool JGStufeNull() const { return fJGStufeNull; }
    void SetJGStufeNull(bool value) { fJGStufeNull = value; }

    // The pupil that holds the list the record is in; nullptr outside a pupil's list.
    TSchueler* GetSchueler() const override;
    // Exception "Ein schüler kann für diese Jahrgangsdaten nicht gesetzt werden."
    void SetSchueler(TSchueler* value) override;
    // Exception "Diese Jahrgangsdaten enthalten keine Informationen über Gruppen."
    TGruppe* GetGruppe() const override;
    // Exception "Diesen Jahrgangsdaten kann keine Gruppe zugewiesen werden."
    void SetGruppe(TGruppe* value) override;
    // Exception "Diesen Jahrgangsdaten enthalten keine Informationen über Schulgliederungen."
    TSchulgliederung* GetSchulgliederung() const override;
    int GetJahrgangsstufe() const override { return FJahrgangsstufe; }
    TSchulform* GetSchulform() const override;
    // Nothing to pay for a stay the pupil's side describes.
    Currency GetLehrmittelausleiheZuZahlen() const override { return Currency(); }
    QString GetSchulname() const override { return FSchulname; }
    QString GetGruppenbezeichnung() const override { return FGruppenbezeichnung; }
    QString GetSchulgliederungbezeichnung() const override { return FSchulgliederungbezeichnung; }
    // "Nachname, Rufname" of the pupil; empty without a pupil.
    QString GetShortCaption() const override;

    std::unique_ptr<TSchuelerJahrgangsdaten> Clone() const { return CloneAs<TSchuelerJahrgangsdaten>(); }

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
