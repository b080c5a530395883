/*
 * Supplies the UPDATE that marks a row as deleted instead of removing it, provided its version
 * still matches.
 */
#include "persistence/VisOwnedQryDeleteLogical.h"

void TVisOwnedQryDeleteLogical::PrepareStatement() {
    Query().SetSQLText(QStringLiteral("UPDATE ") + TableName() +
                       QStringLiteral(" SET UpdateCount = :NewUpdateCount, Deleted = True "
                                      "WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)"));
}
