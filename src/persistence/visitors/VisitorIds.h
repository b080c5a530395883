#pragma once
// Identifier parameters and fields of the school-structure visitors: a null identifier is written as NULL, and
// NULL reads back as a null identifier.
#include "opf/Oid.h"
#include "opf/Query.h"

inline void SetIdParamOrNull(TtiQuery& query, const QString& name, const TOID& oid) {
    if (oid.IsNull())
        query.SetParamIsNull(name, true);
    else
        oid.AssignToTIQuery(query, name);
}

inline TOID IdFieldOrNullByIndex(const TtiQuery& query, int index) {
    TOID oid;
    if (!query.FieldIsNullByIndex(index))
        oid.SetAsInteger(query.FieldAsIntegerByIndex(index));
    return oid;
}

inline TOID IdFieldOrNull(const TtiQuery& query, const QString& name) {
    TOID oid;
    if (!query.FieldIsNull(name))
        oid.SetAsInteger(query.FieldAsInteger(name));
    return oid;
}
