#pragma once
// TKonferenzteilnahme: one membership of a person in a committee of the school: a subject conference, the overall
// conference or the school board of a branch, or the class conference of a group. The membership lies in the
// list of the branch or group the committee belongs to (its ZuordnungsEbene) and names the member, the function
// and the period. The member is a person object of the membership's own (a TLehrer, TVerantwortlicher or
// TSchueler): the membership holds and frees it, but is not its Owner, so marking the membership deleted never
// marks the person, and the person is never one of the objects other parts of the model share.
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TGruppe;
class TPerson;

class TKonferenzteilnahme : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TPerson* Person READ Person)
    Q_PROPERTY(int Funktion READ Funktion WRITE SetFunktion)
    Q_PROPERTY(TDateTime Von READ Von WRITE SetVon)
    Q_PROPERTY(TDateTime Bis READ Bis WRITE SetBis)
    Q_MOC_INCLUDE("model/Person.h")

public:
    // No person, efTeilnehmer, both dates 0.
    Q_INVOKABLE TKonferenzteilnahme();
    ~TKonferenzteilnahme() override;

    TPerson* Person() const { return FPerson.get(); }
    // The membership holds the person from now on (its Owner cleared; nullptr for none) and frees the one held
    // before; marks dirty.
    void SetPerson(std::unique_ptr<TPerson> value);
    TZuordnungsListenFunktion Funktion() const { return FFunktion; }
    // Above 4 (or below 0) ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für die Funktion in
    // einer Teilnehmerliste.", unchanged; otherwise stored and marked dirty.
    void SetFunktion(int value);
    // 0: not set.
    TDateTime Von() const { return FVon; }
    void SetVon(TDateTime value);
    // 0: open.
    TDateTime Bis() const { return FBis; }
    void SetBis(TDateTime value);

    // The branch or group whose list holds the membership; nullptr outside a list.
    TtiObject* GetZuordnungsEbene() const;
    // The moment is not before Von and, unless Bis is 0, not after Bis (time of day included).
    bool Aktiv() const { return Aktiv(TDateTime::Now()); }
    bool Aktiv(TDateTime jetzt) const;

    std::unique_ptr<TKonferenzteilnahme> Clone() const { return CloneAs<TKonferenzteilnahme>(); }

protected:
    // The own person is freed; when the source has one, this membership gets a clone of it. The group a member
    // of a branch committee came through is not copied (see the kinds).
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TPerson> FPerson;
    TZuordnungsListenFunktion FFunktion = efTeilnehmer;
    TDateTime FVon;
    TDateTime FBis;
};

// The copy of a group that a branch-committee membership holds to name the group its member came through: a
// clone with no Owner, made clean throughout, so that saving the membership writes only the group's identifier
// and never the group or what the group owns.
std::unique_ptr<TGruppe> KonferenzGruppenKopie(const TGruppe& gruppe);
// Makes every object of a copy that a save would write clean (the copy and what it owns), so that the copy stands
// for the stored object and saving the membership that holds it never writes it.
void KonferenzKopieSauber(TtiObject& kopie);
// The GruppeID setter of the branch kinds: with a group the held copy is replaced by a new copy of it and the
// membership marked dirty; nullptr changes nothing.
void SetzeKonferenzGruppe(TKonferenzteilnahme& teilnahme, std::unique_ptr<TGruppe>& gehalten, TGruppe* value);
// The readers' way in: the held copy names the row's group (a null identifier for none), clean, without marking
// the membership dirty.
void SetzeKonferenzGruppeAusZeile(std::unique_ptr<TGruppe>& gehalten, const TOID& gruppeId);
