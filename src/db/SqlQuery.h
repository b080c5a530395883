#pragma once
// A query or script on one TSqlConnection with MyDAC's parameter semantics: ":name" parameters are replaced
// client-side by literals as the driver itself escapes them (QSqlDriver::formatValue); names inside quoted texts,
// identifiers in backquotes and comments are left alone, as are ":=" and "::". A name may occur several times and
// is matched without regard to case. A text may hold several statements; every result set is drained, the last
// one that has columns is kept for reading, and the rows affected of all statements are summed.
#include "base/DateTime.h"
#include "db/SqlParams.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <vector>

class ESqlError;
class QSqlDatabase;
class TSqlConnection;
struct st_mysql;
struct st_mysql_res;

// What the server said about one column of the kept result set: Qt's value type, the client library's column type
// (MYSQL_TYPE_...), its length as the server reports it (bytes of the connection's character set) and its digits
// after the decimal point.
struct TSqlFieldType {
    int MetaTypeId = 0;
    int NativeType = -1;
    int Length = 0;
    int Precision = 0;
};

class TSqlQuery {
public:
    explicit TSqlQuery(TSqlConnection& connection);
    ~TSqlQuery();

    void SetSQL(const QString& sql); // clears the parameter values and the result
    // A text whose values are literals already (a set-based visitor's joined rows, megabytes of them): SetSQL
    // without looking for parameters in it, so it has none.
    void SetRenderedSQL(const QString& sql);
    // The class name that the log of a failure names before ": [Prepare] " (default "TSqlQuery"); a wrapping query
    // class gives its own.
    void SetMessageClassName(const QString& name) { FMessageClassName = name; }
    // A server refusal with this number is one the caller handles as part of its work: it is thrown as any other
    // but not logged as a failure (0: every refusal is logged).
    void SetExpectedRefusal(int errorNumber) { FExpectedRefusal = errorNumber; }
    const QString& SQL() const { return FSQL; }

    // A name (schema, table) from outside the program as a quoted identifier: in backquotes, inner ones doubled.
    // Names are never pasted into a statement bare.
    static QString QuoteIdentifier(const QString& name);

    // Parameter names in the order of their first appearance (the audit log writes them in this order).
    QStringList ParamNames() const;
    bool HasParam(const QString& name) const;

    // Typed binders; a name that does not occur in the text raises ESqlError, and so does a float that is not finite
    // (the server has no literal for it).
    void SetParamAsString(const QString& name, const QString& value);
    void SetParamAsInteger(const QString& name, qint32 value);
    void SetParamAsInt64(const QString& name, qint64 value);
    void SetParamAsFloat(const QString& name, double value);
    void SetParamAsBoolean(const QString& name, bool value);
    void SetParamAsDateTime(const QString& name, TDateTime value); // 0 is not NULL here: see SetParamIsNull
    void SetParamAsBlob(const QString& name, const QByteArray& value);
    void SetParamIsNull(const QString& name);
    void SetParam(const QString& name, const QVariant& value); // a null QVariant binds NULL
    QVariant ParamValue(const QString& name) const;

    // The statement text with every parameter replaced by its literal; unbound parameters raise ESqlError. With
    // `from`, the text from there on, which must hold every parameter (a one-row INSERT's values without its head).
    QString RenderedSQL(qsizetype from = 0) const;
    // RenderedSQL(from) appended to `out` (a joined statement's rows); nothing is appended when it raises.
    void AppendRenderedSQL(QString& out, qsizetype from = 0) const;
    // The literal one parameter is rendered as; an unknown or unbound parameter raises ESqlError.
    QString ParamLiteral(const QString& name) const;
    // "name := value" per parameter, in order of first appearance, one per line (CR LF between them), the value as
    // its literal; parameters whose name holds "Passwort" or "Password" show "***" (audit log and error texts).
    QString ParamsAsText() const;

    // Runs the text. A statement the server refuses raises ESqlError whose message is a German sentence of what was
    // not done and why (naming the column where the server does), with no statement and no value in it; its
    // ErrorNumber() is the server's number. The server's text, the statement and, for ExecSQL, the parameters go
    // to the log "Main" at error level.
    void Open(); // reads a result set (the last one with columns; none leaves the query active at EOF)
    // Opens one SELECT whose rows are read as the server sends them: each Next() takes the next row from the
    // connection, so that a reader works on the first rows while the server still makes the later ones. Its cells
    // are those Open gives; a text of several statements raises ESqlError. Until
    // its last row is read, any other statement on the connection (a query, a transaction, closing it) first takes
    // the rest of its rows, which the query keeps for reading. The rows passed are dropped on the way (First()
    // raises ESqlError once they are); RecordCount() counts the rows read so far.
    void OpenStreamed();
    qint64 ExecSQL(); // returns the rows affected, summed over all statements
    qint64 RowsAffected() const { return FRowsAffected; }
    QVariant LastInsertId() const { return FLastInsertId; }
    void Close(); // drops the kept rows

