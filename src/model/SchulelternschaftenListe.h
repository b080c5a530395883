#pragma once
// TSchulelternschaftenListe: the parents' council of a school branch, owned by the branch.
#include "model/ElternschaftenListe.h"
#include "model/Schulelternschaft.h"

class TSchulelternschaftenListe : public TElternschaftenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulelternschaftenListe();
    ~TSchulelternschaftenListe() override;

    TSchulelternschaft* Items(int index) const { return static_cast<TSchulelternschaft*>(TtiObjectList::Items(index)); }
    TSchulelternschaft* Find(const TOID& oid) const {
        return static_cast<TSchulelternschaft*>(TtiObjectList::Find(oid));
    }
    int Add(std::unique_ptr<TSchulelternschaft> item) { return TElternschaftenListe::Add(std::move(item)); }

    // A new TSchulelternschaft holding the guardian and a clone of the group the member comes from (none for
    // nullptr); the interaction is not used.
    TElternschaft* AddVerantwortlichen(std::unique_ptr<TVerantwortlicher> verantwortlicher, TGruppe* gruppe,
                                       IUserInteraction& ui) override;
    const QMetaObject* GetItemClass() const override { return &TSchulelternschaft::staticMetaObject; }

    TtiTypedIterator<TSchulelternschaft> begin() const { return {this, 0}; }
    TtiTypedIterator<TSchulelternschaft> end() const { return {this, Count()}; }
};
