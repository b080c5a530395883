/*
 * Guards the two mark kinds of an enrolment row: each setter runs the shared range check before it
 * assigns.
 */
#include "model/MyBelegung.h"

#include "base/Exception.h"

namespace {

// The limits are those of TBewertungsArt, baKeine to baUnbekannt.
void PruefeBewertungsart(const char* name, int value) {
    if (value < 0 || value > 3)
        throw Exception(QStringLiteral("%1 \"%2\" außerhalb Bereich").arg(QLatin1String(name)).arg(value));
}

} // namespace

void tMyBelegung::SetBewertungsart1(int value) {
    PruefeBewertungsart("Bewertungsart1", value);
    fBewertungsart1 = value;
}

void tMyBelegung::SetBewertungsArt2(int value) {
    PruefeBewertungsart("Bewertungsart2", value);
    fBewertungsArt2 = value;
}
