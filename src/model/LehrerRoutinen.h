#pragma once
// Direct SQL on teachers and their dependent rows, outside the persistence visitors: short-name proposals and
// checks, the direct change of a short name, the reference check and the physical deletion of a teacher, the
// one-time filling of the deployments, the removal of duplicate subject-conference memberships and the counts of
// teachers by sex. Each routine opens a connection of its own on the database login it is given (by default the
// options', as it stands at the call) and closes it before it returns.
//
// A connection that cannot be opened raises out of every routine but LehrerGeschlechter. A failing statement is
// shown as "Fehler beim Verbinden: " and its message, and the routine returns with what it had reached, except
// where the routine says otherwise: no routine answers "done", "free" or "nothing refers to it" after a statement
// failed. Only EinsatzInFuellen writes to the audit log.
#include "model/DirectConnection.h"

#include <QtCore/QString>

class IUserInteraction;

// A short name that no other teacher holds, built from `basis`: `basis` itself when it is free or the teacher's
// own, else `basis` followed by the first free number. Deleted teachers' names count as taken; a deleted teacher
// that holds exactly `basis` (ASCII case ignored) is reported in `geloeschterInhaber` (callers set it to -1
// first). After a failed statement the proposal stays what it had reached.
void GetUniqueKuerzel(int lehrerId, const QString& basis, int& geloeschterInhaber, QString& vorschlag,
                      IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// True when no other teacher that is not deleted holds this short name (-1: a teacher not yet stored, so every
// teacher counts). A failed statement raises, as a failed connect does: the short name is then not known to be
// free.
bool KuerzelVergeben(int lehrerId, const QString& kuerzel,
                     const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Writes the short name into the teacher's row (no audit-log entry). False after a failed statement.
bool KuerzelSetzen(int lehrerId, const QString& kuerzel, IUserInteraction& ui,
                   const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// True when no group (as first or second teacher) and no course refers to the teacher. False when one does, and
// false after a failed statement: only a true answer allows the deletion.
bool LehrerReferenzenZaehlen(int lehrerId, IUserInteraction& ui,
                             const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Deletes the teacher's subject rules, subject hours, teacher row and person row (no audit-log entry), in one
// transaction and only when no group or course refers to the teacher; addresses, contacts, picture, deployments
// and committee memberships are left as they are. False when the teacher is still referred to (nothing is
// deleted, nothing shown) and after a failed statement (nothing is deleted).
bool LehrerLoeschen(int lehrerId, IUserInteraction& ui,
                    const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// When exactly one school-form preset is in use and no teacher is deployed anywhere yet: deploys every teacher
// that is not deleted in that school form, and writes the insert to the audit log.
void EinsatzInFuellen(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Deletes every subject-conference membership without group for which a newer row (higher Id) of the same person,
// subject and branch exists; of each such set the newest stays.
void DoppelteFachkonferenzteilnahmenLoeschen(IUserInteraction& ui,
                                             const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Counts the present teachers (lehrkraft) or other staff that are not deleted and have no leaving date; with
// ohneAbwesende also not those on leave or seconded. The result is weiblich + maennlich; 0 after a failure (the
// counts keep what was read), which is shown, the failed connect included.
int LehrerGeschlechter(int& weiblich, int& maennlich, bool lehrkraft, bool ohneAbwesende, IUserInteraction& ui,
                       const TSqlConnectionParams& params = CurrentDirectConnectionParams());
