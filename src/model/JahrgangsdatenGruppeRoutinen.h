#pragma once
// The grade level of a group's year records, written directly after the group became or stopped being a combined
// class or entry stage: on a connection of its own on the database login it is given (by default the options'),
// closed before it returns; not written to the audit log.
#include "model/DirectConnection.h"

class TGruppe;

// With `cSetzeWertDerGruppe` every year record of the group takes the group's grade level, else none (NULL). Only
// rows whose value changes are written, each with its row version raised, so that a record still held in memory
// cannot write the old value back unnoticed. A failed connect or statement raises ESqlError.
void SetzeJahrgangsdatenGruppe(const TGruppe& gruppe, bool cSetzeWertDerGruppe,
                               const TSqlConnectionParams& params = CurrentDirectConnectionParams());
