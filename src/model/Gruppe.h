#pragma once
// TGruppe: a class or teaching group of one school branch in one school year: name, grade level, up to two class
// teachers, room, site and six flags. It owns the pupils' year records of the group, its subject rules, its
// parent bodies and its class-conference memberships (all read on request), and the list of its year records for
// editing the class speakers (not published, read on request only).
#include "model/BaseObject.h"
#include "model/ModelTypes.h"
#include "model/VersetzungsOptionen.h"

#include <memory>

class TAktiveJahrgangsdatenListe;
class TFachVorgabenListe;
class TGruppenelternschaftenListe;
class TJahrgangsdatenListe;
class TJGDSListeForKlassensprecher;
class TKlassenkonferenzTeilnahmenListe;
class TKurseListe;
class TLehrer;
class TSchulgliederung;
class TStandort;
Q_MOC_INCLUDE("model/AktiveJahrgangsdatenListe.h")
Q_MOC_INCLUDE("model/FachVorgabenListe.h")
Q_MOC_INCLUDE("model/GruppenelternschaftenListe.h")
Q_MOC_INCLUDE("model/KlassenkonferenzTeilnahmenListe.h")
Q_MOC_INCLUDE("model/Lehrer.h")
Q_MOC_INCLUDE("model/Standort.h")

class TGruppe : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(TGruppenelternschaftenListe* Elternschaften READ Elternschaften)
    Q_PROPERTY(TKlassenkonferenzTeilnahmenListe* Klassenkonferenzteilnahmen READ Klassenkonferenzteilnahmen)
    Q_PROPERTY(TFachVorgabenListe* FachVorgaben READ FachVorgaben)
    Q_PROPERTY(TAktiveJahrgangsdatenListe* Jahrgangsdaten READ Jahrgangsdaten)
    Q_PROPERTY(TLehrer* Lehrer1 READ GetLehrer1 WRITE SetLehrer1 STORED false)
    Q_PROPERTY(TLehrer* Lehrer2 READ GetLehrer2 WRITE SetLehrer2 STORED false)
    Q_PROPERTY(bool Ganztagsunterricht READ Ganztagsunterricht WRITE SetGanztagsunterricht)
    Q_PROPERTY(int Jahrgangsstufe READ Jahrgangsstufe WRITE SetJahrgangsstufe)
    Q_PROPERTY(bool Integrationsklasse READ Integrationsklasse WRITE SetIntegrationsklasse)
    Q_PROPERTY(bool Sprachlernklasse READ Sprachlernklasse WRITE SetSprachlernklasse)
    Q_PROPERTY(bool Eingangsstufe READ Eingangsstufe WRITE SetEingangsstufe)
    Q_PROPERTY(TKlassenverbandArt Klassenverbandart READ Klassenverbandart WRITE SetKlassenverbandart)
    Q_PROPERTY(QString Raum READ Raum WRITE SetRaum)
    Q_PROPERTY(bool Kombiklasse READ Kombiklasse WRITE SetKombiklasse)
    Q_PROPERTY(TStandort* Standort READ GetStandort WRITE SetStandort STORED false)

