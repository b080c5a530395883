/*
 * Reads the unread parts of an owned object tree during the walk; the two filters keep deleted
 * objects out, and Execute decides what needs reading.
 */
#include "model/VisEnsureLoaded.h"

#include "base/Log.h"
#include "opf/ObjectList.h"

bool TVisEnsureLoaded::EntersBranch(TtiObject* parent, TtiObject* candidate) {
    return IsOwnedBranch(parent, candidate) && candidate->ObjectState() != posDeleted;
}

bool TVisEnsureLoaded::AcceptsObject() {
    return Visited()->ObjectState() != posDeleted;
}

void TVisEnsureLoaded::Execute(TtiObject* visited) {
    // posEmpty counts as unread only for lists; other objects in that state are left alone.
    const bool unreadList = qobject_cast<TtiObjectList*>(visited) && visited->ObjectState() == posEmpty;
    if (!unreadList && visited->ObjectState() != posPK)
        return;
    const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
    if (logger.IsDebugEnabled())
        logger.Debug(QStringLiteral("TVisEnsureLoaded: ") + visited->ClassName() + QStringLiteral(" nachgeladen."));
    visited->Read();
}
