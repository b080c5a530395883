#pragma once
// TSchueler: a pupil, a person with the school-career data the office keeps once per pupil. A pupil owns its year
// records, its guardian links (each owning its guardian), its attribute values and its time-limited procedures;
// the catalogue values (qualification, country of birth, language, health insurance, later school form, origin and
// the neighbouring schools of the parents' wish and decision) are references held as identifiers.
//
// The application data may hold several objects for one pupil (in the year records of different groups and years):
// Save copies the saved state into all of them.
#include "base/DateTime.h"
#include "model/ModelTypes.h"
#include "model/Person.h"

#include <QtCore/QStringList>

class IUserInteraction;
class TAbschlussArt;
class TAktiveJahrgangsdaten;
class TAttributWerteListe;
class TBefristeteVorgaengeListe;
class TKrankenkasse;
class THerkunft;
class TLandIso;
class TSchuelerJahrgangsdaten;
class TSchuelerJahrgangsdatenListe;
class TSchuelerVerantwortlicherListe;
class TSchuljahrListe;
class TSchulform;
class TSprache;
class tNachbarschule;
struct TSqlConnectionParams;

class TSchueler : public TPerson {
    Q_OBJECT
    Q_PROPERTY(TDateTime Abgangsdatum READ Abgangsdatum WRITE SetAbgangsdatum)
    Q_PROPERTY(TAbschlussArt* Abschluss READ Abschluss WRITE SetAbschluss STORED false)
    Q_PROPERTY(TAttributWerteListe* Attribute READ Attribute)
    Q_PROPERTY(TDateTime Aufnahmedatum READ Aufnahmedatum WRITE SetAufnahmedatum)
    Q_PROPERTY(QString Berufswunsch READ Berufswunsch WRITE SetBerufswunsch)
    Q_PROPERTY(int Empfehlung READ Empfehlung WRITE SetEmpfehlung)
    Q_PROPERTY(int ErstEinschulJahr READ ErstEinschulJahr WRITE SetErstEinschulJahr)
    Q_PROPERTY(TDateTime FoerderbedarfAb READ FoerderbedarfAb WRITE SetFoerderbedarfAb)
    Q_PROPERTY(TLandIso* Geburtsland READ Geburtsland WRITE SetGeburtsland STORED false)
    Q_PROPERTY(QString NachSchule READ NachSchule WRITE SetNachSchule)
    Q_PROPERTY(TSchuelerVerantwortlicherListe* Verantwortliche READ Verantwortliche)
    Q_PROPERTY(TSprache* Verkehrssprache READ Verkehrssprache WRITE SetVerkehrssprache STORED false)
    Q_PROPERTY(QString VonSchule READ VonSchule WRITE SetVonSchule)
    Q_PROPERTY(int Zuzugsjahr READ Zuzugsjahr WRITE SetZuzugsjahr)
    Q_PROPERTY(TBefristeteVorgaengeListe* BefristeteVorgaenge READ BefristeteVorgaenge)
    Q_PROPERTY(TKrankenkasse* Krankenkasse READ Krankenkasse WRITE SetKrankenkasse STORED false)
    Q_PROPERTY(TSchuelerJahrgangsdatenListe* Jahrgangsdaten READ Jahrgangsdaten)
    Q_PROPERTY(bool Fahrschueler READ Fahrschueler WRITE SetFahrschueler)
    Q_PROPERTY(int TrendEmpfehlung READ TrendEmpfehlung WRITE SetTrendEmpfehlung)
    Q_PROPERTY(QString Bemerkungen READ Bemerkungen WRITE SetBemerkungen)
    Q_PROPERTY(TSchulform* NachSchulform READ NachSchulform WRITE SetNachSchulform STORED false)
    Q_PROPERTY(THerkunft* Herkunft READ Herkunft WRITE SetHerkunft STORED false)
    Q_PROPERTY(QString Wiederholer READ Wiederholer WRITE SetWiederholer)
    Q_PROPERTY(tNachbarschule* ElternWunsch READ ElternWunsch WRITE SetElternWunsch STORED false)
    Q_PROPERTY(tNachbarschule* ElternEntscheidung READ ElternEntscheidung WRITE SetElternEntscheidung STORED false)
    Q_PROPERTY(int LehrmittelBUT READ LehrmittelBUT WRITE SetLehrmittelBUT)
    Q_PROPERTY(TDateTime LehrmittelBUTDatum READ LehrmittelBUTDatum WRITE SetLehrmittelBUTDatum)
    Q_PROPERTY(TDateTime GespraechsDatum2 READ GespraechsDatum2 WRITE SetGespraechsDatum2)
    Q_PROPERTY(TDateTime GespraechsDatum READ GespraechsDatum WRITE SetGespraechsDatum)
    Q_MOC_INCLUDE("model/AbschlussArt.h")
    Q_MOC_INCLUDE("model/AttributWerteListe.h")
    Q_MOC_INCLUDE("model/BefristeteVorgaengeListe.h")
    Q_MOC_INCLUDE("model/Herkunft.h")
    Q_MOC_INCLUDE("model/Krankenkasse.h")
    Q_MOC_INCLUDE("model/LandIso.h")
    Q_MOC_INCLUDE("model/Nachbarschule.h")
    Q_MOC_INCLUDE("model/SchuelerJahrgangsdatenListe.h")
    Q_MOC_INCLUDE("model/SchuelerVerantwortlicherListe.h")
    Q_MOC_INCLUDE("model/Schulform.h")
    Q_MOC_INCLUDE("model/Sprache.h")

public:
    // All dates 0, no recommendation, no references, empty texts, the four owned lists empty (owning their items),
    // AktuellesSchuljahr -1, textbook aid unknown; the nationality Germany when the ISO countries can be had (a
    // copy of the identifier, not marked dirty); the provisional ident number; the display texts "keine Angabe".
    Q_INVOKABLE TSchueler();
    // A pupil that a reader fills from its rows: as above, but without nationality and provisional ident number,
    // which the full read sets from the row and a key-only read leaves unread (no catalogue is read for them).
    explicit TSchueler(TZumLesen);
    ~TSchueler() override;

