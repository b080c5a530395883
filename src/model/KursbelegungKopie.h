#pragma once
// The copy of one course's enrolment into another course by direct SQL on table `belegung`, outside the
// persistence visitors: the current pupils enrolled in the source course who are not yet in the target course get
// a new enrolment of the target course, without evaluations. The inserts run in one transaction and go to the
// audit log after the commit.
#include "model/DirectConnection.h"
#include "model/MyBelegungList.h"

#include <functional>

class TSqlConnection;

// What the copy needs of the target course.
struct TKursbelegungZiel {
    int KursId = 0;
    int Von = 0;
    int Bis = 0;
    int Niveau = 0;
    int FremdsprachenTyp = 0;
    int Art = 0;
};

// Reads the enrolment rows of course `cKursID`. With `cQuelle` only rows of current year records (status 0) are
// read and added to the list (a second row of the same year record is dropped); without it every row of the
// course removes its year record's row from the list. `cSchulgliedID` above -1 keeps to the year records of
// groups of that branch. Failures raise.
void ReadBelegung(TSqlConnection& connection, tMyBelegungList& cBelegungList, int cKursID, bool cQuelle,
                  int cSchulgliedID);

// One row per source row: a new identifier from `neueId`, the target course's identifier, period, level,
// foreign-language type and kind, the source row's year record, no subject and no evaluations.
void KopienErzeugen(const tMyBelegungList& quelle, tMyBelegungList& kopien, const TKursbelegungZiel& ziel,
                    const std::function<int()>& neueId);

// Inserts the rows in list order, all or none: a failing row rolls back every insert and raises with its message.
// After the commit each insert is written to the audit log. The number of rows inserted.
int SaveBelegung(TSqlConnection& connection, const tMyBelegungList& cBelegungList);

// The whole copy on a connection of its own: the source's current pupils (of the target course's branch,
// `zielSchulgliederungId`, when the source course is open; -1: every branch), less those the target course holds,
// inserted. The number inserted; failures raise (nothing is inserted then).
int BelegungKopieren(int quellKursId, bool quelleOffen, const TKursbelegungZiel& ziel, int zielSchulgliederungId,
                     const TSqlConnectionParams& params = CurrentDirectConnectionParams());
