/*
 * Turns the version and deletion columns of the current row into an object's version and state for
 * the read visitors.
 */
#include "persistence/VisOwnedQrySelectAbs.h"

void TVisOwnedQrySelectAbs::ReadVersion(TBaseObject& object) const {
    object.SetUpdateCount(Query().FieldAsInteger(QStringLiteral("UpdateCount")));
}

TPerObjectState TVisOwnedQrySelectAbs::ItemStateFromRow(bool fullRead) const {
    const QString deleted = QStringLiteral("Deleted");
    // The column is looked up first, so a statement that selects no Deleted column works too and
    // its rows count as not deleted.
    if (Query().FieldIndex(deleted) >= 0 && Query().FieldAsBoolean(deleted))
        return posDeleted;
    return fullRead ? posClean : posPK;
}
