#pragma once
// Bulk deletions outside the persistence framework: the photos of a chosen group of persons, and the audit-log
// rows older than a number of months. Each runs as one statement on a connection of its own, closed before the
// routine returns, and never raises: a failure is shown and answered with -1.
#include "model/DirectConnection.h"
#include "model/ModelTypes.h"

#include <QtCore/QStringList>
#include <initializer_list>

class IUserInteraction;
class TFilter;

// A set of TFotosLoeschenOption; each value's bit is 1 << value (floSchueler 1 ... floAlle 32).
class TFotosLoeschenOptionen {
public:
    TFotosLoeschenOptionen() = default;
    TFotosLoeschenOptionen(std::initializer_list<TFotosLoeschenOption> options) {
        for (TFotosLoeschenOption option : options)
            Include(option);
    }
    bool Contains(TFotosLoeschenOption option) const { return (FBits & (1u << option)) != 0; }
    void Include(TFotosLoeschenOption option) { FBits |= 1u << option; }
    unsigned Bits() const { return FBits; }

private:
    unsigned FBits = 0;
};

// The statement that FotosLoeschen runs for the options, with `filterIds` (comma-separated, "-1" for none) for
// pupils chosen by the filter ("Schüler" and "Alle Personen" by the filter both mean the filter's pupils). Empty for
// a combination that selects no defined group: pupils without a condition, no kind of person, or teachers by the
// filter (the filter chooses pupils only).
QString FotosLoeschenSQL(TFotosLoeschenOptionen options, const QString& filterIds);

// Deletes the photos (table bild) of the persons the options choose: pupils (all, leavers before today, or those
// of `filter`'s photo-deletion statement), teachers and staff (all or leavers), or all persons (all or leavers).
// Writes the statement to the audit log, appends the report lines, and returns the number of photos deleted; -1
// after an error, which is shown as "Fehler in FotosLoeschen: " and its text.
int FotosLoeschen(TFotosLoeschenOptionen options, QStringList& report, const TFilter& filter, IUserInteraction& ui,
                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// The same with the application's record filter.
int FotosLoeschen(TFotosLoeschenOptionen options, QStringList& report, IUserInteraction& ui);

// Deletes the audit-log rows older than `monate` months before today (0: every row before today); with `mitLog`
// the statement is written to the audit log when rows were deleted. The rows deleted, or -1 after an error, which
// is shown as "Fehler in Log-Löschen: " and its text.
int LoescheAlteLogEintraege(int monate, bool mitLog, IUserInteraction& ui,
                            const TSqlConnectionParams& params = CurrentDirectConnectionParams());
