/*
 * Gives each persistence state its enumerator's name as text.
 */
#include "opf/ObjectState.h"

QString ObjectStateAsString(TPerObjectState state) {
    switch (state) {
    case posEmpty:
        return QStringLiteral("posEmpty");
    case posPK:
        return QStringLiteral("posPK");
    case posCreate:
        return QStringLiteral("posCreate");
    case posUpdate:
        return QStringLiteral("posUpdate");
    case posDelete:
        return QStringLiteral("posDelete");
    case posDeleted:
        return QStringLiteral("posDeleted");
    case posClean:
        return QStringLiteral("posClean");
    case posLoading:
        return QStringLiteral("posLoading");
    }
    // Reached only by a value outside the enumeration, so a cast 9 gives "9" instead of an empty
    // text.
    return QString::number(int(state));
}
