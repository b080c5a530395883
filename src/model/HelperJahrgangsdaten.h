#pragma once
// Direct SQL on a pupil's year records, outside the persistence visitors: the removal of the newest record with
// the take-back of a group change or an admission, the deletion of all of a pupil's records, and three small reads
// for the promotion dialog and the take-back. Each routine opens a connection of its own on the database login it
// is given (by default the options', as it stands at the call) and closes it before it returns; a connection that
// cannot be opened raises, except where a routine says otherwise. Changing statements go to the audit log.
//
// The bulk updates of textbook loans and remarks are in HelperLernmittel.h, the repairs, clean-ups and counts in
// HelperJahrgangsdatenReparaturen.h.
#include "base/DateTime.h"
#include "model/DirectConnection.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

class IUserInteraction;
class TMyJGDList;

// What JahrgangsdatenEntfernen takes back.
enum TJahrgangsdatenEntfernenArt : int { jeaGruppenwechsel = 0, jeaAufnahme = 2 };

// Removes the pupil's newest year record and reopens the one before (a group change taken back), or takes the
// newest record out of its group (an admission taken back); with `wiederholen` (group-change kind) it repeats from
// the newest record down until one is left, which stays without group. The memberships tied to the group the
// record goes out of go with it (the guardians' ones only when no sibling stays there).
//
// All steps of a call run in one transaction, and the statements are written to the audit log after the commit:
// a failing step rolls back the whole call, shows "Fehler beim Verbinden: " and its text, empties `meldung` and
// returns false. The repetition ends after a pass that found no year record. On success `meldung` holds one "%s"
// for the pupil's name: where the pupil is now.
bool JahrgangsdatenEntfernen(const QString& schuelerId, TJahrgangsdatenEntfernenArt art, bool wiederholen,
                             QString& meldung, IUserInteraction& ui,
                             const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Deletes every year record of the pupil (newest key first) with its enrolments and special needs, then the
// pupil's attribute values; nothing else of the pupil. All in one transaction, written to the audit log after the
// commit: any failure, the connect included, rolls back, is shown as "Fehler beim Verbinden: " and its text, and
// gives false, so that the caller does not go on to delete the pupil.
bool SchuelerJahrgangsdatenLoeschen(const QString& schuelerId, IUserInteraction& ui,
                                    const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The comma text of the grade levels the pupil repeated (one entry per repeated record, sorted as text), with
// `jahrgangsstufe` added when it is above 0 and not there yet. After a failed connect (shown as "Fehler beim
// Verbinden: " and its text) `ergebnis` is not assigned; after a failed read it holds what was read. False after
// either failure, so that a caller can keep what it had.
bool GetWiederholteJahrgangsstufen(const QString& schuelerId, int jahrgangsstufe, QString& ergebnis,
                                   IUserInteraction& ui,
                                   const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The same for many pupils at once, in one statement on one connection: `ergebnisse` gets an entry for every
// pupil given. Any failure (shown as above) gives false and leaves `ergebnisse` empty, so that a caller keeps what
// each pupil had.
bool GetWiederholteJahrgangsstufen(const QList<int>& schuelerIds, int jahrgangsstufe,
                                   QHash<int, QString>& ergebnisse, IUserInteraction& ui,
                                   const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The latest end date of the pupil's year records; 0 when there is none. Every failure raises.
TDateTime GetLetztesEndDatum(int schuelerId, const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The latest end date of each pupil given (0 when there is none), in one statement on one connection. Every failure
// raises.
QHash<int, TDateTime> GetLetzteEndDaten(const QList<int>& schuelerIds,
                                        const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Fills `liste` with the pupil's year records, newest first. A failed read is shown with its text; the list keeps
// what was added.
void GetMyJGDList(int schuelerId, TMyJGDList& liste, IUserInteraction& ui,
                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());
