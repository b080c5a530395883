#pragma once
// TLehrmittelausleihenListe: the kinds of textbook loan, deleted ones included (posDeleted).
#include "model/BaseObjectList.h"
#include "model/Lehrmittelausleihe.h"
#include "model/TypedObjectList.h"

class TLehrmittelausleihenListe
    : public TTypedObjectList<TLehrmittelausleihenListe, TLehrmittelausleihe, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TLehrmittelausleihenListe();
    ~TLehrmittelausleihenListe() override;
};
