/*
 * Marks owned objects for deletion by their state. A second walk changes nothing: posDelete stays,
 * and AcceptsObject skips posDeleted, which Execute would otherwise turn into posDelete.
 */
#include "model/ObjectVisitorSetObjectStateToDeleteExceptOfList.h"

#include "opf/ObjectList.h"

bool TObjectVisitorSetObjectStateToDeleteExceptOfList::EntersBranch(TtiObject* parent, TtiObject* candidate) {
    return IsOwnedBranch(parent, candidate);
}

bool TObjectVisitorSetObjectStateToDeleteExceptOfList::AcceptsObject() {
    return Visited()->ObjectState() != posDeleted;
}

void TObjectVisitorSetObjectStateToDeleteExceptOfList::Execute(TtiObject* visited) {
    if (qobject_cast<TtiObjectList*>(visited))
        return;
    visited->SetObjectState(visited->ObjectState() == posCreate ? posDeleted : posDelete);
}
