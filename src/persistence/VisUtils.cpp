/*
 * Converts between the values of the model and the cells and parameters of a query. Enumerations
 * pass through a name table, in which IndexOf finds the stored text. The Get functions throw on a
 * text that fits no entry, while the EnumFeld and EnumZahl functions report it to UngueltigeWerte
 * and go on with a neutral value. Identifiers and dates map their empty value to NULL and back.
 */
#include "persistence/VisUtils.h"

#include "base/Exception.h"
#include "opf/Object.h"
#include "opf/Query.h"
#include "opf/UngueltigeWerte.h"

namespace {

// -1 when no entry fits.
int IndexOf(bool isNull, const QString& text, const QStringList& names) {
    // NULL matches only an empty entry and a text only a non-empty one. With the entries empty,
    // "m", "w", NULL gives 0 and "w" gives 2, while "W" and a stored empty string that is not NULL
    // give -1.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (isNull ? names[i].isEmpty() : (!names[i].isEmpty() && names[i] == text))
            return int(i);
    }
    return -1;
}

[[noreturn]] void InvalidEnumValue(const QString& text, const QString& fieldName) {
    throw EConvertError(
        QStringLiteral("Die Datenbank enthält den ungültigen Wert \"%1\" für Feld \"%2\".").arg(text, fieldName));
}

} // namespace

const QStringList& GeschlechtNamen() {
    // The position is the enumeration's value (0 not given, 1 "m", 2 "w"), so reordering the
    // entries would change the meaning of values in both directions.
    static const QStringList names{QString(), QStringLiteral("m"), QStringLiteral("w")};
    return names;
}

void SetEnumParam(TtiQuery& query, const QString& paramName, const QStringList& names, int value) {
    // The check must precede the access to names[value]; with the three entries of GeschlechtNamen
    // the values 0 to 2 pass and 3 throws.
    if (value < 0 || value >= names.size())
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für %2").arg(value).arg(paramName));
    const QString& name = names[value];
    if (name.isEmpty())
        query.SetParamIsNull(paramName, true);
    else
        query.SetParamAsString(paramName, name);
}

int GetEnumFieldIndex(const TtiQuery& query, const QString& fieldName, const QStringList& names) {
    const QString text = query.FieldAsString(fieldName);
    const int i = IndexOf(query.FieldIsNull(fieldName), text, names);
    if (i < 0)
        InvalidEnumValue(text, fieldName);
    return i;
}

int GetEnumFieldIndexByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names) {
    // One look at the cell serves the NULL test and the text; the field's name is needed only for the error.
    const QVariant& cell = query.FieldCellByIndex(fieldIndex);
    const bool isNull = TtiQuery::CellIsNull(cell);
    const QString text = TtiQuery::CellAsString(cell);
    const int i = IndexOf(isNull, text, names);
    if (i < 0)
        InvalidEnumValue(text, query.FieldName(fieldIndex));
    return i;
}

int EnumFeld(const TtiQuery& query, const QString& fieldName, const QStringList& names, const QString& datensatz,
             int neutral) {
    const QString text = query.FieldAsString(fieldName);
    const int i = IndexOf(query.FieldIsNull(fieldName), text, names);
    if (i >= 0)
        return i;
    // The row still loads: the odd text is noted and the caller's neutral value is returned as it
    // is, without a check against the table.
    UngueltigeWerte::Melden(datensatz, fieldName, text);
    return neutral;
}

int EnumFeldByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names, const QString& datensatz,
                    const QString& feld, int neutral) {
    // Wraps the finished text in a function for the overload below. Capturing by reference is
    // enough because the function is called, if at all, before this call returns.
    return EnumFeldByIndex(
        query, fieldIndex, names, [&datensatz] { return datensatz; }, feld, neutral);
}

int EnumFeldByIndex(const TtiQuery& query, int fieldIndex, const QStringList& names,
                    const std::function<QString()>& datensatz, const QString& feld, int neutral) {
    const QVariant& cell = query.FieldCellByIndex(fieldIndex);
    const QString text = TtiQuery::CellAsString(cell);
    const int i = IndexOf(TtiQuery::CellIsNull(cell), text, names);
    if (i >= 0)
        return i;
    // Only here, after a mismatch, is datensatz() called, so rows that fit never pay for building
    // the record's name.
    UngueltigeWerte::Melden(datensatz(), feld.isEmpty() ? query.FieldName(fieldIndex) : feld, text);
    return neutral;
}

int EnumZahlByIndex(const TtiQuery& query, int fieldIndex, int first, int last, const QString& datensatz,
                    const QString& feld, int neutral) {
    const QVariant& cell = query.FieldCellByIndex(fieldIndex);
    const qint64 value = TtiQuery::CellAsInteger(cell);
    // The range is compared in 64 bits before narrowing to int; otherwise 4294967297 would be cut
    // to 1 and could pass as a valid position.
    if (value >= first && value <= last)
        return int(value);
    UngueltigeWerte::Melden(datensatz, feld.isEmpty() ? query.FieldName(fieldIndex) : feld,
                            TtiQuery::CellAsString(cell));
    return neutral;
}

QString PersonDatensatz(const QString& nachname, const QString& rufname, const TOID& id) {
    return QStringLiteral("%1, %2 (Id %3)").arg(nachname, rufname, id.AsString());
}

void SetDateParam(TtiQuery& query, const QString& paramName, TDateTime value) {
    if (value.IsEmpty())
        query.SetParamIsNull(paramName, true);
    else
        query.SetParamAsDateTime(paramName, value);
}

TOID IdField(const TtiQuery& query, const QString& name) {
    TOID oid;
    oid.AssignFromTIQuery(query, name);
    return oid;
}

TOID IdFieldByIndex(const TtiQuery& query, int index) {
    TOID oid;
    const QVariant& cell = query.FieldCellByIndex(index);
    // A NULL cell skips the assignment and leaves the identifier as constructed, which is the null
    // identifier; a conversion to a number would lose that difference.
    if (!TtiQuery::CellIsNull(cell))
        oid.SetAsInteger(TtiQuery::CellAsInteger(cell));
    return oid;
}

void BindOid(TtiQuery& query, const TOID& oid, const QString& name) {
    if (oid.IsNull())
        query.SetParamIsNull(name, true);
    else
        oid.AssignToTIQuery(query, name);
}

void BindId(TtiQuery& query, const TtiObject* object, const QString& name) {
    // A missing object becomes a fresh null identifier, so both empty cases take the NULL branch
    // of BindOid.
    BindOid(query, object ? object->OID() : TOID(), name);
}

TDateTime DateField(const TtiQuery& query, const QString& name) {
    return query.FieldIsNull(name) ? TDateTime() : query.FieldAsDateTime(name);
}
