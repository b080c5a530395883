#pragma once
// TKurseListe: the courses of a branch; while read it also holds the open courses of the other branches of the
// same school year, which have no owner there.
#include "model/BaseObjectList.h"
#include "model/Kurs.h"
#include "model/TypedObjectList.h"

class TAktiveBelegung;

class TKurseListe : public TTypedObjectList<TKurseListe, TKurs, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TKurseListe();
    ~TKurseListe() override;

    // The first course, in list order, with exactly the name of the enrolment's course (case-sensitive), the
    // enrolment's subject (or both without) and a period that contains the enrolment's; nullptr when the
    // enrolment has no course or none fits.
    TKurs* FindeKursFuerBelegung(const TAktiveBelegung* belegung) const;
    // Copies every course present now that runs only in that half-year (see the one-course form).
    void HalbjahresKurseKopieren(int halbjahr);
    // A new course (new identifier, posCreate, no enrolments) added to this list: a course of the first half-year
    // is copied into the second; a second-half course gives another second-half course, a whole-year course a
    // first-half one (the clamping setters decide). nullptr for a course without own branch.
    TKurs* HalbjahresKurseKopieren(const TKurs& kurs);
};
