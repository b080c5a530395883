#pragma once
// The save of a branch: the branch with all its lists in one save (new course teachers joined to its subject
// conferences first), then the course-wide changes of the enrolments its courses are marked for (half-years, level,
// foreign-language type), each on a connection of its own, then the new parent-body members in the bodies of their
// groups and the teachers of open courses in the subject conferences of the other branches, each group and branch
// saved on its own.
#include "model/DirectConnection.h"
#include "model/SpeicherErgebnis.h"

#include <vector>

class IUserInteraction;
class TFach;
class TKurs;
class TLehrer;
class TSchulgliederung;

class TSchulgliederungSpeicherung {
public:
    // `user` (not owned) is told of a member already in his group's parent body; `verbindung` gives the login of
    // the enrolment changes, the options' by default.
    TSchulgliederungSpeicherung(TSchulgliederung& gliederung, IUserInteraction& user,
                                TDirectConnectionSource verbindung = CurrentDirectConnectionParams);

    // Joins the teachers of new and changed courses to the branch's subject conferences and marks what follows the
    // save (changed courses for their foreign-language type, new parent-body members with a group, open courses with
    // a teacher), saves the branch, makes sure of the teachers' subject hours (failures there are ignored), then
    // writes what is marked, clearing each mark once its step is stored. A failure of the branch's own save raises
    // (nothing is stored then, every mark stays); a failed later step ends the run: the outcome names what is stored
    // and what is not, and the marks of the failed step and those after it stay for the next save.
    TSpeicherErgebnis Ausfuehren();

    // Whether the run joined a course teacher to the branch's own subject conferences.
    bool FachkonferenzErgaenzt() const { return FFachkonferenzErgaenzt; }

    // Whether a course or parent-body member of the branch still has a step to write.
    static bool HatOffeneSchritte(const TSchulgliederung& gliederung);

private:
    struct TSchritt;
    // Before the save, in memory: the course teachers in the branch's subject conferences, the marks of the steps
    // after it, and the teachers whose subject hours are made sure of.
    void Vorbereiten();
    std::vector<TSchritt> Belegungsschritte();
    std::vector<TSchritt> Elternschaftsschritte();
    std::vector<TSchritt> Fachkonferenzschritte();
    // The steps in order; the first failure ends them.
    static void SchritteAusfuehren(const std::vector<TSchritt>& schritte, TSpeicherErgebnis& ergebnis);
    void FachstundeSicherstellen(TLehrer& lehrer, TFach& fach);

    TSchulgliederung& FGliederung;
    IUserInteraction& FUser;
    TDirectConnectionSource FVerbindung;
    bool FFachkonferenzErgaenzt = false;
    std::vector<std::pair<TLehrer*, TFach*>> FFachstunden;
};
