#pragma once
// TGruppenelternschaft: a membership of a group's parent body; the group is its parent.
#include "model/Elternschaft.h"

#include <memory>

class TGruppe;

class TGruppenelternschaft : public TElternschaft {
    Q_OBJECT

public:
    Q_INVOKABLE TGruppenelternschaft();
    ~TGruppenelternschaft() override;

    // The parent; "Ungültige Typumwandlung" when the parent is of another class, nullptr without parent.
    TGruppe* Gruppe() const;
    // The group of a group-level membership is always its parent: writing only marks the membership dirty.
    void SetGruppe(TGruppe* value);

    std::unique_ptr<TGruppenelternschaft> Clone() const { return CloneAs<TGruppenelternschaft>(); }
};
