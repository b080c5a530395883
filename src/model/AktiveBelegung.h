#pragma once
// TAktiveBelegung: the enrolment of an active year record. It may refer to a course of the record's branch (or an
// open course of the year); half-years, subject, kind and level then follow the course when it is set.
#include "model/Belegung.h"

#include <QtCore/QPointer>

class TKurs;
Q_MOC_INCLUDE("model/Kurs.h")

class TAktiveBelegung : public TBelegung {
    Q_OBJECT
    Q_PROPERTY(TKurs* Kurs READ Kurs WRITE SetKurs STORED false)

public:
    // No course.
    Q_INVOKABLE TAktiveBelegung();
    ~TAktiveBelegung() override;

    // Not owned: a course of the branch's course list; nullptr when none is set or the course is gone.
    TKurs* Kurs() const;
    // A course other than the current one brings its Von, then its Bis, its subject (unless that is already the
    // enrolment's), its kind and its level; then, in every case, the reference becomes value and the enrolment is
    // marked dirty.
    void SetKurs(TKurs* value);

    // The course's subject when there is a course.
    TFach* GetFach() const override;
    // A subject other than the course's removes the course first.
    void SetFach(TFach* value) override;
    void SetVon(int value) override;
    void SetBis(int value) override;
    // The course's name; empty without course.
    QString GetKursbezeichnung() const override;
    // The course's caption; empty without course.
    QString GetKursCaption() const override;
    // The short name of the course's teacher; empty without course or teacher.
    QString GetLehrerCaption() const override;

    // Blank subject and course names, 1 to 2, baPflicht, both mark values 0, no foreign-language position and
    // knGrundlegend: what a fresh enrolment is.
    bool IsEmpty() const override;
    // Unless marked for deletion: a subject or a course is required (one error for "Fach" and one for "Kurs"),
    // and a course must be offered in the enrolment's first and last half-year (errors for "Kurs").
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TAktiveBelegung> Clone() const { return CloneAs<TAktiveBelegung>(); }

protected:
    // The base step, then the same course reference as the source.
    void AssignClassProps(const TtiObject& source) override;

private:
    // Guarded: a course list that is read again frees its courses, and the reference then reads as none.
    QPointer<TKurs> FKurs;
};
