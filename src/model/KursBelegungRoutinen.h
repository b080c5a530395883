#pragma once
// The course-wide changes of enrolments that follow a branch's save, and the count behind the level command: each
// on a connection of its own on the database login it is given (by default the options', as it stands at the
// call), closed before it returns. The statements touch every enrolment of the course whatever its status or the
// record filter; only the foreign-language type is written to the audit log.
//
// The changes raise the row version of every enrolment they change, so that an enrolment still held in memory
// cannot write its old value back unnoticed. A failed connect or statement raises ESqlError; nothing here asks or
// shows anything, the caller tells the office.
#include "model/DirectConnection.h"

class TKurs;

// Every enrolment of the course takes the course's level.
void KursNiveauInBelegungenSetzen(const TKurs& kurs,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Every enrolment of the course takes the course's half-years; a course that now runs in one half-year only
// clears the enrolments' marks of the other one (a whole-year course keeps both).
void KursZeitraumInBelegungenSetzen(const TKurs& kurs,
                                    const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Every enrolment of the course takes the course's type as its foreign-language type.
void KursFremdsprachentypInBelegungenSetzen(const TKurs& kurs,
                                            const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The enrolments of the course whose level differs from the course's; 0 for no course.
int AnzahlBelegungenMitAnderemNiveau(const TKurs* kurs,
                                     const TSqlConnectionParams& params = CurrentDirectConnectionParams());
