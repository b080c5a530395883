#pragma once
// TKursBelegungRefListe: a course's references to its enrolments, for the course's pupil list; owned by the
// course and read only as the object of a read of its own. With KeineFilterung its reader lists every enrolment
// of the course, whatever the record filter and the hiding of leavers say.
#include "model/BaseObjectList.h"
#include "model/KursBelegungRef.h"
#include "model/TypedObjectList.h"

class TKursBelegungRefListe : public TTypedObjectList<TKursBelegungRefListe, TKursBelegungRef, TBaseObjectList> {
    Q_OBJECT

public:
    // KeineFilterung false.
    Q_INVOKABLE TKursBelegungRefListe();
    ~TKursBelegungRefListe() override;

    bool KeineFilterung() const { return fKeineFilterung; }
    void SetKeineFilterung(bool value) { fKeineFilterung = value; }

private:
    bool fKeineFilterung = false;
};
