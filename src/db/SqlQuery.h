#pragma once
// A query or script on one TSqlConnection with MyDAC's parameter semantics: ":name" parameters are replaced
// client-side by literals that the driver itself escapes (QSqlDriver::formatValue); names inside quoted texts,
// identifiers in backquotes and comments are left alone, as are ":=" and "::". A name may occur several times and
// is matched without regard to case. A text may hold several statements; every result set is drained, the last
// one is kept for reading, and the rows affected of all statements are summed.
#include "base/DateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <vector>


class TSqlConnection;

// One parameter occurrence found in a statement text; exposed for the parser's tests and the fuzz target.
struct TSqlParamToken {
    int Start = 0;   // offset of the ':'
    int Length = 0;  // ':' plus the name
    QString Name;
};
// Finds the parameter occurrences of a text, in text order.
std::vector<TSqlParamToken> FindSqlParams(const QString& sql);

class TSqlQuery {
public:
    explicit TSqlQuery(TSqlConnection& connection);
    ~TSqlQuery();

    void SetSQL(const QString& sql);     // clears the parameter values and the result
    const QString& SQL() const { return FSQL; }

    // Parameter names in the order of their first appearance (the audit log writes them in this order).
    QStringList ParamNames() const;
    bool HasParam(const QString& name) const;

    // Typed binders; a name that does not occur in the text raises ESqlError.
    void SetParamAsString(const QString& name, const QString& value);
    void SetParamAsInteger(const QString& name, qint32 value);
    void SetParamAsInt64(const QString& name, qint64 value);
    void SetParamAsFloat(const QString& name, double value);
    void SetParamAsBoolean(const QString& name, bool value);
    void SetParamAsDateTime(const QString& name, TDateTime value);  // 0 is not NULL here: see SetParamIsNull
    void SetParamAsBlob(const QString& name, const QByteArray& value);
    void SetParamIsNull(const QString& name);
    void SetParam(const QString& name, const QVariant& value);           // a null QVariant binds NULL
    QVariant ParamValue(const QString& name) const;

    // The statement text with every parameter replaced by its literal; unbound parameters raise ESqlError.
    QString RenderedSQL() const;
    // "name := value" per parameter, in order of first appearance, one per line (audit log and error texts).
    QString ParamsAsText() const;

    // Runs the text. Failures raise ESqlError whose message carries the server's text, the statement and, for
    // changing statements, the parameters; ErrorNumber() of the exception is the server's number.
    void Open();                 // expects a result set (the last one is kept)
    qint64 ExecSQL();            // returns the rows affected, summed over all statements
    qint64 RowsAffected() const { return FRowsAffected; }
    QVariant LastInsertId() const { return FLastInsertId; }
    void Close();                // drops the kept rows

    // Reading the kept result set.
    bool Active() const { return FActive; }
    bool Eof() const;
    void Next();
    void First();
    int RecordCount() const { return int(FRows.size()); }
    int FieldCount() const;      // 0 at EOF, as the persistence framework expects
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;   // case-insensitive, first match; -1 when missing
    bool FieldIsNull(const QString& name) const;
    bool FieldIsNullByIndex(int index) const;
    QVariant FieldValue(const QString& name) const;      // raises ESqlError for an unknown field
    QVariant FieldValueByIndex(int index) const;
    QString FieldAsString(const QString& name) const;    // NULL gives ""
    qint32 FieldAsInteger(const QString& name) const;    // NULL gives 0
    qint64 FieldAsInt64(const QString& name) const;
    double FieldAsFloat(const QString& name) const;
    bool FieldAsBoolean(const QString& name) const;
    TDateTime FieldAsDateTime(const QString& name) const;  // NULL gives 0
    QByteArray FieldAsBlob(const QString& name) const;

private:
    struct TParam {
        QString Name;            // as first written in the text
        QVariant Value;
        bool Bound = false;
    };
    int ParamIndex(const QString& name) const;
    TParam& Param(const QString& name);
    void Run(bool wantResult);

    TSqlConnection& FConnection;
    QString FSQL;
    std::vector<TSqlParamToken> FTokens;
    std::vector<TParam> FParams;
    QStringList FFieldNames;
    std::vector<std::vector<QVariant>> FRows;
    int FRow = 0;
    bool FActive = false;
    qint64 FRowsAffected = 0;
    QVariant FLastInsertId;
};

