#pragma once
// TKursBelegungCount: the number of enrolments of one course, read on request; owned by the course.
#include "model/BaseObject.h"

class TKursBelegungCount : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int BelegungCount READ BelegungCount WRITE SetBelegungCount)

public:
    Q_INVOKABLE TKursBelegungCount() = default;

    int BelegungCount() const { return fBelegungCount; }
    void SetBelegungCount(int value) { fBelegungCount = value; }

private:
    int fBelegungCount = 0;
};
