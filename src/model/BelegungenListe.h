#pragma once
// TBelegungenListe: the enrolments of one year record, owned by it.
#include "model/BaseObjectList.h"
#include "model/Belegung.h"
#include "model/TypedObjectList.h"

class TBelegungenListe : public TTypedObjectList<TBelegungenListe, TBelegung, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TBelegungenListe();
    ~TBelegungenListe() override;

    // The pupil's caption followed by " - Belegungen" for the list of a year record with a pupil; otherwise
    // "Belegungen".
    QString Caption() const override;
};
