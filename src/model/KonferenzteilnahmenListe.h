#pragma once
// TKonferenzteilnahmenListe: the memberships of one committee, owned by the branch or the group the committee
// belongs to. So far only its place in the class family.
#include "model/BaseObjectList.h"

class TKonferenzteilnahmenListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TKonferenzteilnahmenListe();
    ~TKonferenzteilnahmenListe() override;
};
