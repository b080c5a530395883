/*
 * Guards a save by the row version: FillParams binds the old and the new version, the row checks
 * compare the count of matched rows after the statement, and Final advances the object once the
 * commit is through.
 */
#include "persistence/VisOwnedQryUpdateCheck.h"

#include "model/ModelExceptions.h"
#include "opf/OpfException.h"

TBaseObject& TVisOwnedQryUpdateCheck::VisitedBaseObject() const {
    auto* object = VisitedAs<TBaseObject>();
    if (!object)
        throw EtiOPFProgrammerException(ClassName() + QStringLiteral(" guards only domain objects with a row version"));
    return *object;
}

void TVisOwnedQryUpdateCheck::FillParams() {
    TBaseObject& object = VisitedBaseObject();
    object.OID().AssignToTIQuery(Query());
    Query().SetParamAsInteger(QStringLiteral("UpdateCount"), object.UpdateCount());
    Query().SetParamAsInteger(QStringLiteral("NewUpdateCount"), object.NewUpdateCount());
}

void TVisOwnedQryUpdateCheck::CheckRowsAffected(qint64 rowsAffected) {
    // If the object was read at version 5 and someone else has saved since, the row holds 6, the
    // WHERE matches nothing and 0 arrives here.
    if (rowsAffected != 1)
        throw EConcurrentDataModification(cConcurrentDataModificationText);
}

void TVisOwnedQryUpdateCheck::CheckSetRowsAffected(qint64 rowsAffected, int rows) {
    if (rowsAffected != rows)
        throw EConcurrentDataModification(cConcurrentDataModificationText);
}

void TVisOwnedQryUpdateCheck::Final(TtiObject* visited) {
    TtiVisitorUpdate::Final(visited);
    // An object saved from version 5 to 6 now carries 6; without this step its next save would
    // still look for 5 and fail.
    if (auto* object = qobject_cast<TBaseObject*>(visited))
        object->SetUpdateCount(object->NewUpdateCount());
}
