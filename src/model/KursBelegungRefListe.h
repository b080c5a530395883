#pragma once
// TKursBelegungRefListe: a course's references to its enrolments, for the course's pupil list, read on request.
// So far only the class and its ownership by the course; the enrolments fill in the references and their reader.
#include "model/BaseObjectList.h"

class TKursBelegungRefListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TKursBelegungRefListe() = default;
};
