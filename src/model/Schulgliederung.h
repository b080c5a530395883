#pragma once
// TSchulgliederung: one school form taught in one school year, an item of the year's branch list. It owns
// everything below it: the groups, the courses, the memberships of the subject conferences, the overall
// conference and the school board, the school parent council, and a list of its pupils' year records for editing
// the pupil functions at branch level. It has no name of its own: its caption is made of year and school form.
//
// The lists are read only when asked for: the branch-list read gives each branch its identifier, version and
// school form (and, when full, its courses); groups, parent council and committees are read by those who show
// them, the pupil-function list by ReadJGDListeForFunktionen.
#include "base/StringList.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TElternschaftenListe;
class IUserInteraction;
class TFachkonferenzteilnahmenListe;
class TGruppe;
class TGesamtkonferenzTeilnahmenListe;
class TGruppenListe;
class TJGDSListeForFunktionen;
class TKurs;
class TKurseListe;
class TSchulelternschaftenListe;
class TSchulform;
class TSchulformVorgaben;
class TSchuljahr;
class TSchulvorstandTeilnahmenListe;
Q_MOC_INCLUDE("model/FachkonferenzteilnahmenListe.h")
Q_MOC_INCLUDE("model/GesamtkonferenzTeilnahmenListe.h")
Q_MOC_INCLUDE("model/GruppenListe.h")
Q_MOC_INCLUDE("model/KurseListe.h")
Q_MOC_INCLUDE("model/SchulelternschaftenListe.h")
Q_MOC_INCLUDE("model/Schulform.h")
Q_MOC_INCLUDE("model/SchulvorstandTeilnahmenListe.h")

// What a copy into another school year takes along. skoElternschaften is part of the set, but neither copy
// copies parent bodies.
enum TSchulgliederungKopieOption : int {
    skoKurse,
    skoElternschaften,
    skoFachkonferenz,
    skoGesamtkonferenz,
    skoSchulvorstand
};

class TSchulgliederungKopieOptionen {
public:
    constexpr TSchulgliederungKopieOptionen() = default;
    constexpr TSchulgliederungKopieOptionen(std::initializer_list<TSchulgliederungKopieOption> optionen) {
        for (TSchulgliederungKopieOption option : optionen)
            FBits |= quint8(1u << option);
    }
    constexpr bool Enthaelt(TSchulgliederungKopieOption option) const { return FBits & (1u << option); }
    // These options and `option`.
    constexpr TSchulgliederungKopieOptionen Mit(TSchulgliederungKopieOption option) const {
        TSchulgliederungKopieOptionen mit = *this;
        mit.FBits |= quint8(1u << option);
        return mit;
    }
    // One byte, bit n for member n.
    constexpr quint8 AsByte() const { return FBits; }

private:
    quint8 FBits = 0;
};

class TSchulgliederung : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TSchulelternschaftenListe* Elternschaften READ Elternschaften)
    Q_PROPERTY(TFachkonferenzteilnahmenListe* Fachkonferenzteilnahmen READ GetFachkonferenzteilnahmen)
    Q_PROPERTY(TGesamtkonferenzTeilnahmenListe* Gesamtkonferenzteilnahmen READ GetGesamtkonferenzteilnahmen)
    Q_PROPERTY(TSchulvorstandTeilnahmenListe* Schulvorstandteilnahmen READ GetSchulvorstandteilnahmen)
    Q_PROPERTY(TGruppenListe* Gruppen READ Gruppen)
    Q_PROPERTY(TKurseListe* Kurse READ Kurse)
    Q_PROPERTY(QString Bezeichnung READ GetBezeichnung)
    Q_PROPERTY(TSchulform* Schulform READ GetSchulform WRITE SetSchulform STORED false)

