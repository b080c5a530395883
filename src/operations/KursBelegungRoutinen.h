#pragma once
// The course-wide changes of enrolments that the branch frame runs when a branch is saved, and the count behind its
// level command: each on a connection of its own on the database login it is given (by default the options', as
// it stands at the call), closed before it returns. The statements touch every enrolment of the course whatever
// its status or the record filter, and none is written to the audit log.
//
// Both changes raise the row version of every enrolment they change, so that an enrolment still held in memory
// cannot write its old value back unnoticed. A failure is shown ("Fehler beim Verbinden: " for the connection) and
// answered with the failure value; none of them raises.
#include "model/DirectConnection.h"

class IUserInteraction;
class TKurs;
class TSchulgliederung;

// Only for a course whose flag fNiveauInBelegungen is set (true without doing anything otherwise): every
// enrolment of the course takes the course's level. False after a failure.
bool KursNiveauInBelegungenSetzen(const TKurs& kurs, IUserInteraction& ui,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Every enrolment of the course takes the course's half-years; a course that now runs in one half-year only
// clears the enrolments' marks of the other one (a whole-year course keeps both). The branch is the course's,
// kept for the callers' order of arguments. False after a failure.
bool KursZeitraumInBelegungenSetzen(const TSchulgliederung* schulgliederung, const TKurs& kurs, IUserInteraction& ui,
                                    const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The enrolments of the course whose level differs from the course's; 0 for no course, -1 after a failure.
int AnzahlBelegungenMitAnderemNiveau(const TKurs* kurs, IUserInteraction& ui,
                                     const TSqlConnectionParams& params = CurrentDirectConnectionParams());
