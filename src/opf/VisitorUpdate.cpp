#include "opf/VisitorUpdate.h"

#include "opf/OpfException.h"
#include "opf/Query.h"

namespace {

void CheckStateKept(const TtiVisitor& visitor, const TtiObject& visited, TPerObjectState before) {
    if (visited.ObjectState() != before)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 changed the state of %2 from %3 before the commit")
                .arg(visitor.ClassName(), visited.AsDebugString(), ObjectStateAsString(before)));
}

} // namespace

void TtiVisitorUpdate::Execute(TtiObject* visited) {
    const TPerObjectState before = visited->ObjectState();
    PrepareStatement();
    FillParams();
    CheckStateKept(*this, *visited, before);
    TtiQuery& query = Query();
    const qint64 rows = query.ExecSQL();
    if (query.SupportsRowsAffected())
        CheckRowsAffected(rows);
    CleanUp();
    CheckStateKept(*this, *visited, before);
}

void TtiVisitorUpdate::CheckRowsAffected(qint64) {}
