#pragma once
// TtiQueryMySQL: the query of the MySQL persistence layer, the framework's query on a TtiDatabaseMySQL. It
// reports rows affected (the guarded update relies on it), names itself in the SQL log and in the text of a failed
// statement, and tells the framework the kind and size of its fields.
#include "opf/DBMetaData.h"
#include "opf/Query.h"

class QIODevice;

class TtiQueryMySQL : public TtiQuery {
public:
    explicit TtiQueryMySQL(TtiDatabase& database);

    QString ClassName() const override { return QStringLiteral("TtiQueryMySQL"); }
    bool SupportsRowsAffected() const override { return true; }
    bool HasNativeLogicalType() const { return true; }

    // Drops the rows and the statement.
    void Reset();

    // By the server's column type: text columns up to varchar qfkString, longer text qfkLongString, whole numbers
    // qfkInteger, tinyint(1) qfkLogical, floats and decimals qfkFloat, dates and times qfkDateTime, binary
    // columns qfkBinary. Any other type raises EtiOPFException "Invalid FMyQuery.Fields[ pIndex ].DataType <..>".
    TtiQueryFieldKind FieldKind(int index) const;
    // The defined size of a string field in characters; 0 for the other kinds.
    int FieldSize(int index) const;

    // Writes the parameter's bytes into the stream.
    void AssignParamToStream(const QString& name, QIODevice& stream) const;
    // Copies the field's bytes into the stream, written from its start.
    void AssignFieldAsStream(const QString& name, QIODevice& stream) const;
    // The same by position; a field that is not binary raises EtiOPFProgrammerException
    // "Field index <n> not a TBlobField".
    void AssignFieldAsStreamByIndex(int index, QIODevice& stream) const;
};
