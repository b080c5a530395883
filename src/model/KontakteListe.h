#pragma once
// TKontakteListe: the contacts of a person, owned by the person.
#include "model/BaseObjectList.h"
#include "model/Kontakt.h"
#include "model/TypedObjectList.h"

class TKontakteListe : public TTypedObjectList<TKontakteListe, TKontakt, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TKontakteListe();
    ~TKontakteListe() override;

    // When the contact is a main contact, every other main contact of its kind in the list loses the flag
    // (through the setter, so it becomes dirty). The number of contacts changed; 0 when it is no main contact.
    int SetzeEinzigenHauptkontakt(const TKontakt* cKontakt);
};
