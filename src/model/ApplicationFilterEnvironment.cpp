/*
 * Answers the record filter's questions from the application data, calling AppData() on each query
 * instead of keeping a pointer that FreeAppData would leave dangling.
 */
#include "model/ApplicationFilterEnvironment.h"

#include "model/ApplicationData.h"
#include "model/Sonderpaed.h"
#include "opf/Oid.h"

bool TApplicationFilterEnvironment::AbgaengerAusblenden() const {
    return AppData().AbgaengerAusblenden();
}

bool TApplicationFilterEnvironment::FindSonderpaedBezeichnung(qint64 id, QString& bezeichnung) const {
    const TSonderpaed* sonderpaed = AppData().FindSonderpaed(TOID(id));
    // For an unknown identifier `bezeichnung` keeps what the caller passed in.
    if (!sonderpaed)
        return false;
    bezeichnung = sonderpaed->Bezeichnung();
    return true;
}

const IFilterEnvironment& ApplicationFilterEnvironment() {
    static const TApplicationFilterEnvironment environment;
    return environment;
}
