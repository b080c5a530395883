#pragma once
// Bulk updates outside the persistence visitors on the rows a record filter selects: the textbook-loan data of
// the current year records (loan date, paid flag with amount, loan kind, or all reset), optionally narrowed to one
// group or one school branch, and the remarks of the pupils. Each update raises the row version (UpdateCount of the
// year record, of the pupil's person row for remarks), so that a copy read before fails its next save.
//
// Each routine opens a connection of its own on the database login it is given (by default the options', as it
// stands at the call) and closes it before it returns; `filter` nullptr stands for the application's record filter.
// Every statement is written to the audit log just before it runs. A failure, the connect included, ends the run
// and is shown as "Fehler beim Verbinden: " and its text; rows changed before it stay changed and are counted.
#include "base/DateTime.h"
#include "model/DirectConnection.h"

#include <initializer_list>

class IUserInteraction;
class TFilter;
class TLehrmittelausleihe;

// The choices of the textbook-loan dialog; only fgoGruppe and fgoSchulgliederung narrow a run.
enum TLernmittelGlobalOption : int {
    fgoLoeschen,
    fgoDatum,
    fgoBezahlt,
    fgoAlle,
    fgoFilter,
    fgoGruppe,
    fgoSchulgliederung
};

class TLernmittelGlobalOptionen {
public:
    TLernmittelGlobalOptionen() = default;
    TLernmittelGlobalOptionen(std::initializer_list<TLernmittelGlobalOption> options) {
        for (TLernmittelGlobalOption option : options)
            FBits |= 1u << option;
    }
    bool Contains(TLernmittelGlobalOption option) const { return (FBits & (1u << option)) != 0; }

private:
    unsigned FBits = 0;
};

// The loan kind that lends nothing; the loan date is not set on its records.
constexpr int kLehrmittelausleiheKeine = 500;

// Each returns the number of rows the server reports changed. `id` is the group's or branch's key for fgoGruppe
// and fgoSchulgliederung; with both, it must be the key of both.
// The loan date, except on records of loan kind 500 and records without kind.
int LernmittelDatumSetzen(TDateTime datum, IUserInteraction& ui, const TFilter* filter = nullptr,
                          const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int LernmittelDatumSetzenGlobal(TLernmittelGlobalOptionen optionen, int id, TDateTime datum, IUserInteraction& ui,
                                const TFilter* filter = nullptr,
                                const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// The paid flag with the amount to pay (the loan kind's percentage of the school form's full amount for the grade
// level), 0 when not paid; a record without computable amount stays as it is.
int LernmittelBezahltSetzen(bool bezahlt, IUserInteraction& ui, const TFilter* filter = nullptr,
                            const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int LernmittelBezahltSetzenGlobal(bool bezahlt, TLernmittelGlobalOptionen optionen, int id, IUserInteraction& ui,
                                  const TFilter* filter = nullptr,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// The loan kind on records that have another one; nullptr clears it on records that have one.
int LernmittelausleiheSetzen(const TLehrmittelausleihe* lehrmittelausleihe, IUserInteraction& ui,
                             const TFilter* filter = nullptr,
                             const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Not paid, amount 0, no loan date.
int LernmittelZuruecksetzen(IUserInteraction& ui, const TFilter* filter = nullptr,
                            const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int LernmittelZuruecksetzenGlobal(TLernmittelGlobalOptionen optionen, int id, IUserInteraction& ui,
                                  const TFilter* filter = nullptr,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Empties the remarks of the filter's pupils.
void BemerkungenLoeschen(IUserInteraction& ui, const TFilter* filter = nullptr,
                         const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// With `nurLeere`: pupils whose remarks are empty or blank get `ersetzen`. Without: every occurrence of `suchen`,
// in any letter case, is replaced by `ersetzen`; remarks in which nothing was found are not written.
void BemerkungenSuchenErsetzen(const QString& suchen, const QString& ersetzen, bool nurLeere, IUserInteraction& ui,
                               const TFilter* filter = nullptr,
                               const TSqlConnectionParams& params = CurrentDirectConnectionParams());
