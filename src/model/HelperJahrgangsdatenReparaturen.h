#pragma once
// Repairs and clean-ups of year records, enrolments, addresses, contacts and attribute values that the main window
// runs after every database login, and the counts and lookups that frames need without loading objects. Each
// routine opens a connection of its own on the database login it is given (by default the options', as it stands
// at the call) and closes it before it returns. The repairs let a failed connect reach the caller;
// their other failures are shown with the routine's prefix and answered with the failure value.
// Changing statements are written to the audit log after they ran, except the index changes and the clean-up of
// the grade kinds.
//
// The order of the repair pass (the main window's): BewertungsArtenBereinigen early in the pass; later
// DeleteJahrgangsdatenOhneGruppeUndStatus0 for all pupils, DeleteLeereAdressen, DeleteLeereKontakte,
// Drop_Index_Adresse when IndexAdresseVorhanden, DoppelteHauptwohnsitzeListe, and Add_Index_AttributWert when the
// index is missing and DeleteDoppelteAttributWerte succeeded.
#include "model/DirectConnection.h"

#include <QtCore/QString>

class IUserInteraction;
class TFilter;
class TSchulgliederung;
class TSchuljahr;
class TStringList;

// Deletes, with their enrolments and special needs, the current records without group (GruppeID -1) of pupils who
// have a current record in a real group or one in a real group that ended on their leaving date, and every
// record without group whose group designation reads OHNEGRUPPE in any letter case. `schuelerId` -1 (or below)
// for all pupils, else that pupil only. True when the script ran.
bool DeleteJahrgangsdatenOhneGruppeUndStatus0(int schuelerId, IUserInteraction& ui,
                                              const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Addresses without street or place, contacts without address text; the rows deleted, 0 after a failure.
int DeleteLeereAdressen(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int DeleteLeereKontakte(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Whether the index Ix_Hauptwohnsitz_PersonId of adresse is there (false after a failure).
bool IndexAdresseVorhanden(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
bool Drop_Index_Adresse(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Whether the unique index Ix_TypID_SchuelerID of attributwert is there (false after a failure).
bool IndexAttributWertVorhanden(IUserInteraction& ui,
                                const TSqlConnectionParams& params = CurrentDirectConnectionParams());
bool Add_Index_AttributWert(IUserInteraction& ui, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Each (type, pupil) pair that occurs more than once loses one of its rows; three rows leave two. True when the
// script ran.
bool DeleteDoppelteAttributWerte(IUserInteraction& ui,
                                 const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Empties `liste` and adds "%d, %s %s" (key, first name, surname) per person with more than one address of the
// same non-zero residence kind; true when there was one.
bool DoppelteHauptwohnsitzeListe(TStringList& liste, IUserInteraction& ui,
                                 const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// Grade kinds above 3 of the enrolments become 0 with their value NULL; failures are ignored.
void BewertungsArtenBereinigen(const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// The pupils by sex ("w", "m"; other values are not counted); the result is weiblich + maennlich. While `filter`
// (nullptr: the application's record filter) is active, its statement counts; otherwise all year records of the
// branch or year, only the current ones of pupils not away today when leavers are hidden. A failure is shown and
// gives 0 (the counts keep what was read).
int SchuelerGeschlechterSchulgliederung(const TSchulgliederung& schulgliederung, int& weiblich, int& maennlich,
                                        IUserInteraction& ui, const TFilter* filter = nullptr,
                                        const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int SchuelerGeschlechterSchulgliederung(qint64 schulgliederungId, qint64 schuljahrId, int& weiblich, int& maennlich,
                                        IUserInteraction& ui, const TFilter* filter = nullptr,
                                        const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int SchuelerGeschlechterSchuljahr(const TSchuljahr& schuljahr, int& weiblich, int& maennlich, IUserInteraction& ui,
                                  const TFilter* filter = nullptr,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int SchuelerGeschlechterSchuljahr(qint64 schuljahrId, int& weiblich, int& maennlich, IUserInteraction& ui,
                                  const TFilter* filter = nullptr,
                                  const TSqlConnectionParams& params = CurrentDirectConnectionParams());
// The pupils without group, always through the filter's statement for them.
int SchuelerOhneGruppeGeschlechter(int& weiblich, int& maennlich, IUserInteraction& ui, const TFilter* filter = nullptr,
                                   const TSqlConnectionParams& params = CurrentDirectConnectionParams());

// Empties `liste` and adds the distinct public-transport values of all addresses, sorted (NULL as ""); returns
// 0. Every failure raises.
int GetOPNVWerte(TStringList& liste, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
