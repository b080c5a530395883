#pragma once
// TLehrmittelausleihenListe: the kinds of textbook loan, deleted ones included (posDeleted). Two keys are fixed:
// 500 (no loan) and 504 (the standard kind for pupils with education-and-participation benefits).
#include "model/BaseObjectList.h"
#include "model/Lehrmittelausleihe.h"
#include "model/TypedObjectList.h"

class TLehrmittelausleihenListe
    : public TTypedObjectList<TLehrmittelausleihenListe, TLehrmittelausleihe, TBaseObjectList> {
    Q_OBJECT

public:
    static constexpr qint64 cKeine = 500;
    static constexpr qint64 cStandardBeiBUT = 504;

    Q_INVOKABLE TLehrmittelausleihenListe();
    ~TLehrmittelausleihenListe() override;

    using TTypedObjectList::Find;
    // The first kind whose identifier is the key; nullptr when none.
    TLehrmittelausleihe* Find(qint64 key) const { return Find(TOID(key)); }
    TLehrmittelausleihe* GetKeine() const { return Find(cKeine); }
    TLehrmittelausleihe* GetStandardBeiBUT() const { return Find(cStandardBeiBUT); }
};
