/*
 * Fills one filter clause in place with field name, comparison, field type and compared value, and
 * leaves its shown value as it was.
 */
#pragma once
// Helpers of the filter tests.
#include "model/Filter.h"
#include "support/QStringPrinter.h"

namespace verko::test {

inline void SetClause(TFilter& filter, int index, const char* feld, TOperation op, TFilterFeldTyp typ,
                      const QString& inhalt = {}) {
    TFilterKlausel& k = filter.GetFilterKlausel(index);
    k.SetFeldname(QString::fromUtf8(feld));
    k.SetVergleich(op);
    k.SetFeldTyp(typ);
    k.SetInhalt(inhalt);
}

} // namespace verko::test
