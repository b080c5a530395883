#pragma once
// TAktiveBelegung: the enrolment of an active year record; it may point to a course of the record's branch.
#include "model/Belegung.h"

class TKurs;

class TAktiveBelegung : public TBelegung {
    Q_OBJECT

public:
    Q_INVOKABLE TAktiveBelegung();
    ~TAktiveBelegung() override;

    const TOID& KursId() const { return FKursId; }
    void SetKursId(const TOID& value);
    // The course from the course list of the branch of the record's group; nullptr for none or one not there.
    TKurs* GetKurs() const;
    // The course's caption; empty without course.
    QString GetKursBezeichnung() const override;

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FKursId;
};
