#pragma once
// TAdressenListe: the addresses of a person, owned by the person.
#include "model/Adresse.h"
#include "model/BaseObjectList.h"
#include "model/TypedObjectList.h"

class TAdressenListe : public TTypedObjectList<TAdressenListe, TAdresse, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TAdressenListe();
    ~TAdressenListe() override;
};
