#pragma once
// TJahrgangsdaten: one pupil's stay in one group of one school year (a row of `jahrgangsdaten`): the pupil
// functions, the textbook loan and its payment, the support with its start, the profiles, the state and end of the
// stay and the enrolments it owns. Catalogue references are kept as identifiers and resolved on each read.
//
// Two kinds exist: the pupil's record (TSchuelerJahrgangsdaten, in the pupil's list, with stored designations) and
// the group's record (TAktiveJahrgangsdaten, in the group's list, with its own pupil copy). The rest of the program
// reaches pupil, group, branch, level, school form and designations through the virtual getters below without
// knowing which kind it holds; on a plain TJahrgangsdaten they raise EAbstractError.
#include "base/Currency.h"
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <QtCore/QStringList>

#include <memory>

class TBelegungenListe;
class TFoerderung;
class TGruppe;
class TJGDSonderpaedListe;
class TLehrmittelausleihe;
class TProfil;
class TSchueler;
class TSchulform;
class TSchulgliederung;
Q_MOC_INCLUDE("model/BelegungenListe.h")
Q_MOC_INCLUDE("model/Foerderung.h")
Q_MOC_INCLUDE("model/JGDSonderpaedListe.h")
Q_MOC_INCLUDE("model/Lehrmittelausleihe.h")
Q_MOC_INCLUDE("model/Profil.h")

class TJahrgangsdaten : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TBelegungenListe* Belegungen READ Belegungen)
    Q_PROPERTY(TJGDSonderpaedListe* JGDSonderpaedListe READ JGDSonderpaedListe)
    Q_PROPERTY(TFoerderung* Foerderung READ Foerderung WRITE SetFoerderung STORED false)
    Q_PROPERTY(TDateTime FoerderungAb READ FoerderungAb WRITE SetFoerderungAb)
    Q_PROPERTY(TJGDKlassensprecher Klassensprecher READ Klassensprecher WRITE SetKlassensprecher)
    Q_PROPERTY(TJGDKreisschuelerrat Kreisschuelerrat READ Kreisschuelerrat WRITE SetKreisschuelerrat)
    Q_PROPERTY(TLehrmittelausleihe* Lehrmittelausleihe READ Lehrmittelausleihe WRITE SetLehrmittelausleihe STORED false)
    Q_PROPERTY(TDateTime LehrmittelausleiheDatum READ LehrmittelausleiheDatum WRITE SetLehrmittelausleiheDatum)
    Q_PROPERTY(bool LehrmittelBezahlt READ LehrmittelBezahlt WRITE SetLehrmittelBezahlt)
    Q_PROPERTY(TJGDSchuelersprecher Schuelersprecher READ Schuelersprecher WRITE SetSchuelersprecher)
    Q_PROPERTY(TJGDStadtschuelerrat Stadtschuelerrat READ Stadtschuelerrat WRITE SetStadtschuelerrat)
    Q_PROPERTY(bool Landesschuelerrat READ Landesschuelerrat WRITE SetLandesschuelerrat)
    Q_PROPERTY(TJahrgangsdatenStatus Status READ Status WRITE SetStatus)
    Q_PROPERTY(TDateTime EndDatum READ EndDatum WRITE SetEndDatum)
    Q_PROPERTY(TDateTime FoerderbedarfDeutschAb READ FoerderbedarfDeutschAb WRITE SetFoerderbedarfDeutschAb)
    Q_PROPERTY(TProfil* Profil READ Profil WRITE SetProfil STORED false)
    Q_PROPERTY(TProfil* Profil2 READ Profil2 WRITE SetProfil2 STORED false)
    Q_PROPERTY(int UUpdateCount READ UUpdateCount WRITE SetUUpdateCount)