public:
    // Grade level 1, kvaSEK1, no teachers and no site, the lists empty and owned by the group.
    Q_INVOKABLE TGruppe();
    ~TGruppe() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    TGruppenelternschaftenListe* Elternschaften() const { return FElternschaften.get(); }
    TKlassenkonferenzTeilnahmenListe* Klassenkonferenzteilnahmen() const { return FKlassenkonferenzteilnahmen.get(); }
    TFachVorgabenListe* FachVorgaben() const { return FFachVorgaben.get(); }
    TAktiveJahrgangsdatenListe* Jahrgangsdaten() const { return FJahrgangsdaten.get(); }
    TJGDSListeForKlassensprecher* JGDSListeForKlassensprecher() const { return fJGDSListeForKlassensprecher.get(); }

    const TOID& Lehrer1Id() const { return FLehrer1Id; }
    const TOID& Lehrer2Id() const { return FLehrer2Id; }
    const TOID& StandortID() const { return FStandortID; }
    // The readers' way in: store the identifiers without marking the group dirty.
    void SetLehrer1Id(const TOID& value) { FLehrer1Id = value; }
    void SetLehrer2Id(const TOID& value) { FLehrer2Id = value; }
    void SetStandortID(const TOID& value) { FStandortID = value; }
    // The class teachers from the application's teacher list, read first when it is still unread; nullptr for
    // none or one that is not there.
    TLehrer* GetLehrer1() const;
    TLehrer* GetLehrer2() const;
    void SetLehrer1(TLehrer* value);
    void SetLehrer2(TLehrer* value);
    // The site from the application's site list; nullptr for none, one that is not there, or a failed look-up.
    TStandort* GetStandort() const;
    void SetStandort(TStandort* value);

    bool Ganztagsunterricht() const { return FGanztagsunterricht; }
    void SetGanztagsunterricht(bool value);
    int Jahrgangsstufe() const { return FJahrgangsstufe; }
    void SetJahrgangsstufe(int value);
    bool Integrationsklasse() const { return FIntegrationsklasse; }
    void SetIntegrationsklasse(bool value);
    bool Sprachlernklasse() const { return FSprachlernklasse; }
    void SetSprachlernklasse(bool value);
    bool Eingangsstufe() const { return FEingangsstufe; }
    void SetEingangsstufe(bool value);
    TKlassenverbandArt Klassenverbandart() const { return FKlassenverbandart; }
    // Also tells the class-speaker list.
    void SetKlassenverbandart(TKlassenverbandArt value);
    QString Raum() const { return fRaum; }
    void SetRaum(const QString& value);
    bool Kombiklasse() const { return fKombiklasse; }
    void SetKombiklasse(bool value);

    // The parent: the branch whose group list holds the group; nullptr without one.
    TSchulgliederung* GetSchulgliederung() const;
    // The branch's course list; nullptr without branch.
    TKurseListe* GetKurse() const;

    QString Caption() const override { return FBezeichnung; }

    // A new group (posCreate) of a branch whose state is posUpdate or posClean gets kvaSEK2 in an
    // upper-secondary branch, else kvaSEK1; any other group stays as it is.
    void InitialisiereKlassenverbandart();
    // The year-record list as loaded is not empty and every record is marked deleted or not of status jgdsNormal.
    bool SindAlleAbgegangen() const;

    // The pupils of the group, all, male and female; the year records are read by key first when still unread.
    // With leavers hidden a record counts only when it is current (jgdsNormal) and its pupil is not away under a
    // time-limited procedure today (the pupil's procedures are read for that).
    int AnzahlSchueler() const;
    int AnzahlSchuelerMaennlich() const;
    int AnzahlSchuelerWeiblich() const;

    // Framework checks; unless marked for deletion a name and a grade level of 0 to 13; the subject rules; a name
    // no other group of the branch has exactly (deleted ones included); the pupil functions. True when errors is
    // empty. A group without branch is checked without the two branch-wide checks.
    bool IsValid(TtiObjectErrors& errors) const override;
    // From school year 2011/12 at most one class speaker in a group organised as a class; from 2017/18 at most
    // one representative per 20 pupils of the grade level in an upper-secondary grade level. True when errors is
    // empty.
    bool IsGruppenfunktionenValid(TtiObjectErrors& errors) const;
    // The same check; each message appended to meldungen on a line of its own.
    bool IsGruppenfunktionenValid(QString& meldungen) const;
    // Checks the pupil functions, then saves the class-speaker list whatever the result; returns the result.
    bool GruppenfunktionenSpeichern();

    // Enforces the subject rules on the year records: enrolments of a subject without course are marked deleted
    // and the rules then add what is missing. An enrolment made again for a subject and half-year takes the mark
    // that the deleted enrolment of that subject had there, so marks survive. Nothing is saved.
    void FachvorgabenDurchsetzen();
    // Adds a new copy of every rule of the source (not marked deleted) that no rule of this group covers.
    void FachvorgabenUebernehmen(TGruppe& quelle);

    // Moves the year records into the target group: for each one a new record is built and added to the target
    // with its subject rules enforced. Nothing is saved; a failure frees the record being built and passes on,
    // earlier records stay added.
    void Versetzung(TJahrgangsdatenListe& jahrgangsdaten, TGruppe& ziel, TJahrgangsdatenStatus lStatus,
                    TVersetzungsOptionen AOptionen, int cJahrgangsstufeBeiKombi);
    // The same into a new group of the target branch (owner set, neither added to the branch nor saved).
    std::unique_ptr<TGruppe> Versetzung(TJahrgangsdatenListe& jahrgangsdaten, TSchulgliederung& ziel,
                                        const QString& ABezeichnung, TJahrgangsdatenStatus lStatus, int AJahrgangsstufe,
                                        bool AGanztagsunterricht, bool AEingangsstufe, bool AIntegrationsklasse,
                                        bool ASprachlernklasse, bool AKombiKlasse, TVersetzungsOptionen AOptionen,
                                        int cJahrgangsstufeBeiKombi);

    std::unique_ptr<TGruppe> Clone() const { return CloneAs<TGruppe>(); }

protected:
    // The identifiers, the parent bodies, the class-conference memberships and the subject rules; the year
    // records only when the copy is not flat.
    void AssignClassProps(const TtiObject& source) override;

private:
    // The count behind the three pupil counts; gUnbestimmt counts every pupil whatever the sex.
    int ZaehleSchueler(TGeschlecht geschlecht) const;

    QString FBezeichnung;
    std::unique_ptr<TGruppenelternschaftenListe> FElternschaften;
    std::unique_ptr<TKlassenkonferenzTeilnahmenListe> FKlassenkonferenzteilnahmen;
    std::unique_ptr<TFachVorgabenListe> FFachVorgaben;
    std::unique_ptr<TAktiveJahrgangsdatenListe> FJahrgangsdaten;
    TOID FLehrer1Id;
    TOID FLehrer2Id;
    bool FGanztagsunterricht = false;
    int FJahrgangsstufe = 1;
    bool FIntegrationsklasse = false;
    bool FSprachlernklasse = false;
    bool FEingangsstufe = false;
    TKlassenverbandArt FKlassenverbandart = kvaSEK1;
    QString fRaum;
    bool fKombiklasse = false;
    TOID FStandortID;
    std::unique_ptr<TJGDSListeForKlassensprecher> fJGDSListeForKlassensprecher;
};
