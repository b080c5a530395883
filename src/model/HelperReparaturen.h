#pragma once
// The one-time repairs of older databases that the main window runs after every database login, and the list of
// expiring education-and-participation certificates. The repairs are tied to the database version this program
// expects (the options' DBVersionMajor and DBVersionMinor), not to the version stored in the database: for the
// expected 2.12 they return at once, open no connection and show nothing.
//
// Each routine opens a connection of its own (by default the options' login as it stands at the call) and closes
// it before it returns. The repairs ignore the errors of their statements and show only a failed connect, as
// "Fehler beim Verbinden: " and its text.
#include "model/DirectConnection.h"

class IUserInteraction;
class TOptions;
class TStringList;

// The repairs take effect for these expected versions.
bool SpalteStandortIDLoeschenFaellig(int dbVersionMajor, int dbVersionMinor); // 2.0 to 2.8
bool LandISOPruefungFaellig(int dbVersionMajor, int dbVersionMinor);          // 2.8 only

// Drops the obsolete column StandortID of gruppe with its foreign key and index. True when it ran.
bool LoescheSpalteStandortIDInGruppe(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                     const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Shows the persons whose nationality or pupils whose country of birth is the unresolved ISO entry 9999; removes
// that entry when there are none. True when it ran.
bool PruefeAufUngeklaerteLandISO(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                 const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Adds the ISO entry 1998 for stateless persons when it is missing. True when it ran.
bool PruefeAufStaatenlosLandISO(int dbVersionMajor, int dbVersionMinor, IUserInteraction& ui,
                                const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The repair pass after a database login: the three repairs above for the options' expected version, each
// recorded in the "Main" log (run or skipped). The main window calls it once after each login.
void ReparaturenNachAnmeldung(const TOptions& options, IUserInteraction& ui,
                              const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Clears `liste` and adds one line per pupil still at school whose certificate runs out in fewer than `tage` days
// or has run out, with the pupil's id as the line's object; returns the number of lines. A failure is shown as
// "Fehler beim Verbinden: " and its text, and the result is 0 (the lines gathered so far stay).
int PruefeBUTBescheinigungen(TStringList& liste, int tage, IUserInteraction& ui,
                             const TSqlConnectionParams& params = CurrentDirectConnectionParams());
