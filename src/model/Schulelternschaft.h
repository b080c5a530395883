#pragma once
// TSchulelternschaft: a membership of a branch's parents' council; the branch is its parent. It holds a copy of
// the group the member comes from (freed with the membership, never its Owner's business: marking the membership
// deleted leaves the group alone) and that group's designation.
#include "model/Elternschaft.h"

#include <memory>

class TGruppe;
class TSchulgliederung;

class TSchulelternschaft : public TElternschaft {
    Q_OBJECT
    Q_PROPERTY(TGruppe* GruppeID READ GruppeID WRITE SetGruppeID STORED false)
    Q_MOC_INCLUDE("model/Gruppe.h")

public:
    // The held group is an empty group object with a null identifier.
    Q_INVOKABLE TSchulelternschaft();
    ~TSchulelternschaft() override;

    TGruppe* GruppeID() const { return fGruppeID.get(); }
    // A group: the held object is replaced by a clone of it (made clean throughout, so that saving the membership
    // never writes the group or its body again), its designation taken over, the membership marked dirty. nullptr
    // changes nothing.
    void SetGruppeID(TGruppe* value);
    // The read visitors' way in: the held group's identifier only, without marking dirty.
    void SetGruppeIdFromRow(const TOID& gruppeId);
    QString GruppenBezeichnung() const { return fGruppenBezeichnung; }
    void SetGruppenBezeichnung(const QString& value) { fGruppenBezeichnung = value; }
    // The parent; "Ungültige Typumwandlung" when the parent is of another class, nullptr without parent.
    TSchulgliederung* Schulgliederung() const;

    std::unique_ptr<TSchulelternschaft> Clone() const { return CloneAs<TSchulelternschaft>(); }

    // What the branch's save still has to write for a new member: his membership in the parent body of the group he
    // comes from. The save sets it before the branch is written and clears it once the group's body is stored, so a
    // failed step is written by the next save. A copy of the membership keeps it.
    bool fInGruppenelternschaft = false;

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TGruppe> fGruppeID;
    QString fGruppenBezeichnung;
};
