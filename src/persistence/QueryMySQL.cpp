/*
 * Translates what the MySQL client library reports about columns into the framework's field kinds
 * and sizes, and moves parameter and field bytes into streams. FieldKind is the centre: FieldSize
 * and AssignFieldAsStreamByIndex both ask it first. The native type code alone is not enough,
 * because the server uses the same codes for text and for bytes, so the Qt type of the column
 * decides between them.
 */
#include "persistence/QueryMySQL.h"

#include "opf/OpfException.h"

#include <QtCore/QIODevice>
#include <QtCore/QMetaType>

namespace {

// Column types of the client library (mysql_com.h), as Qt's driver passes them on.
enum : int {
    kTypeDecimal = 0,
    kTypeTiny = 1,
    kTypeShort = 2,
    kTypeLong = 3,
    kTypeFloat = 4,
    kTypeDouble = 5,
    kTypeTimestamp = 7,
    kTypeLongLong = 8,
    kTypeInt24 = 9,
    kTypeDate = 10,
    kTypeTime = 11,
    kTypeDateTime = 12,
    kTypeYear = 13,
    kTypeNewDate = 14,
    kTypeVarchar = 15,
    kTypeBit = 16,
    kTypeNewDecimal = 246,
    kTypeEnum = 247,
    kTypeSet = 248,
    kTypeTinyBlob = 249,
    kTypeMediumBlob = 250,
    kTypeLongBlob = 251,
    kTypeBlob = 252,
    kTypeVarString = 253,
    kTypeString = 254,
};

// TEXT and BLOB share their type codes, as do CHAR and BINARY; only the text variants arrive as
// QString.
bool IsTextType(const TSqlFieldType& type) {
    return type.MetaTypeId == QMetaType::QString;
}

void WriteFromStart(QIODevice& stream, const QByteArray& bytes) {
    stream.seek(0);
    stream.write(bytes);
}

} // namespace

TtiQueryMySQL::TtiQueryMySQL(TtiDatabase& database) : TtiQuery(database) {
    // Inside this constructor ClassName() resolves to this class's version, even for an object of
    // a derived class, which would have to set its own name again.
    SqlQuery().SetMessageClassName(ClassName());
}

void TtiQueryMySQL::Reset() {
    Close();
    SetSQLText(QString());
}

TtiQueryFieldKind TtiQueryMySQL::FieldKind(int index) const {
    const TSqlFieldType type = SqlQuery().FieldType(index);
    switch (type.NativeType) {
    case kTypeTiny:
        // The length decides: tinyint(1) is logical, tinyint(4) an integer.
        return type.Length == 1 ? qfkLogical : qfkInteger;
    case kTypeShort:
    case kTypeLong:
    case kTypeLongLong:
    case kTypeInt24:
    case kTypeYear:
        return qfkInteger;
    case kTypeFloat:
    case kTypeDouble:
    case kTypeDecimal:
    case kTypeNewDecimal:
        return qfkFloat;
    case kTypeTimestamp:
    case kTypeDate:
    case kTypeTime:
    case kTypeDateTime:
    case kTypeNewDate:
        return qfkDateTime;
    case kTypeVarchar:
    case kTypeVarString:
    case kTypeString:
    case kTypeEnum:
    case kTypeSet:
        // A varchar column gives qfkString, a varbinary column with the same type code qfkBinary.
        return IsTextType(type) ? qfkString : qfkBinary;
    case kTypeTinyBlob:
    case kTypeMediumBlob:
    case kTypeLongBlob:
    case kTypeBlob:
        return IsTextType(type) ? qfkLongString : qfkBinary;
    default:
        // kTypeBit has no case above, so a BIT column ends here as well.
        throw EtiOPFException(QStringLiteral("Invalid FMyQuery.Fields[ pIndex ].DataType <%1>").arg(type.NativeType));
    }
}

int TtiQueryMySQL::FieldSize(int index) const {
    if (FieldKind(index) != qfkString)
        return 0;
    // The server gives the length in bytes of the connection's character set, which is always utf8mb4 here.
    constexpr int kBytesPerCharacter = 4;
    // A varchar(50) is reported with 200 bytes, and 200 / 4 gives 50 characters.
    return SqlQuery().FieldType(index).Length / kBytesPerCharacter;
}

void TtiQueryMySQL::AssignParamToStream(const QString& name, QIODevice& stream) const {
    const QVariant value = SqlQuery().ParamValue(name);
    // Text is encoded explicitly as UTF-8. Unlike the field methods below, this writes at the
    // stream's current position without seeking to the start.
    stream.write(value.metaType().id() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray());
}

void TtiQueryMySQL::AssignFieldAsStream(const QString& name, QIODevice& stream) const {
    WriteFromStart(stream, FieldAsBlob(name));
}

void TtiQueryMySQL::AssignFieldAsStreamByIndex(int index, QIODevice& stream) const {
    // The kind is checked before the stream is touched, so a refused field leaves it unchanged.
    // Long text is refused too, as its kind is qfkLongString; AssignFieldAsStream makes no such
    // check.
    if (FieldKind(index) != qfkBinary)
        throw EtiOPFProgrammerException(QStringLiteral("Field index <%1> not a TBlobField").arg(index));
    WriteFromStart(stream, FieldAsBlobByIndex(index));
}
