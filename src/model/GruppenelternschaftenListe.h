#pragma once
// TGruppenelternschaftenListe: the parent body of a group, owned by the group.
#include "model/ElternschaftenListe.h"
#include "model/Gruppenelternschaft.h"

class TGruppenelternschaftenListe : public TElternschaftenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TGruppenelternschaftenListe();
    ~TGruppenelternschaftenListe() override;

    TGruppenelternschaft* Items(int index) const {
        return static_cast<TGruppenelternschaft*>(TtiObjectList::Items(index));
    }
    TGruppenelternschaft* Find(const TOID& oid) const {
        return static_cast<TGruppenelternschaft*>(TtiObjectList::Find(oid));
    }
    int Add(std::unique_ptr<TGruppenelternschaft> item) { return TElternschaftenListe::Add(std::move(item)); }

    // A new TGruppenelternschaft holding the guardian. Without group the warning "Fehler: Gruppe wurde nicht
    // festgelegt." is shown and the membership is added all the same (its group is its list's owner).
    TElternschaft* AddVerantwortlichen(std::unique_ptr<TVerantwortlicher> verantwortlicher, TGruppe* gruppe,
                                       IUserInteraction& ui) override;
    const QMetaObject* GetItemClass() const override { return &TGruppenelternschaft::staticMetaObject; }

    TtiTypedIterator<TGruppenelternschaft> begin() const { return {this, 0}; }
    TtiTypedIterator<TGruppenelternschaft> end() const { return {this, Count()}; }
};