    TDateTime Abgangsdatum() const { return FAbgangsdatum; }
    void SetAbgangsdatum(TDateTime value);
    TDateTime Aufnahmedatum() const { return FAufnahmedatum; }
    void SetAufnahmedatum(TDateTime value);
    QString Berufswunsch() const { return FBerufswunsch; }
    void SetBerufswunsch(const QString& value);
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für eine Empfehlung." above 4 (or below 0);
    // the value is not stored then.
    int Empfehlung() const { return FEmpfehlung; }
    void SetEmpfehlung(int value);
    int TrendEmpfehlung() const { return FTrendEmpfehlung; }
    void SetTrendEmpfehlung(int value);
    // A non-zero year is stored in its four-digit form; 0 stays 0.
    int ErstEinschulJahr() const { return FErstEinschulJahr; }
    void SetErstEinschulJahr(int value);
    TDateTime FoerderbedarfAb() const { return FFoerderbedarfAb; }
    void SetFoerderbedarfAb(TDateTime value);
    QString NachSchule() const { return FNachSchule; }
    void SetNachSchule(const QString& value);
    QString VonSchule() const { return FVonSchule; }
    void SetVonSchule(const QString& value);
    int Zuzugsjahr() const { return FZuzugsjahr; }
    void SetZuzugsjahr(int value);
    bool Fahrschueler() const { return FFahrschueler; }
    void SetFahrschueler(bool value);
    QString Bemerkungen() const { return FBemerkungen; }
    void SetBemerkungen(const QString& value);
    // Comma text of the grade levels repeated ("5,7"); marks dirty only when the text changes.
    QString Wiederholer() const { return fWiederholer; }
    void SetWiederholer(const QString& value);
    int LehrmittelBUT() const { return fLehrmittelBUT; }
    void SetLehrmittelBUT(int value);
    TDateTime LehrmittelBUTDatum() const { return fLehrmittelBUTDatum; }
    void SetLehrmittelBUTDatum(TDateTime value);
    TDateTime GespraechsDatum() const { return FGespraechsDatum; }
    void SetGespraechsDatum(TDateTime value);
    TDateTime GespraechsDatum2() const { return FGespraechsDatum2; }
    void SetGespraechsDatum2(TDateTime value);

    // The catalogue entries with the stored identifiers; nullptr when there is none or the lookup fails. The
    // setters store the entry's identifier (null for nullptr) and mark dirty. The two neighbouring schools are
    // looked up only for identifiers greater than 0.
    TAbschlussArt* Abschluss() const;
    void SetAbschluss(TAbschlussArt* value);
    TLandIso* Geburtsland() const;
    void SetGeburtsland(TLandIso* value);
    TSprache* Verkehrssprache() const;
    void SetVerkehrssprache(TSprache* value);
    TKrankenkasse* Krankenkasse() const;
    void SetKrankenkasse(TKrankenkasse* value);
    TSchulform* NachSchulform() const;
    void SetNachSchulform(TSchulform* value);
    THerkunft* Herkunft() const;
    void SetHerkunft(THerkunft* value);
    tNachbarschule* ElternWunsch() const;
    void SetElternWunsch(tNachbarschule* value);
    tNachbarschule* ElternEntscheidung() const;
    void SetElternEntscheidung(tNachbarschule* value);

