#pragma once
// TLehrerSpeichern: the save of a teacher with what follows from it, in this order: the teacher (its hours per
// subject and its photo go with it), the subject-conference memberships that new subject hours bring in the running
// school year's branches of their school form, and the school forms the teacher is deployed in. A step runs only
// after the one before it stored; the first that fails ends the run, and what it and the later steps had to write
// stays marked, so that the next Ausfuehren of the same object writes it.
#include "model/SpeicherErgebnis.h"
#include "opf/Oid.h"

#include <vector>

class TLehrer;

class TLehrerSpeichern {
public:
    // `lehrer` must outlive this object; the frame makes one for each teacher it shows.
    explicit TLehrerSpeichern(TLehrer& lehrer);

    TLehrer& Lehrer() const { return FLehrer; }

    // The deployment list was changed (the frame has written its ticks into it) and is to be stored.
    void EinsatzVormerken() { FEinsatzOffen = true; }
    // A step of an earlier run is still to be written.
    bool HatOffenes() const { return FEinsatzOffen || !FFachStundenOffen.empty(); }

    TSpeicherErgebnis Ausfuehren();

private:
    void FachkonferenzteilnahmenAnlegen();
    QString LehrerSchritt() const;

    TLehrer& FLehrer;
    // The subject-hours rows whose memberships are not stored yet, by identifier: a discard replaces the row objects.
    std::vector<TOID> FFachStundenOffen;
    bool FEinsatzOffen = false;
};
