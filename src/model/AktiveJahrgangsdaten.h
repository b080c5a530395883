#pragma once
// TAktiveJahrgangsdaten: a year record as seen from its group, an item of the group's year-record list. Group,
// branch, grade level, school form and designations follow from the group that holds it; the pupil is a copy of
// the record's own.
//
// The pupil copy: the record creates one empty pupil and frees it with itself. SetSchueler lends another pupil to
// the record without handing it over: the record never frees a lent pupil, and the lender sets the reference back
// (SetSchueler(nullptr) or the record's own copy through EigenerSchueler) before it frees its pupil. Schueler is a
// reference property: no walk enters the pupil from the record (no dirty marking, loading on demand, marking
// deleted, reading or saving through it), so deleting or saving a year record never touches the pupil's own rows;
// what is changed on the pupil is saved through the pupil.
#include "model/Jahrgangsdaten.h"
#include "model/VersetzungsOptionen.h"

#include <memory>

class TBelegungenListe;
class TFachVorgabe;
class TGruppe;
class TSchueler;
Q_MOC_INCLUDE("model/Schueler.h")

class TAktiveJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT
    Q_PROPERTY(TSchueler* Schueler READ GetSchueler WRITE SetSchueler STORED false)

public:
    // JGDStufe 0, kvaUnbekannt, a new empty pupil copy.
    Q_INVOKABLE TAktiveJahrgangsdaten();
    // The same made for a reader to fill, its pupil copy too (TJahrgangsdaten(TZumLesen), TSchueler(TZumLesen)).
    explicit TAktiveJahrgangsdaten(TZumLesen);
    ~TAktiveJahrgangsdaten() override;

    int JGDStufe() const { return fJGDStufe; }
    void SetJGDStufe(int value) { fJGDStufe = value; }
    TKlassenverbandArt Klassenverbandart() const { return fKlassenverbandart; }
    void SetKlassenverbandart(TKlassenverbandArt value) { fKlassenverbandart = value; }
    // The pupil's level inside a combined class or entry stage; marks dirty.
    int JahrgangsstufeKombi() const { return FJahrgangsstufe; }
    void SetJahrgangsstufeKombi(int value);
    // The readers' way in: the level without a dirty mark.
    void SetJahrgangsstufeKombiGelesen(int value) { FJahrgangsstufe = value; }

    // The pupil the record shows: its own copy unless another one is lent.
    TSchueler* GetSchueler() const override { return FSchueler; }
    // Lends a pupil (see the top of this header); marks dirty.
    void SetSchueler(TSchueler* value) override;
    // The record's own pupil copy, whatever is lent.
    TSchueler* EigenerSchueler() const { return FEigenerSchueler.get(); }
    // The group whose list holds the record (or that owns it outside a list); nullptr without one.
    TGruppe* GetGruppe() const override;
    // Exception "Diesen Jahrgangsdaten kann keine Gruppe zugewiesen werden."
    void SetGruppe(TGruppe* value) override;
    // The group's branch; nullptr without group.
    TSchulgliederung* GetSchulgliederung() const override;
    // The group's level; without group Exception "Die Gruppe der Jahrgangsdaten ist nil."
    int GetJahrgangsstufe() const override;
    // The branch's school form; without branch Exception "Das Schulgliederung der Jahrgangsdaten ist nil."
    TSchulform* GetSchulform() const override;
    // The textbook-loan fee: the loan kind's percentage of the school's rate for the branch's school form and the
    // record's level (the combined-class level in a combined class or entry stage), rounded to four decimals. 0
    // without a lending kind, group, branch or preset.
    Currency GetLehrmittelausleiheZuZahlen() const override;
    // The school's name.
    QString GetSchulname() const override;
    // The group's name; without group Exception "Die Gruppe der Jahrgangsdaten ist nil."
    QString GetGruppenbezeichnung() const override;
    // The designation of the branch's school year; empty without branch or school year.
    QString GetSchulgliederungbezeichnung() const override;

    // The reason of the pupil's time-limited procedures while one makes the pupil currently absent; else empty.
    QString IstAktuellAbgaengerAsString() const;
    // The caption of the record's class-speaker function for the record's kind of class.
    QString FunktionAsCaption() const;
    QString FunktionAsShortCaption() const;

    // Adds an enrolment of the rule's subject (with its foreign-language position) for the half-years of the
    // rule that no enrolment of that subject covers yet. Nothing for a rule without subject or marked deleted.
    void FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe);
    // Takes new copies of the source's enrolments (not marked deleted) into this record as the options say: with
    // voBelegungenKursUebernehmen those whose course moves with a group change, the course looked up (or copied)
    // in this record's branch; with voBelegungenOhneKursUebernehmen those without course. Enrolments with a
    // stored course name always come along.
    void BelegungenUebernehmen(TBelegungenListe& ABelegungenListe, TVersetzungsOptionen AOptionen);
    // The class speaker; the branch speaker; the county and town councils. Landesschuelerrat comes with none.
    void SchuelerfunktionenGruppeUebernehmen(const TJahrgangsdaten& AJGDatenSource);
    void SchuelerfunktionenSchulgliederungUebernehmen(const TJahrgangsdaten& AJGDatenSource);
    void SchuelerfunktionenAusserhalbUebernehmen(const TJahrgangsdaten& AJGDatenSource);

    // The new record for the pupil of source in the target group (posCreate, status jgdsNormal, owner the target
    // group): a copy of the pupil (clean: the record never writes the pupil), the loan, support and profile data,
    // and what the options ask for (special needs, pupil functions, committee and parent-body memberships, the
    // level in a combined class, enrolments and the source group's subject rules). Nothing is written: the caller
    // saves the changed objects together (TJahrgangsdatenGremien::SpeichernNachVersetzung), the courses the
    // enrolments brought into the target branch with the branch.
    // The caller owns it and adds it to the target group's list. A failure frees it and passes on; what was
    // already added to courses or rules stays in memory.
    static std::unique_ptr<TAktiveJahrgangsdaten> JahrgangsdatenVersetzen(TJahrgangsdaten& source, TGruppe& zielGruppe,
                                                                          TJahrgangsdatenStatus status,
                                                                          TVersetzungsOptionen optionen);

    std::unique_ptr<TAktiveJahrgangsdaten> Clone() const { return CloneAs<TAktiveJahrgangsdaten>(); }

    // The pupil-function frames' mark of a pupil added by hand (shown though it holds no function yet); never
    // stored, not copied, marks nothing dirty.
    bool Sichtbar = false;

protected:
    // The base's copy, the readers' level and kind of class, and (unless flat) the pupil from the source's.
    void AssignClassProps(const TtiObject& source) override;

private:
    // The group, or the exception of the getters that need one.
    TGruppe& GruppeOderFehler() const;

    int fJGDStufe = 0;
    TKlassenverbandArt fKlassenverbandart = kvaUnbekannt;
    std::unique_ptr<TSchueler> FEigenerSchueler;
    TSchueler* FSchueler = nullptr;
};