    // The stored identifiers; the read visitors set them as they are (marking dirty, as every setter does).
    const TOID& AbschlussId() const { return FAbschlussId; }
    const TOID& GeburtslandId() const { return FGeburtslandId; }
    const TOID& VerkehrsspracheId() const { return FVerkehrsspracheId; }
    const TOID& KrankenkasseId() const { return FKrankenkasseId; }
    const TOID& NachSchulformId() const { return FNachSchulformId; }
    const TOID& HerkunftId() const { return FHerkunftId; }
    const TOID& ElternWunschID() const { return fElternwunschID; }
    const TOID& ElternEntscheidungID() const { return fElternEntscheidungID; }
    void SetAbschlussId(const TOID& value);
    void SetGeburtslandId(const TOID& value);
    void SetVerkehrsspracheId(const TOID& value);
    void SetKrankenkasseId(const TOID& value);
    void SetNachSchulformId(const TOID& value);
    void SetHerkunftId(const TOID& value);
    void SetElternWunschID(const TOID& value);
    void SetElternEntscheidungID(const TOID& value);

    TAttributWerteListe* Attribute() const;
    TSchuelerVerantwortlicherListe* Verantwortliche() const;
    TBefristeteVorgaengeListe* BefristeteVorgaenge() const;
    TSchuelerJahrgangsdatenListe* Jahrgangsdaten() const;
    // The last year record that is not marked deleted; nullptr when there is none.
    TSchuelerJahrgangsdaten* Last() const;
    // The pupil or one of its linked guardians (with the guardian's addresses, contacts and custody) holds a change
    // that the pupil's save would write. The guardians are not owned by the pupil, so the framework's walk alone
    // would miss them.
    bool Dirty() const override;
    // The texts of the pupil, its addresses and contacts and its linked guardians with theirs against their
    // columns' widths (TextLaengen.h); an error naming the field for each that is too long.
    bool TexteMitFamiliePassen(TtiObjectErrors& errors) const;

    // Display texts the editing frames fill; never stored.
    QString KlassenLehrer1Bezeichnung;
    QString KlassenLehrer2Bezeichnung;
    QString GruppenBezeichnung;
    QString SchulgliederungBezeichnung;
    QString SchulformBezeichnung;

    // The school year the pupil is viewed in: the field when it is not -1, else the four-digit start year of the
    // application's running school year (-1 when that cannot be had). Setting it does not mark dirty.
    int AktuellesSchuljahr() const;
    void SetAktuellesSchuljahr(int value) { FAktuellesSchuljahr = value; }
    TAbgaengerTemporaerWechsel AbgaengerTemporaerWechsel() const { return fAbgaengerTemporaerWechsel; }
    void SetAbgaengerTemporaerWechsel(TAbgaengerTemporaerWechsel value) { fAbgaengerTemporaerWechsel = value; }
    // The number of year records, filled only by the reader of the pupils without group; -1 otherwise.
    int JgdCount() const { return _jgdCount; }
    void SetJgdCount(int value) { _jgdCount = value; }

    // The year of school attendance in AktuellesSchuljahr.
    int Schulbesuchsjahr() const;
    // 0 for a school year of 0 or less or a first-enrolment year of 0; else the four-digit school year minus the
    // first-enrolment year plus 1, and 0 when that is negative.
    static int GetSBesuchsjahr(int AAktuellesSchuljahr, int AErsteinschuljahr);
    // Abgangsdatum is set.
    bool IstAbgegangen() const;
    bool IstAbgegangen(TDateTime vergleichsDatum) const;
    // The reason of the pupil's current absence (TBefristeteVorgaengeListe::AktuellAbgaengerGrund) while one of
    // its time-limited procedures makes it currently absent; empty otherwise.
    QString IstAktuellAbgaengerAsString() const;
    // The search over an object tree: AFound when AObject is a pupil with this pupil's identifier.
    void FindeSchueler(const TtiObject* AObject, bool& AFound) const;

