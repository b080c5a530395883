#pragma once
// The save of a group: the group with its lists, then the grade level of its year records when it became or
// stopped being a combined class or entry stage, then the branch's parent body that the group's council members
// changed.
#include "model/DirectConnection.h"
#include "model/SpeicherErgebnis.h"

class TGruppe;

// The group's Kombiklasse and Eingangsstufe as last written to its year records: what the group shows when it is
// taken, then what each save wrote. The year records are owed a write while the group's flags differ from it.
struct TJahrgangsdatenStand {
    bool Kombiklasse = false;
    bool Eingangsstufe = false;
};

class TGruppeSpeicherung {
public:
    // `stand` is the caller's and is renewed once the year records are written; `verbindung` gives the login of
    // that statement, the options' by default.
    TGruppeSpeicherung(TGruppe& gruppe, TJahrgangsdatenStand& stand,
                       TDirectConnectionSource verbindung = CurrentDirectConnectionParams);

    // A failure of the group's own save raises (nothing is stored then); a failed later step ends the run, and the
    // outcome names what is stored and what is not. What is not stays owed: the year records while the stand
    // differs, the parent body while it is changed.
    TSpeicherErgebnis Ausfuehren();

    // Whether the group's year records are still owed its grade level.
    static bool JahrgangsdatenOffen(const TGruppe& gruppe, const TJahrgangsdatenStand& stand);

private:
    TGruppe& FGruppe;
    TJahrgangsdatenStand& FStand;
    TDirectConnectionSource FVerbindung;
};
