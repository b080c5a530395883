#include "opf/VisitorUpdate.h"

#include "opf/Query.h"

void TtiVisitorUpdate::Execute(TtiObject*) {
    PrepareStatement();
    FillParams();
    TtiQuery& query = Query();
    const qint64 rows = query.ExecSQL();
    if (query.SupportsRowsAffected())
        CheckRowsAffected(rows);
    CleanUp();
}

void TtiVisitorUpdate::CheckRowsAffected(qint64) {}
