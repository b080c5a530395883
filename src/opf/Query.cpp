/*
 * Wraps a TSqlQuery on one database's connection and adds the framework's logging, 32-bit integers
 * and access to columns by position. A caller sets the text and the parameters, then calls Open or
 * OpenStreamed and reads fields row by row, or calls ExecSQL. Both ways of opening pass through
 * StartOpen, which resets the scan flag and raises the open count before the statement runs. Most
 * calls go straight to the query underneath; the by-position reads convert the cells here.
 */
#include "opf/Query.h"

#include "opf/Database.h"
#include "opf/OpfLog.h"

#include <QtCore/QIODevice>

namespace {

// Keeps the low 32 bits and reads them as a signed number: 4294967301 (2^32 + 5) gives 5, and
// 4294967295 gives -1. Values already in the signed 32-bit range come back unchanged.
qint64 Low32(qint64 value) {
    return qint64(qint32(quint32(quint64(value) & 0xffffffffu)));
}

} // namespace

// Keeps a reference to the database, which must outlive the query. The connection is fetched once,
// here.
TtiQuery::TtiQuery(TtiDatabase& database) : FDatabase(database), FQuery(database.Connection()) {}

TtiQuery::~TtiQuery() = default;

void TtiQuery::SetSQLText(const QString& sql) {
    FQuery.SetSQL(sql);
}

void TtiQuery::SetParamAsString(const QString& name, const QString& value) {
    FQuery.SetParamAsString(name, value);
}

void TtiQuery::SetParamAsInteger(const QString& name, qint64 value) {
    FQuery.SetParamAsInteger(name, qint32(Low32(value)));
}

void TtiQuery::SetParamAsInt64(const QString& name, qint64 value) {
    FQuery.SetParamAsInt64(name, value);
}

void TtiQuery::SetParamAsFloat(const QString& name, double value) {
    FQuery.SetParamAsFloat(name, value);
}

void TtiQuery::SetParamAsBoolean(const QString& name, bool value) {
    FQuery.SetParamAsBoolean(name, value);
}

void TtiQuery::SetParamAsDateTime(const QString& name, TDateTime value) {
    FQuery.SetParamAsDateTime(name, value);
}

void TtiQuery::SetParamAsBlob(const QString& name, const QByteArray& value) {
    FQuery.SetParamAsBlob(name, value);
}

void TtiQuery::SetParamAsStream(const QString& name, QIODevice& stream) {
    // Without the rewind, a stream that was just written or partly read would bind only what
    // follows its current position. Afterwards the stream stands at its end, and its whole content
    // has been held in memory.
    stream.seek(0);
    FQuery.SetParamAsBlob(name, stream.readAll());
}

void TtiQuery::SetParamIsNull(const QString& name, bool isNull) {
    // Passing false does not undo a NULL set earlier.
    if (isNull)
        FQuery.SetParamIsNull(name);
}

QString TtiQuery::ParamAsString(const QString& name) const {
    return FQuery.ParamValue(name).toString();
}

qint64 TtiQuery::ParamAsInteger(const QString& name) const {
    // A parameter bound with 64 bits is cut here too; text that is not a number reads as 0.
    return Low32(FQuery.ParamValue(name).toLongLong());
}

bool TtiQuery::ParamIsNull(const QString& name) const {
    return FQuery.ParamValue(name).isNull();
}

void TtiQuery::LogStatement(const QString& kind) const {
    // Returns before the parameters are turned into text, which would be wasted work when nothing
    // is written.
    if (!tiLogEnabled(lsSQL))
        return;
    // ClassName is virtual, so the log shows the derived class. An update run through ExecSQL
    // appears as "TtiQuery: [Prepare] UPDATE ...", an opened query without the bracketed part.
    tiLog(lsSQL, ClassName() + QStringLiteral(": ") + kind + FQuery.SQL());
    tiLog(lsSQL, ClassName() + QStringLiteral(": [Params] ") + FQuery.ParamsAsText());
}

void TtiQuery::StartOpen() {
    LogStatement(QString());
    // If the reader of the previous result stopped its loop by setting this to false, the next
    // result would otherwise end early as well.
    FContinueScan = true;
    // Counted before the statement runs, so a failed open counts too; a reader with remembered
    // column positions then merely looks them up again.
    ++FOpenCount;
}