public:
    // All seven lists, owned by the branch; no school form.
    Q_INVOKABLE TSchulgliederung();
    ~TSchulgliederung() override;

    TJGDSListeForFunktionen* GetJGDSListeForFunktionen() const { return FJGDSListeForFunktionen.get(); }
    TSchulelternschaftenListe* Elternschaften() const { return FElternschaften.get(); }
    TFachkonferenzteilnahmenListe* GetFachkonferenzteilnahmen() const { return FFachkonferenzteilnahmen.get(); }
    TGesamtkonferenzTeilnahmenListe* GetGesamtkonferenzteilnahmen() const { return FGesamtkonferenzteilnahmen.get(); }
    TSchulvorstandTeilnahmenListe* GetSchulvorstandteilnahmen() const { return FSchulvorstandteilnahmen.get(); }
    TGruppenListe* Gruppen() const { return FGruppen.get(); }
    TKurseListe* Kurse() const { return FKurse.get(); }

    const TOID& SchulformId() const { return FSchulformId; }
    // The readers' way in: stores the identifier without marking the branch dirty.
    void SetSchulformId(const TOID& value) { FSchulformId = value; }
    // The form from the application data's school-form list (read on first use); nullptr for none or one that is
    // not there.
    TSchulform* GetSchulform() const;
    // Stores the form's identifier (null for nullptr) and marks the branch dirty.
    void SetSchulform(TSchulform* value);
    // The parent, the school year whose branch list holds the branch; nullptr without one.
    TSchuljahr* GetSchuljahr() const;
    // The name of the school year; empty without one.
    QString GetBezeichnung() const;

    // "year - school form" when both are there, else the one that is (or nothing).
    QString Caption() const override;
    // The school form's short name; empty without school form.
    QString GetShortCaption() const override;

    // Upper secondary: school-form key 23, 24, 28, 29, 30, 43 or 90. A branch whose school form does not resolve
    // is not.
    bool IstSEK2() const;
    // Whether the branch uses the new course-level scheme (G, E, Z courses): its school form has course levels and
    // its school year starts after 2010 (four-digit start year).
    bool NeueKursNiveaus() const;
    // The captions of a course-level scheme, each with its TKursNiveau as object; the count (4 new, 3 old).
    static int GetNiveauBezeichner(bool cbNeu, TStringList& liste);
    // The scheme of a school-form key and a school year, the year taken as given (not made four-digit).
    static int GetNiveauBezeichner(int schulformKennzahl, int schuljahr, TStringList& liste);
    // The scheme this branch uses.
    int GetNiveauBezeichner(TStringList& liste) const;
    // Converts the level of every course of the list whose own branch is this one; open courses of other
    // branches are left alone.
    void ConvertKursNiveaus(bool cNeu);

    // The number of groups of that grade level; the group list is read first when it is unread.
    int GetGruppenCountOfJahrgangsstufe(int jahrgangsstufe);
    // The lowest grade level among the groups as they stand; 0 without groups.
    int GruppenJahrgangsstufeMin() const;
    // Reads the groups when unread; a kvaSEK1 group of an upper-secondary branch becomes kvaSEK2, a kvaSEK2 or
    // kvaSEK2Klassenverband group of another branch kvaSEK1. Returns how many groups are dirty afterwards, also
    // those that were dirty before.
    int KlassenverbandartReset();
    // Reads the groups when unread; every group of the lowest grade level becomes kvaSEK2Klassenverband. Returns
    // how many were changed.
    int Sek2KlassenverbandKleinsteJGStufeFestlegen();

    // The first course of the list as it stands, not marked deleted, that IstGleich the given one; nullptr for
    // nullptr or none.
    TKurs* GetKursVorhanden(const TKurs* kurs) const;
    bool KursVorhanden(const TKurs* kurs) const { return GetKursVorhanden(kurs) != nullptr; }
    // Find method: found when the object is a branch with this branch's identifier.
    void SchulgliederungFindenFkt(const TtiObject* object, bool& found) const;

    // Reads the pupil-function list when it is unread or read by key only.
    void ReadJGDListeForFunktionen();
    // Validates the branch; when it is invalid nothing is saved, the result is false and meldungen (when given)
    // gets the messages, one per line. Otherwise each changed entry of the pupil-function list is written: into
    // the group's own year record when one with that identifier hangs below the groups (read first when needed,
    // then saved; the entry becomes clean), else the entry is saved itself.
    bool SchulgliederungsfunktionenSpeichern(QString* meldungen = nullptr);
    // Framework checks, then the courses' checks, then, from school year 2011/12 on and only for a pupil-function
    // list that was read, the limits on pupil functions ("Schülerfunktion"). True when errors is empty.
    bool IsValid(TtiObjectErrors& errors) const override;

    // Whether deputies sit in the school pupils' or parents' council: the flag of the first preset of the school
    // (TSchule::SchulformVorgaben) for the branch's school form; false without one.
    bool StellvertreterInSchuelerRat() const;
    bool StellvertreterInSchulElternRat() const;
    // Only when deputies sit in the school parents' council: every member of a group's parent body (the groups,
    // their parent bodies and the branch's council read when unread) whose function is one of `funktionen` and
    // who does not sit in the branch's council yet joins it as a new membership with a copy of the guardian.
    void GruppenElternschaftenAutoInElternratSetzen(std::initializer_list<TZuordnungsListenFunktion> funktionen,
                                                    IUserInteraction& ui);
    void GruppenElternschaftenAutoInElternratSetzen(std::initializer_list<TZuordnungsListenFunktion> funktionen,
                                                    TGruppe& gruppe, IUserInteraction& ui);

    // A new branch (new identifier, posCreate) of the same school form in the target year, with what the options
    // ask for (courses: every course but the open courses of other branches, as new courses with the level of
    // the new branch's scheme; subject conferences, overall conference, school board: the teachers' memberships
    // as new memberships). The target year is its owner, but it is neither added to the year's list nor saved.
    // This branch's lists are read first when unread. A failure frees the new branch.
    std::unique_ptr<TSchulgliederung> KopieErzeugen(TSchuljahr& zielSchuljahr, TSchulgliederungKopieOptionen optionen);
    // Adds to an existing branch of the target year what it lacks of what the options ask for: courses for which
    // it holds no equal course (IstGleich) that is not marked deleted; teachers' memberships for which it holds
    // no equal membership (PublishedValuesEqual) that is not marked deleted and whose teacher does not sit in
    // that committee yet. Nothing is saved; what was added before a failure stays. Raises for the branch itself
    // as the target.
    void AnhaengenAn(TSchulgliederung& vorhandeneGliederung, TSchulgliederungKopieOptionen optionen);
    // AnhaengenAn and the existing branch's save as one step: when either fails, what the append added leaves
    // the existing branch's lists again (so no later save of that branch writes it), and the failure goes on.
    void AnhaengenUndSpeichern(TSchulgliederung& vorhandeneGliederung, TSchulgliederungKopieOptionen optionen);

    std::unique_ptr<TSchulgliederung> Clone() const { return CloneAs<TSchulgliederung>(); }

protected:
    // The school form, the parent council, the committees, the courses and the pupil-function list; the groups
    // only when the copy is not flat.
    void AssignClassProps(const TtiObject& source) override;

private:
    const TSchulformVorgaben* Vorgaben() const;
    void KurseKopieren(TSchulgliederung& ziel, bool nurFehlende);
    void TeilnahmenKopieren(TSchulgliederung& ziel, TSchulgliederungKopieOptionen optionen, bool nurFehlende);

    std::unique_ptr<TJGDSListeForFunktionen> FJGDSListeForFunktionen;
    std::unique_ptr<TSchulelternschaftenListe> FElternschaften;
    std::unique_ptr<TFachkonferenzteilnahmenListe> FFachkonferenzteilnahmen;
    std::unique_ptr<TGesamtkonferenzTeilnahmenListe> FGesamtkonferenzteilnahmen;
    std::unique_ptr<TSchulvorstandTeilnahmenListe> FSchulvorstandteilnahmen;
    std::unique_ptr<TGruppenListe> FGruppen;
    std::unique_ptr<TKurseListe> FKurse;
    TOID FSchulformId;
};