public:
    // Status jgdsNormal, no functions, no catalogue entries, all dates 0 but the loan date (now), an empty
    // enrolment list and special-needs list owned by the record, Visible.
    Q_INVOKABLE TJahrgangsdaten();
    // The same for a reader to fill: the loan date stays 0, as a key-only record never shows it and the full read
    // sets it.
    explicit TJahrgangsdaten(TZumLesen);
    ~TJahrgangsdaten() override;

    TBelegungenListe* Belegungen() const;
    TJGDSonderpaedListe* JGDSonderpaedListe() const;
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
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für einen Jahrgangsdatenstatus." outside 0
    // to 12; the status stays as it was then.
    void SetStatus(TJahrgangsdatenStatus value);

    // The catalogue entries with the stored identifiers; nullptr when there is none or the lookup fails. The
    // setters store the entry's identifier (null for nullptr).
    TFoerderung* Foerderung() const;
    void SetFoerderung(TFoerderung* value);
    TLehrmittelausleihe* Lehrmittelausleihe() const;
    void SetLehrmittelausleihe(TLehrmittelausleihe* value);
    TProfil* Profil() const;
    void SetProfil(TProfil* value);
    TProfil* Profil2() const;
    void SetProfil2(TProfil* value);
    const TOID& FoerderungId() const { return FFoerderungId; }
    const TOID& LehrmittelausleiheId() const { return FLehrmittelausleiheId; }
    const TOID& ProfilId() const { return FProfilID; }
    const TOID& Profil2ID() const { return FProfil2ID; }
    // The readers' way in: the stored identifiers as they are, resolved or not. Does not mark dirty.
    void SetKatalogIds(const TOID& foerderungId, const TOID& lehrmittelausleiheId, const TOID& profilId,
                       const TOID& profil2Id);

    TDateTime FoerderungAb() const { return FFoerderungAb; }
    void SetFoerderungAb(TDateTime value);
    TDateTime LehrmittelausleiheDatum() const { return FLehrmittelausleiheDatum; }
    void SetLehrmittelausleiheDatum(TDateTime value);
    bool LehrmittelBezahlt() const { return FLehrmittelBezahlt; }
    void SetLehrmittelBezahlt(bool value);
    Currency LehrmittelGezahlterBetrag() const { return FLehrmittelGezahlterBetrag; }
    void SetLehrmittelGezahlterBetrag(Currency value);
    TDateTime EndDatum() const { return FEndDatum; }
    void SetEndDatum(TDateTime value);
    TDateTime FoerderbedarfDeutschAb() const { return FFoerderbedarfDeutschAb; }
    void SetFoerderbedarfDeutschAb(TDateTime value);
    // A 32-bit copy of the row version; does not mark dirty.
    int UUpdateCount() const { return FUUpdateCount; }
    void SetUUpdateCount(int value) { FUUpdateCount = value; }
    // Whether the course-assignment dialog lists the record; never stored, does not mark dirty.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

    // The interface of the two kinds. Plain TJahrgangsdaten: EAbstractError.
    virtual TSchueler* GetSchueler() const;
    virtual void SetSchueler(TSchueler* value);
    virtual TGruppe* GetGruppe() const;
    virtual void SetGruppe(TGruppe* value);
    virtual TSchulgliederung* GetSchulgliederung() const;
    virtual int GetJahrgangsstufe() const;
    virtual TSchulform* GetSchulform() const;
    virtual Currency GetLehrmittelausleiheZuZahlen() const;
    // Schuelersprecher, Stadtschuelerrat or Kreisschuelerrat set, or Landesschuelerrat.
    virtual bool HatSchulgliederungsfunktion() const;
    // Klassensprecher set.
    virtual bool HatGruppenfunktion() const;
    virtual QString GetSchulname() const;
    virtual QString GetGruppenbezeichnung() const;
    virtual QString GetSchulgliederungbezeichnung() const;

    // With a pupil its caption and " - weitere Daten"; without one empty.
    QString Caption() const override;
    // The pupil's caption; empty without a pupil.
    QString GetShortCaption() const override;
    // The address block of the pupil's family for the record's group designation; a record read by key only (or
    // not at all) is read first. Nothing without a pupil.
    void ErzeugeAnschrift(QStringList& AStrings);

protected:
    // The catalogue identifiers, the level, the amount and the special-needs entries; the enrolments unless the
    // copy is flat.
    void AssignClassProps(const TtiObject& source) override;

    int FJahrgangsstufe = 0;

private:
    TtiLazyChild<TBelegungenListe> FBelegungen;
    TOID FFoerderungId;
    TOID FLehrmittelausleiheId;
    TOID FProfilID;
    TOID FProfil2ID;
    TDateTime FFoerderungAb;
    TDateTime FLehrmittelausleiheDatum;
    bool FLehrmittelBezahlt = false;
    Currency FLehrmittelGezahlterBetrag;
    TDateTime FEndDatum;
    TDateTime FFoerderbedarfDeutschAb;
    int FUUpdateCount = 0;
    TJGDKlassensprecher FKlassensprecher = jgkKeineFunktion;
    TJGDKreisschuelerrat FKreisschuelerrat = jskrKeineFunktion;
    TJGDSchuelersprecher FSchuelersprecher = jssKeineFunktion;
    TJGDStadtschuelerrat FStadtschuelerrat = jssrKeineFunktion;
    bool FLandesschuelerrat = false;
    TJahrgangsdatenStatus FStatus = jgdsNormal;
    bool FVisible = true;
    TtiLazyChild<TJGDSonderpaedListe> FJGDSonderpaedListe;
};