void TtiQuery::Open() {
    StartOpen();
    FQuery.Open();
}

void TtiQuery::OpenStreamed() {
    StartOpen();
    FQuery.OpenStreamed();
}

void TtiQuery::Close() {
    FQuery.Close();
}

qint64 TtiQuery::ExecSQL() {
    // Logged before execution, so a statement that fails is in the log as well. Scan flag and open
    // count stay as they are, since there are no rows to read.
    LogStatement(QStringLiteral("[Prepare] "));
    return FQuery.ExecSQL();
}

QString TtiQuery::FieldAsString(const QString& name) const {
    return FQuery.FieldAsString(name);
}

qint64 TtiQuery::FieldAsInteger(const QString& name) const {
    return FQuery.FieldAsInteger(name);
}

qint64 TtiQuery::FieldAsInt64(const QString& name) const {
    return FQuery.FieldAsInt64(name);
}

double TtiQuery::FieldAsFloat(const QString& name) const {
    return FQuery.FieldAsFloat(name);
}

bool TtiQuery::FieldAsBoolean(const QString& name) const {
    return FQuery.FieldAsBoolean(name);
}

TDateTime TtiQuery::FieldAsDateTime(const QString& name) const {
    return FQuery.FieldAsDateTime(name);
}

QByteArray TtiQuery::FieldAsBlob(const QString& name) const {
    return FQuery.FieldAsBlob(name);
}

bool TtiQuery::FieldIsNull(const QString& name) const {
    return FQuery.FieldIsNull(name);
}

// By position, for rows whose column names repeat (joins). The conversions are the query's by-name ones; a
// date column whose name an earlier column of the row carries as well falls back to Qt's own date conversion.
QString TtiQuery::FieldAsStringByIndex(int index) const {
    return CellAsString(FQuery.FieldRefByIndex(index));
}

qint64 TtiQuery::FieldAsIntegerByIndex(int index) const {
    return CellAsInteger(FQuery.FieldRefByIndex(index));
}

QString TtiQuery::CellAsString(const QVariant& cell) {
    // A cell that already holds a QString is copied directly, without going through QVariant's
    // conversion.
    if (cell.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(cell.constData());
    // A NULL cell holds no value at all: its text is the empty one, without the conversion's lookup.
    if (!cell.isValid())
        return QString();
    return cell.toString();
}

qint64 TtiQuery::CellAsInteger(const QVariant& cell) {
    // Reads the full 64 bits first and cuts them afterwards, so a cell of 4294967301 gives 5,
    // matching SetParamAsInteger.
    return Low32(TSqlQuery::CellAsInt64(cell));
}

double TtiQuery::FieldAsFloatByIndex(int index) const {
    // A NULL or a text that is not a number gives 0; a caller that must tell these from a real 0
    // asks FieldIsNullByIndex first.
    return FQuery.FieldValueByIndex(index).toDouble();
}

bool TtiQuery::FieldAsBooleanByIndex(int index) const {
    return FQuery.FieldValueByIndex(index).toBool();
}

TDateTime TtiQuery::FieldAsDateTimeByIndex(int index) const {
    const QVariant value = FQuery.FieldValueByIndex(index);
    const QString name = FQuery.FieldName(index);
    // The by-name conversion may be used only if the name leads back to this column. In a join
    // with the columns id, created, id, created, index 1 passes, while index 3 finds 1 and takes
    // the conversion below.
    if (FQuery.FieldIndex(name) == index)
        return FQuery.FieldAsDateTime(name);
    if (value.isNull())
        return TDateTime();
    // A pure date has no time of day and is converted as a date; other values go through
    // QDateTime.
    if (value.metaType().id() == QMetaType::QDate)
        return TDateTime::FromDate(value.toDate());
    return TDateTime::FromDateTime(value.toDateTime());
}

QByteArray TtiQuery::FieldAsBlobByIndex(int index) const {
    const QVariant value = FQuery.FieldValueByIndex(index);
    // Text becomes its UTF-8 bytes, so "ä" gives two bytes.
    return value.metaType().id() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
}

bool TtiQuery::FieldIsNullByIndex(int index) const {
    return FQuery.FieldIsNullByIndex(index);
}