    // "1000", the school number padded with "0" to five characters, "xxxxxxx": never a valid ident number.
    static QString ProvisorischeIdentNummer();
    // A new pupil (posCreate) without valid ident number takes the next one issued; raises
    // "Es konnte keine gültige Identnummer erstellt werden : '%s'" when that is not valid either.
    void GenerateIdent();
    // A new year record in the pupil's list, with support 300 and textbook loan 500 (none where such an entry is
    // missing).
    TSchuelerJahrgangsdaten* CreateNewJGD();
    // A new pupil gets its ident number (taken even when the save then fails) and, with cWithNewJGDIfNotExist and
    // no year record, its first year record; then the checked save of the pupil and all it owns; then the
    // memberships of guardians the save deleted leave the school-year tree; then every other object of this pupil
    // in the school-year tree gets a copy of it.
    void Save(bool cWithNewJGDIfNotExist);
    void Save() override { TBaseObject::Save(); }
    // The two halves of Save(bool) around the save itself, for a caller that saves the pupil in one run with other
    // objects: before it the ident number and the first year record, after its commit the memberships and copies.
    void SpeichernVorbereiten(bool cWithNewJGDIfNotExist);
    void NachDemSpeichern();

    // Marks deleted every membership in the school years that a deleted guardian's deleted reference shows, so the
    // structure in memory no longer lists it.
    void MitgliedschaftenGeloeschterVerantwortlicherEntfernen(TSchuljahrListe& schuljahre);

    // The person's checks; unless marked for deletion, a birth date is required.
    bool IsValid(TtiObjectErrors& errors) const override;

    // The letter address block of the pupil's family (its custodial guardians, else the pupil) into AStrings.
    void ErzeugeAnschrift(QStringList& AStrings, const QString& AGruppenbez);

    // Undoes the pupil's last group change, leaving or admission, which `cJGD` (the pupil's current record) must
    // be the result of: asks for confirmation unless `strlMessages` is given, removes or reopens the records in
    // the database (a group change or admission) or clears the leaving data (a leaving) and saves `cJGD`, then
    // adds the report to `strlMessages` or shows it. `AktualisierenNotwendig` stays true when the tree must be
    // refreshed from the database. Nothing is reported as taken back after a failed removal (it was rolled back
    // and shown). The first form works on the options' database login.
    void GruppenwechselZuruecknehmen(TAktiveJahrgangsdaten& cJGD, bool& AktualisierenNotwendig,
                                     QStringList* strlMessages, IUserInteraction& ui);
    void GruppenwechselZuruecknehmen(TAktiveJahrgangsdaten& cJGD, bool& AktualisierenNotwendig,
                                     QStringList* strlMessages, IUserInteraction& ui,
                                     const TSqlConnectionParams& params);

    std::unique_ptr<TSchueler> Clone() const { return CloneAs<TSchueler>(); }

protected:
    // The person's copy; the catalogue references through the setters from the source's getters (one without
    // entry arrives as null); then the four owned lists.
    void AssignClassProps(const TtiObject& source) override;

private:
    TDateTime FAbgangsdatum;
    TOID FAbschlussId;
    TtiLazyChild<TAttributWerteListe> FAttribute;
    TDateTime FAufnahmedatum;
    QString FBerufswunsch;
    int FEmpfehlung = empfKeine;
    int FErstEinschulJahr = 0;
    TDateTime FFoerderbedarfAb;
    TOID FGeburtslandId;
    QString FNachSchule;
    TtiLazyChild<TSchuelerVerantwortlicherListe> FSchuelerVerantwortlicherListe;
    TOID FVerkehrsspracheId;
    QString FVonSchule;
    int FZuzugsjahr = 0;
    TtiLazyChild<TBefristeteVorgaengeListe> FBefristeteVorgaenge;
    TOID FKrankenkasseId;
    TtiLazyChild<TSchuelerJahrgangsdatenListe> FJahrgangsdaten;
    bool FFahrschueler = false;
    int FTrendEmpfehlung = empfKeine;
    QString FBemerkungen;
    int FAktuellesSchuljahr = -1;
    TOID FNachSchulformId;
    TOID FHerkunftId;
    QString fWiederholer;
    TOID fElternwunschID;
    TOID fElternEntscheidungID;
    TAbgaengerTemporaerWechsel fAbgaengerTemporaerWechsel = atwNoToNo;
    int fLehrmittelBUT = lmBUTUnbekannt;
    TDateTime fLehrmittelBUTDatum;
    TDateTime FGespraechsDatum2;
    TDateTime FGespraechsDatum;
    int _jgdCount = -1;
};
