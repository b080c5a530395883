#pragma once
// The save of a branch: the branch with all its lists in one save, then the course-wide changes of the enrolments
// its courses are marked for (half-years, level, foreign-language type), each on a connection of its own.
#include "model/DirectConnection.h"
#include "model/SpeicherErgebnis.h"

class TKurs;
class TSchulgliederung;

class TSchulgliederungSpeicherung {
public:
    // `verbindung` gives the login of the enrolment changes; the options' by default.
    explicit TSchulgliederungSpeicherung(TSchulgliederung& gliederung,
                                         TDirectConnectionSource verbindung = CurrentDirectConnectionParams);

    // Marks every changed course for its foreign-language type, saves the branch and then writes what the courses
    // are marked for, clearing each mark once its statement ran. A failure of the branch's own save raises (nothing
    // is stored then, every mark stays); a failed enrolment change ends the run: the outcome names what is stored and
    // what is not, and the marks of the failed step and those after it stay for the next save.
    TSpeicherErgebnis Ausfuehren();

    // Whether a course of the branch still has an enrolment change to write.
    static bool HatOffeneSchritte(const TSchulgliederung& gliederung);

private:
    // The enrolment changes in order, each mark cleared once its statement ran; the first failure ends them.
    void BelegungenSchreiben(TSpeicherErgebnis& ergebnis);

    TSchulgliederung& FGliederung;
    TDirectConnectionSource FVerbindung;
};
