#pragma once
// TElternschaft: one membership of a guardian in a parent body, at group level (TGruppenelternschaft, in the
// group's list) or at branch level (TSchulelternschaft, in the branch's list): the member, the function, the
// period and the further councils the member sits in. The membership holds and frees its guardian object but is
// not its Owner, so marking the membership deleted never marks the guardian. A caller that wants to enter a
// guardian another object holds (a pupil's link) hands in a clone of it.
#include "base/DateTime.h"
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TVerantwortlicher;

class TElternschaft : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TVerantwortlicher* Verantwortlicher READ Verantwortlicher)
    Q_PROPERTY(int Funktion READ Funktion WRITE SetFunktion)
    Q_PROPERTY(TDateTime Von READ Von WRITE SetVon)
    Q_PROPERTY(TDateTime Bis READ Bis WRITE SetBis)
    Q_PROPERTY(bool Kreiselternrat READ Kreiselternrat WRITE SetKreiselternrat)
    Q_PROPERTY(bool Stadtelternrat READ Stadtelternrat WRITE SetStadtelternrat)
    Q_PROPERTY(bool Landeselternrat READ Landeselternrat WRITE SetLandeselternrat)
    Q_MOC_INCLUDE("model/Verantwortlicher.h")

public:
    // No guardian, efTeilnehmer, both dates 0, no further council.
    Q_INVOKABLE TElternschaft();
    ~TElternschaft() override;

    TVerantwortlicher* Verantwortlicher() const { return FVerantwortlicher.get(); }
    // The membership holds the guardian from now on (its Owner cleared) and frees the one held before; marks dirty.
    void SetVerantwortlicher(std::unique_ptr<TVerantwortlicher> value);
    TZuordnungsListenFunktion Funktion() const { return FFunktion; }
    // The held value changes nothing; above 4 (or below 0) ERangeError "Der Wert %d liegt außerhalb des gültigen
    // Bereichs für die Funktion in einer Elternschaft.", unchanged.
    void SetFunktion(int value);
    // 0 is the empty date.
    TDateTime Von() const { return FVon; }
    void SetVon(TDateTime value);
    // 0: open.
    TDateTime Bis() const { return FBis; }
    void SetBis(TDateTime value);
    bool Kreiselternrat() const { return FKreiselternrat; }
    void SetKreiselternrat(bool value);
    bool Stadtelternrat() const { return FStadtelternrat; }
    void SetStadtelternrat(bool value);
    bool Landeselternrat() const { return FLandeselternrat; }
    void SetLandeselternrat(bool value);

    // The moment is not before Von and, unless Bis is 0, not after Bis (a Bis of midnight is past on its day).
    bool Aktiv() const { return Aktiv(TDateTime::Now()); }
    bool Aktiv(TDateTime jetzt) const;
    // "im Kreiselternrat", "im Stadtelternrat", "im Landeselternrat" for the flags set, joined by ", ".
    QString WeitereFunktionen() const;

    std::unique_ptr<TElternschaft> Clone() const { return CloneAs<TElternschaft>(); }

protected:
    // The guardian from the source's (a new one when this has none; freed when the source has none). The held
    // group of a branch-level membership is not copied here.
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TVerantwortlicher> FVerantwortlicher;
    TZuordnungsListenFunktion FFunktion = efTeilnehmer;
    TDateTime FVon;
    TDateTime FBis;
    bool FKreiselternrat = false;
    bool FStadtelternrat = false;
    bool FLandeselternrat = false;
};
