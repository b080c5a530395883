#pragma once
// TSchulelternschaftenListe: the school parent council of a school branch.
#include "model/ElternschaftenListe.h"

class TSchulelternschaftenListe : public TElternschaftenListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchulelternschaftenListe();
    ~TSchulelternschaftenListe() override;
};
