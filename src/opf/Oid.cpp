/*
 * Converts identifiers to text and to and from query values, keeping null apart from the number 0.
 */
#include "opf/Oid.h"

#include "opf/Query.h"

QString TOID::AsString() const {
    return FNull ? QString() : QString::number(FValue);
}

void TOID::AssignToTIQuery(TtiQuery& query, const QString& paramName) const {
    if (FNull)
        query.SetParamIsNull(paramName, true);
    else
        query.SetParamAsInteger(paramName, FValue);
}

void TOID::AssignFromTIQuery(const TtiQuery& query, const QString& fieldName) {
    // NULL is tested first, so a stored 0 stays a real identifier.
    if (query.FieldIsNull(fieldName))
        SetNull();
    else
        SetAsInteger(query.FieldAsInteger(fieldName));
}