    // Reading the kept result set.
    bool Active() const { return FActive; }
    bool Eof() const;
    void Next();
    void First();
    int RecordCount() const { return int(FRowsDropped + FRowCount); }
    int FieldCount() const; // 0 at EOF, as the persistence framework expects
    // The columns of the kept result set, also when it has no rows (the report view's structure-only build).
    int ColumnCount() const { return int(FFieldNames.size()); }
    QString FieldName(int index) const;
    TSqlFieldType FieldType(int index) const;  // raises ESqlError for an index out of range
    int FieldIndex(const QString& name) const; // case-insensitive, first match; -1 when missing
    bool FieldIsNull(const QString& name) const;
    bool FieldIsNullByIndex(int index) const;
    QVariant FieldValue(const QString& name) const; // raises ESqlError for an unknown field
    QVariant FieldValueByIndex(int index) const;
    // The cell itself, valid until the query moves on (a null one at EOF); raises as FieldValueByIndex does.
    const QVariant& FieldRefByIndex(int index) const;
    QString FieldAsString(const QString& name) const; // NULL gives ""
    qint32 FieldAsInteger(const QString& name) const; // NULL gives 0
    qint64 FieldAsInt64(const QString& name) const;
    // A cell as a whole number: the cells of integer columns read in place (readers ask for some in every row, and
    // QVariant's conversion was most of their cost), any other value through that conversion.
    static qint64 CellAsInt64(const QVariant& cell);
    double FieldAsFloat(const QString& name) const;
    bool FieldAsBoolean(const QString& name) const;
    TDateTime FieldAsDateTime(const QString& name) const; // NULL gives 0
    QByteArray FieldAsBlob(const QString& name) const;

private:
    enum class TKind { Null, String, Integer, Int64, Float, Boolean, DateTime, Blob };
    struct TParam {
        QString Name; // as first written in the text
        TKind Kind = TKind::Null;
        QVariant Value; // TDateTime as its double
        bool Bound = false;
    };
    int ParamIndex(const QString& name) const;
    TParam& Param(const QString& name);
    void Bind(const QString& name, TKind kind, QVariant value); // the value moved in, not copied
    template <class T> void BindInPlace(const QString& name, TKind kind, const T& value);
    QString Literal(const TParam& param) const;
    // The literal appended to `out`; ownStrings is whether strings are escaped here (-1: not yet asked).
    void AppendLiteral(QString& out, const TParam& param, int& ownStrings) const;
    // The room the literal of `param` takes at most when written here (WriteOwnLiteral), or -1 when the driver
    // writes it; ownStrings as AppendLiteral takes it.
    qsizetype OwnLiteralRoom(const TParam& param, int& ownStrings) const;
    // The literal of a `param` OwnLiteralRoom gave room for, written at `out`; the end of what was written, or
    // nullptr for a value the driver must write after all (a lone surrogate, a date outside the years 1 to 9999).
    static char16_t* WriteOwnLiteral(char16_t* out, const TParam& param);
    // The kept result and counts dropped for a new statement; ESqlError when the connection is not open.
    void StartRun();
    void Run(bool wantResult);
    // The text run on the client library's connection, or through another driver; true when a result set was kept.
    bool RunOnClient(st_mysql* mysql, const QByteArray& text);
    bool RunOnDriver(QSqlDatabase& db, const QString& text);
    const QVariant& Field(const QString& name) const;
    [[noreturn]] void ThrowWithStatement(const ESqlError& error, bool withParams) const;
    // The streamed read (OpenStreamed): the next row appended to the kept ones (false after the last, when the
    // read is over); the rest of the rows (the connection asks for it before another statement); the end of the read
    // (the client library's result freed, the connection told).
    bool FetchStreamedRow();
    void ReadRest();
    void EndStream() noexcept;
    // The rendered text run for reading ahead (db/SqlVorauslesen.h): false when it failed or gave no result set;
    // a failure is neither thrown nor logged, as the caller sends the text again and hears of it then.
    bool OpenAhead() noexcept;
    friend class TSqlConnection;
    friend class TSqlVorauslesen;

    TSqlConnection& FConnection;
    QString FSQL;
    std::vector<TSqlParamToken> FTokens;
    std::vector<int> FTokenParams;   // index into FParams per token
    std::vector<TParam> FParams;     // in order of first appearance
    QHash<QString, int> FParamIndex; // lower-case name and the text's spelling -> index into FParams
    // The parameter after the one last looked up: the next one bound, mostly.
    mutable std::size_t FNextParam = 0;
    QStringList FFieldNames;
    // Names FieldIndex has looked up in the kept result set, with their positions (-1 for a missing one).
    struct TFieldLookup {
        QString Name;
        int Index = -1;
    };
    mutable std::vector<TFieldLookup> FFieldLookups;
    mutable std::size_t FNextLookup = 0; // one past the entry found last
    std::vector<TSqlFieldType> FFieldTypes;
    QString FMessageClassName = QStringLiteral("TSqlQuery");
    int FExpectedRefusal = 0;
    // The kept rows: FRowCount rows of FColumns cells each, row after row.
    QList<QVariant> FCells;
    std::size_t FColumns = 0;
    std::size_t FRowCount = 0;
    std::size_t FRowsDropped = 0; // rows of a streamed read passed and dropped before the kept ones
    int FRow = 0;
    st_mysql* FStreamConnection = nullptr;
    st_mysql_res* FStream = nullptr; // the open streamed read's result; nullptr when none
    std::vector<char> FStreamDirect; // per column of the streamed read: read directly, else as the driver reads it
    bool FActive = false;
    qint64 FRowsAffected = 0;
    QVariant FLastInsertId;
};
