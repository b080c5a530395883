/*
 * Walks the owned branches of a new object and switches lists in posEmpty to posClean, without
 * reading anything.
 */
#include "model/VisSetNewListsClean.h"

#include "opf/ObjectList.h"

bool TVisSetNewListsClean::EntersBranch(TtiObject* parent, TtiObject* candidate) {
    return IsOwnedBranch(parent, candidate);
}

bool TVisSetNewListsClean::AcceptsObject() {
    return qobject_cast<TtiObjectList*>(Visited()) && Visited()->ObjectState() == posEmpty;
}

void TVisSetNewListsClean::Execute(TtiObject* visited) {
    visited->SetObjectState(posClean);
}
