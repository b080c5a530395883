#pragma once
// TSchuelerVerantwortlicherListe: a pupil's guardian links, owned by the pupil and read in the order of the
// guardians' kind.
#include "model/BaseObjectList.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/TypedObjectList.h"

class TSchuelerVerantwortlicherListe
    : public TTypedObjectList<TSchuelerVerantwortlicherListe, TSchuelerVerantwortlicher, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerVerantwortlicherListe() = default;
};
