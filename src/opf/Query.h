#pragma once
// TtiQuery: the framework's query over TSqlQuery on one TtiDatabase, with the framework's method names. Integers
// go through the database as 32-bit values (SetParamAsInteger keeps the low 32 bits, FieldAsInteger reads a
// signed 32-bit value widened); SetParamAsInt64 and FieldAsInt64 carry 64 bits where a column needs them.
// Open and ExecSQL log the statement and the parameters at the framework's SQL severity.
#include "base/DateTime.h"
#include "db/SqlQuery.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QIODevice;
class TtiDatabase;

class TtiQuery {
public:
    explicit TtiQuery(TtiDatabase& database);
    virtual ~TtiQuery();
    TtiQuery(const TtiQuery&) = delete;
    TtiQuery& operator=(const TtiQuery&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TtiQuery"); }
    TtiDatabase& Database() const { return FDatabase; }
    // The query underneath, for what the framework does not wrap.
    TSqlQuery& SqlQuery() { return FQuery; }
    const TSqlQuery& SqlQuery() const { return FQuery; }

    QString SQLText() const { return FQuery.SQL(); }
    virtual void SetSQLText(const QString& sql);
    // A text without parameters, every value a literal in it (TSqlQuery::SetRenderedSQL).
    void SetRenderedSQLText(const QString& sql) { FQuery.SetRenderedSQL(sql); }

    virtual void SetParamAsString(const QString& name, const QString& value);
    virtual void SetParamAsInteger(const QString& name, qint64 value); // low 32 bits, signed: 2^32 + 5 -> 5
    virtual void SetParamAsInt64(const QString& name, qint64 value);
    virtual void SetParamAsFloat(const QString& name, double value);
    virtual void SetParamAsBoolean(const QString& name, bool value);
    virtual void SetParamAsDateTime(const QString& name, TDateTime value);
    virtual void SetParamAsBlob(const QString& name, const QByteArray& value);
    // Rewinds the stream and binds all of it as a BLOB.
    virtual void SetParamAsStream(const QString& name, QIODevice& stream);
    // True binds NULL; false does nothing.
    virtual void SetParamIsNull(const QString& name, bool isNull);

    QString ParamAsString(const QString& name) const;
    qint64 ParamAsInteger(const QString& name) const; // as a 32-bit value widened
    bool ParamIsNull(const QString& name) const;
    QStringList ParamNames() const { return FQuery.ParamNames(); }
    QString ParamsAsText() const { return FQuery.ParamsAsText(); }

    virtual void Open();
    // Open with the rows read as the server sends them (TSqlQuery::OpenStreamed): one SELECT of whole numbers and
    // texts, whose reader works on a row while the later ones are still coming.
    void OpenStreamed();
    virtual void Close();
    virtual qint64 ExecSQL(); // the rows affected
    qint64 RowsAffected() const { return FQuery.RowsAffected(); }
    virtual bool SupportsRowsAffected() const { return true; }
    bool Active() const { return FQuery.Active(); }
    bool Eof() const { return FQuery.Eof(); }
    void Next() { FQuery.Next(); }
    // A read visitor stops its row loop when this is false; Open sets it true again.
    bool ContinueScan() const { return FContinueScan; }
    void SetContinueScan(bool value) { FContinueScan = value; }
    // Counts the Opens of this query: a reader that finds its columns' positions once per result (instead of by name
    // for every row) looks them up again when this has changed.
    quint64 OpenCount() const { return FOpenCount; }

    int FieldCount() const { return FQuery.FieldCount(); } // 0 at the end of the rows
    QString FieldName(int index) const { return FQuery.FieldName(index); }
    int FieldIndex(const QString& name) const { return FQuery.FieldIndex(name); }

    QString FieldAsString(const QString& name) const;
    qint64 FieldAsInteger(const QString& name) const;
    qint64 FieldAsInt64(const QString& name) const;
    double FieldAsFloat(const QString& name) const;
    bool FieldAsBoolean(const QString& name) const;
    TDateTime FieldAsDateTime(const QString& name) const;
    QByteArray FieldAsBlob(const QString& name) const;
    bool FieldIsNull(const QString& name) const;

    QString FieldAsStringByIndex(int index) const;
    qint64 FieldAsIntegerByIndex(int index) const;
    double FieldAsFloatByIndex(int index) const;
    bool FieldAsBooleanByIndex(int index) const;
    TDateTime FieldAsDateTimeByIndex(int index) const;
    QByteArray FieldAsBlobByIndex(int index) const;
    bool FieldIsNullByIndex(int index) const;
    // The cell itself, for a reader that asks several things of one cell (NULL, then its value) without looking it
    // up each time; CellAsInteger and CellAsString read it as FieldAsIntegerByIndex and FieldAsStringByIndex do.
    const QVariant& FieldCellByIndex(int index) const { return FQuery.FieldRefByIndex(index); }
    static bool CellIsNull(const QVariant& cell) { return cell.isNull(); }
    static qint64 CellAsInteger(const QVariant& cell);
    static QString CellAsString(const QVariant& cell);

protected:
    void LogStatement(const QString& kind) const;

private:
    // What each way of opening does before the statement runs: the log, the scan flag, the count of opens.
    void StartOpen();

    TtiDatabase& FDatabase;
    TSqlQuery FQuery;
    bool FContinueScan = true;
    quint64 FOpenCount = 0;
};
