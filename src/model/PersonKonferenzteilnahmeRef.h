#pragma once
// TPersonKonferenzteilnahmeRef: a person's view of one of its memberships in a conference or the school board,
// read for the person's side only; each carries the identifier of the membership row it shows. One list class per
// kind of committee derives from TPersonKonferenzteilnahmeRefListe. So far only what the person needs: the classes
// and the ownership of the lists; the committee memberships fill in their fields and readers.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"

class TPersonKonferenzteilnahmeRef : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonKonferenzteilnahmeRef() = default;
};

class TPersonKonferenzteilnahmeRefListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TPersonKonferenzteilnahmeRefListe() = default;
};
