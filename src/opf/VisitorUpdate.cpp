/*
 * Writes the visited object's row at once or keeps its finished statement in FRows. Kept rows
 * leave through SendRows, either from EndTurn or from Execute when a statement arrives that cannot
 * join them. EndTurn must follow the walk, since rows still kept then have not reached the server.
 */
#include "opf/VisitorUpdate.h"

#include "db/SqlError.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/Query.h"

namespace {

// Execute calls this before the row is sent or kept and again after CleanUp, so a state change in
// any of the hooks is caught.
void CheckStateKept(const TtiVisitor& visitor, const TtiObject& visited, TPerObjectState before) {
    if (visited.ObjectState() != before)
        throw EtiOPFProgrammerException(
            QStringLiteral("%1 changed the state of %2 from %3 before the commit")
                .arg(visitor.ClassName(), visited.AsDebugString(), ObjectStateAsString(before)));
}

// Failures after which the transaction is gone or the server cannot be asked again at once: a deadlock rolls the
// whole transaction back, a lock wait would wait once more, a lost connection has no session left.
bool EndsTheRun(int errorNumber) {
    return errorNumber == 1213 || errorNumber == 1205 || errorNumber == 2006 || errorNumber == 2013 ||
           errorNumber == 1927;
}

// A count rather than a flag, so scopes can nest: with two alive, the end of the inner one leaves
// 1 and Active still holds.
int gRowByRowScopes = 0;

} // namespace

TtiRowByRowScope::TtiRowByRowScope() {
    ++gRowByRowScopes;
}

TtiRowByRowScope::~TtiRowByRowScope() {
    --gRowByRowScopes;
}

bool TtiRowByRowScope::Active() {
    return gRowByRowScopes > 0;
}

void TtiVisitorUpdate::Execute(TtiObject* visited) {
    const TPerObjectState before = visited->ObjectState();
    PrepareStatement();
    FillParams();
    CheckStateKept(*this, *visited, before);
    TtiQuery& query = Query();
    if (SetBased() && !TtiRowByRowScope::Active()) {
        if (!FRows.IsEmpty() && !FRows.Accepts(query.SqlQuery())) {
            // The kept rows go first; their statements took the query, so this row's is made again.
            SendRows();
            // SendRows left Visited() on a kept row's object; the failure report needs this one
            // again.
            SetVisited(visited);
            PrepareStatement();
            FillParams();
        }
        // A statement refused even with FRows empty falls through to ExecSQL, after the rows kept
        // before it, so the order holds.
        if (FRows.Accepts(query.SqlQuery())) {
            FRows.Add(query.SqlQuery(), visited);
            CleanUp();
            CheckStateKept(*this, *visited, before);
            return;
        }
    }
    const qint64 rows = query.ExecSQL();
    if (query.SupportsRowsAffected())
        CheckRowsAffected(rows);
    CleanUp();
    CheckStateKept(*this, *visited, before);
}

void TtiVisitorUpdate::EndTurn() {
    SendRows();
}

void TtiVisitorUpdate::SendRows() {
    if (FRows.IsEmpty())
        return;
    // A single row goes out under its own statement and is checked by CheckRowsAffected.
    if (FRows.Count() == 1) {
        const std::vector<TtiSetBasedRows::TRow> rows = FRows.Take();
        SendRow(rows.front());
        return;
    }
    const QString joined = FRows.JoinedStatement();
    const std::vector<TtiSetBasedRows::TRow> rows = FRows.Take();
    TtiQuery& query = Query();
    SetVisited(rows.front().Object);
    query.SetRenderedSQLText(joined);
    qint64 affected = 0;
    try {
        affected = query.ExecSQL();
    } catch (const ESqlError& e) {
        if (EndsTheRun(e.ErrorNumber()))
            throw;
        tiLog(lsSQL, QStringLiteral("%1: the joined statement of %2 rows was refused; each row by itself")
                         .arg(ClassName())
                         .arg(rows.size()));
        // If the second of three rows is refused, SendRow throws with that row's object as
        // Visited() and the third is not sent. When all pass, each has had its own check, so the
        // set check is skipped.
        for (const TtiSetBasedRows::TRow& row : rows)
            SendRow(row);
        return;
    }
    if (query.SupportsRowsAffected())
        CheckSetRowsAffected(affected, int(rows.size()));
}

void TtiVisitorUpdate::SendRow(const TtiSetBasedRows::TRow& row) {
    SetVisited(row.Object);
    TtiQuery& query = Query();
    query.SetRenderedSQLText(row.Statement());
    const qint64 affected = query.ExecSQL();
    if (query.SupportsRowsAffected())
        CheckRowsAffected(affected);
}

void TtiVisitorUpdate::CheckRowsAffected(qint64) {}

void TtiVisitorUpdate::CheckSetRowsAffected(qint64, int) {}
