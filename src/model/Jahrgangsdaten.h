#pragma once
// TJahrgangsdaten: one pupil's stay in one group of one school year (a row of `jahrgangsdaten`): the pupil
// functions, the textbook loan and its payment, the support with its start, the profiles, the state and end of the
// stay and the enrolments it owns. Catalogue references are kept as identifiers and resolved on each read.
#include "base/Currency.h"
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TBelegungenListe;
class TFoerderung;
class TLehrmittelausleihe;
class TProfil;
Q_MOC_INCLUDE("model/BelegungenListe.h")

class TJahrgangsdaten : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TBelegungenListe* Belegungen READ Belegungen)
    Q_PROPERTY(TDateTime FoerderungAb READ FoerderungAb WRITE SetFoerderungAb)
    Q_PROPERTY(TJGDKlassensprecher Klassensprecher READ Klassensprecher WRITE SetKlassensprecher)
    Q_PROPERTY(TJGDKreisschuelerrat Kreisschuelerrat READ Kreisschuelerrat WRITE SetKreisschuelerrat)
    Q_PROPERTY(TDateTime LehrmittelausleiheDatum READ LehrmittelausleiheDatum WRITE SetLehrmittelausleiheDatum)
    Q_PROPERTY(bool LehrmittelBezahlt READ LehrmittelBezahlt WRITE SetLehrmittelBezahlt)
    Q_PROPERTY(TJGDSchuelersprecher Schuelersprecher READ Schuelersprecher WRITE SetSchuelersprecher)
    Q_PROPERTY(TJGDStadtschuelerrat Stadtschuelerrat READ Stadtschuelerrat WRITE SetStadtschuelerrat)
    Q_PROPERTY(bool Landesschuelerrat READ Landesschuelerrat WRITE SetLandesschuelerrat)
    Q_PROPERTY(TJahrgangsdatenStatus Status READ Status WRITE SetStatus)
    Q_PROPERTY(TDateTime EndDatum READ EndDatum WRITE SetEndDatum)
    Q_PROPERTY(TDateTime FoerderbedarfDeutschAb READ FoerderbedarfDeutschAb WRITE SetFoerderbedarfDeutschAb)
    Q_PROPERTY(int UUpdateCount READ UUpdateCount WRITE SetUUpdateCount)

public:
    // An empty enrolment list owned by the record; the loan decided now.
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

protected:
    // The enrolments, the level, the catalogue identifiers and the amount.
    void AssignClassProps(const TtiObject& source) override;

    int FJahrgangsstufe = 0;

private:
    std::unique_ptr<TBelegungenListe> FBelegungen;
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
};
