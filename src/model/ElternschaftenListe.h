#pragma once
// TElternschaftenListe: the memberships of one parent body. So far only its place in the class family.
#include "model/BaseObjectList.h"

class TElternschaftenListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TElternschaftenListe();
    ~TElternschaftenListe() override;
};
