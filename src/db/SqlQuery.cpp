#include "db/SqlQuery.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlVorauslesen.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtSql/QSqlResult>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <mysql.h>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

QString NotFound(const QString& what, const QString& name) {
    return QStringLiteral("TSqlQuery: %1 \"%2\" not found").arg(what, name);
}

bool IsSecret(const QString& name) {
    return name.contains(QLatin1String("passwort"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// One field per value type and thread, refilled for each literal: a save renders some ten values per row, and a
// field built for each cost an allocation and its release beside the driver's formatting.
QSqlField& FieldOf(QMetaType type) {
    thread_local std::vector<std::pair<int, QSqlField>> fields;
    for (auto& [id, field] : fields)
        if (id == type.id())
            return field;
    fields.emplace_back(type.id(), QSqlField(QStringLiteral("p"), type));
    return fields.back().second;
}

QString FormatField(const QSqlDriver* driver, QMetaType type, const QVariant& value) {
    QSqlField& field = FieldOf(type);
    field.setValue(value);
    QString literal = driver->formatValue(field);
    // The field keeps no value (a password among them) beyond its literal.
    field.clear();
    return literal;
}

// "yyyy-MM-dd hh:mm:ss" as QDate's and QTime's toString write it. Their formats go through the calendar and the
// locale for each value, which a save's rows pay for every date they bind; the years a DATETIME column holds
// (and every year from 1 to 9999) are written here directly.
// A date and time of day from the first year to the last as "yyyy-MM-dd hh:mm:ss", written at `out` (room for 19
// characters); the end of what was written, or nullptr for any other date or time.
char16_t* WriteDateTime(char16_t* out, const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999)
        return nullptr;
    const auto put = [&](int pos, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[pos + i] = char16_t(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    out[4] = u'-';
    put(5, date.month(), 2);
    out[7] = u'-';
    put(8, date.day(), 2);
    out[10] = u' ';
    put(11, time.hour(), 2);
    out[13] = u':';
    put(14, time.minute(), 2);
    out[16] = u':';
    put(17, time.second(), 2);
    return out + 19;
}

QString DateTimeText(const QDate& date, const QTime& time) {
    char16_t text[19];
    if (!WriteDateTime(text, date, time))
        return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
               time.toString(QStringLiteral("hh:mm:ss"));
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

// Days and time of day as TDateTime composes them (a negative date carries its time with the opposite sign).
TDateTime ComposeDateTime(const QDate& date, const QTime& time) {
    const double day = TDateTime::FromDate(date).Value();
    const double fraction = TDateTime::FromTime(time).Value();
    return TDateTime(day < 0 ? day - fraction : day + fraction);
}

TDateTime DateTimeFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TDateTime();
    if (t.size() <= 12 && t.contains(':'))
        return TDateTime::FromTime(QTime::fromString(t, Qt::ISODateWithMs));
    const QDate date = QDate::fromString(t.left(10), Qt::ISODate);
    const QTime time = t.size() > 11 ? QTime::fromString(t.mid(11), Qt::ISODateWithMs) : QTime(0, 0);
    if (date.isValid() && time.isValid())
        return ComposeDateTime(date, time);
    // The server's zero date: no date at all.
    if (t.startsWith(QLatin1String("0000-00-00")))
        return TDateTime();
    throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
}

// The client library's object in a handle the driver gives out; nullptr when the handle holds something else.
template <class T> T* ClientHandle(const QVariant& handle) {
    // The driver's metatype and ours are two registrations of one pointer type: the same name.
    if (qstrcmp(handle.metaType().name(), QMetaType::fromType<T*>().name()) != 0)
        return nullptr;
    return *static_cast<T* const*>(handle.constData());
}

// Whether a column's cells can be taken from the client library's row as the driver's own cell reader gives them:
// whole numbers, texts and binary strings (the driver's types for them). Dates, times of day with a date,
// floating-point and decimal numbers and bit fields go the driver's way.
bool DirectColumn(const TSqlFieldType& type) {
    if (type.NativeType == MYSQL_TYPE_BIT)
        return false;
    switch (type.MetaTypeId) {
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// The whole text as a decimal number of T, as std::from_chars reads it (a minus sign only for a signed T, digits
// only, false past T's range), in a loop of its own: the library's general reader costs several times as much for
// the few digits of a key.
template <class T> bool WholeNumber(const char* text, unsigned long length, T& value) {
    using U = std::make_unsigned_t<T>;
    const char* p = text;
    const char* const end = text + length;
    bool negative = false;
    if constexpr (std::is_signed_v<T>)
        if (p != end && *p == '-') {
            negative = true;
            ++p;
        }
    if (p == end)
        return false;
    const U limit = negative ? U(U(std::numeric_limits<T>::max()) + 1u) : U(std::numeric_limits<T>::max());
    const U limitTens = limit / 10u;
    const unsigned limitLast = unsigned(limit % 10u);
    U magnitude = 0;
    for (; p != end; ++p) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
        if (digit > 9u)
            return false;
        if (magnitude > limitTens || (magnitude == limitTens && digit > limitLast))
            return false;
        magnitude = U(magnitude * 10u + digit);
    }
    value = negative ? T(U(U(0) - magnitude)) : T(magnitude);
    return true;
}

// A non-NULL cell of a direct column as the driver's reader makes it: the text decoded from UTF-8, a whole number
// read from that text (with the text's own conversion for anything but plain digits, so that its answers hold for
// every text), binary strings as bytes.
// Most texts of a school's rows are plain ASCII, whose UTF-8 decoding is the bytes widened: the cheaper widening
// makes the same text, and any other byte leaves the text to the decoder (which also replaces invalid sequences).
QString TextCell(const char* text, unsigned long length) {
    // Eight bytes at a time, then the rest one by one.
    std::uint64_t any = 0;
    unsigned long i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + i, 8);
        any |= word;
    }
    for (; i < length; ++i)
        any |= static_cast<unsigned char>(text[i]);
    if (length > 0 && (any & 0x8080808080808080u) == 0)
        return QString::fromLatin1(text, qsizetype(length));
    return QString::fromUtf8(text, qsizetype(length));
}

QVariant DirectCell(int metaTypeId, const char* text, unsigned long length) {
    const auto asText = [&] { return TextCell(text, length); };
    switch (metaTypeId) {
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int: {
        int value = 0;
        return QVariant(WholeNumber(text, length, value) ? value : asText().toInt());
    }
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt: {
        uint value = 0;
        return QVariant(WholeNumber(text, length, value) ? value : asText().toUInt());
    }
    case QMetaType::LongLong: {
        qlonglong value = 0;
        return QVariant(WholeNumber(text, length, value) ? value : asText().toLongLong());
    }
    case QMetaType::ULongLong: {
        qulonglong value = 0;
        return QVariant(WholeNumber(text, length, value) ? value : asText().toULongLong());
    }
    case QMetaType::QByteArray:
        return QVariant(QByteArray(text, qsizetype(length)));
    default:
        return QVariant(asText());
    }
}

// A non-NULL cell of a column that is no direct column, as the MySQL driver's reader makes it from the row's text:
// a floating-point or decimal number as a double (no value for a text that is none), a date or date and time by ISO
// reading (the server's 14-digit timestamp spelt out first), anything else (a bit field too) as its text.
QVariant DriverCell(const TSqlFieldType& type, const char* text, unsigned long length) {
    QString value = QString::fromUtf8(text, qsizetype(length));
    switch (type.MetaTypeId) {
    case QMetaType::Double: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case QMetaType::QDate:
        return value.isEmpty() ? QVariant(QDate()) : QVariant(QDate::fromString(value, Qt::ISODate));
    case QMetaType::QDateTime:
        if (value.isEmpty())
            return QVariant(QDateTime());
        if (value.size() == 14)
            value.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
        return QVariant(QDateTime::fromString(value, Qt::ISODate));
    default:
        return QVariant(value);
    }
}

// The client library's connection behind the Qt connection; nullptr for another driver.
MYSQL* ClientConnection(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    return driver ? ClientHandle<MYSQL>(driver->handle()) : nullptr;
}

// The server's refusal as the query first raises it: its text in both places, until ThrowWithStatement puts the
// German sentence in the message.
ESqlError ServerError(const QString& text, int number) {
    return ESqlError(text, number, text, QString(), QString());
}

ESqlError ClientError(MYSQL* mysql) {
    return ServerError(QString::fromUtf8(mysql_error(mysql)), int(mysql_errno(mysql)));
}

// What a refused statement did not do, by its first word.
QString NotDone(const QString& sql) {
    static const QRegularExpression firstWord(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    const QString word = firstWord.match(sql).captured(1).toUpper();
    if (word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("SHOW"))
        return QStringLiteral("Die Daten wurden nicht gelesen");
    if (word == QLatin1String("DELETE") || word == QLatin1String("TRUNCATE"))
        return QStringLiteral("Die Daten wurden nicht gelöscht");
    if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("REPLACE"))
        return QStringLiteral("Die Daten wurden nicht gespeichert");
    return QStringLiteral("Die Anweisung wurde nicht ausgeführt");
}

// The results of the statements after the first of a text, read and dropped, so that the connection is free again.
void DrainResults(MYSQL* mysql) {
    while (mysql && mysql_more_results(mysql) && mysql_next_result(mysql) == 0)
        if (MYSQL_RES* result = mysql_store_result(mysql))
            mysql_free_result(result);
}

// Qt's value type for a column, as its MySQL driver gives it in the record of a result (QSqlField::metaType).
int DriverMetaTypeId(enum_field_types type, unsigned flags) {
    const bool unsignedColumn = (flags & UNSIGNED_FLAG) != 0;
    switch (type) {
    case MYSQL_TYPE_TINY:
        return unsignedColumn ? QMetaType::UChar : QMetaType::Char;
    case MYSQL_TYPE_SHORT:
        return unsignedColumn ? QMetaType::UShort : QMetaType::Short;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return unsignedColumn ? QMetaType::UInt : QMetaType::Int;
    case MYSQL_TYPE_YEAR:
        return QMetaType::Int;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG:
        return unsignedColumn ? QMetaType::ULongLong : QMetaType::LongLong;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType::Double;
    case MYSQL_TYPE_DATE:
        return QMetaType::QDate;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType::QDateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        return (flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString;
    default: // TIME (beyond a day's hours), ENUM, SET and the rest come as texts
        return QMetaType::QString;
    }
}

// The columns of a client result: their names, their types as the driver reads them, and per column whether its
// cells are read directly (1) or as the driver reads them (0).
struct TClientColumns {
    QStringList Names;
    std::vector<TSqlFieldType> Types;
    std::vector<char> Direct;
};

TClientColumns ClientColumns(MYSQL_RES* result) {
    TClientColumns columns;
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& field = fields[i];
        columns.Names << QString::fromUtf8(field.name, qsizetype(field.name_length));
        columns.Types.push_back(
            {DriverMetaTypeId(field.type, field.flags), int(field.type), int(field.length), int(field.decimals)});
        columns.Direct.push_back(DirectColumn(columns.Types.back()) ? 1 : 0);
    }
    return columns;
}

// The date-and-time cells of one result set by their text. A local date and time is made through the C library's
// mktime, which looks at the time zone file on disk each time: a result of pupils and guardians repeats a few
// thousand dates over tens of thousands of rows, and that look cost more than the rest of reading a date. The same
// text gives the same value, so each distinct one is made once per result; a result of ever new ones stops keeping
// them.
class TDatumsZellen {
public:
    QVariant Zelle(const TSqlFieldType& type, const char* text, unsigned long length) {
        if (type.MetaTypeId != QMetaType::QDateTime)
            return DriverCell(type, text, length);
        const auto hit = FZellen.constFind(QByteArray::fromRawData(text, qsizetype(length)));
        if (hit != FZellen.constEnd())
            return hit.value();
        QVariant zelle = DriverCell(type, text, length);
        if (FZellen.size() < kHoechstens)
            FZellen.insert(QByteArray(text, qsizetype(length)), zelle);
        return zelle;
    }

private:
    static constexpr qsizetype kHoechstens = 20000;
    QHash<QByteArray, QVariant> FZellen;
};

// Appends the cells of one row in column order; dates and times through `datumsZellen` when given.
void AppendRowCells(QList<QVariant>& cells, MYSQL_ROW values, const unsigned long* lengths,
                    const std::vector<TSqlFieldType>& types, const std::vector<char>& direct,
                    TDatumsZellen* datumsZellen = nullptr) {
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!values[i])
            cells.emplace_back();
        else if (direct[i])
            cells.emplace_back(DirectCell(types[i].MetaTypeId, values[i], lengths[i]));
        else if (datumsZellen)
            cells.emplace_back(datumsZellen->Zelle(types[i], values[i], lengths[i]));
        else
            cells.emplace_back(DriverCell(types[i], values[i], lengths[i]));
    }
}

} // namespace

TSqlQuery::TSqlQuery(TSqlConnection& connection) : FConnection(connection) {}

TSqlQuery::~TSqlQuery() {
    EndStream();
}

QString TSqlQuery::QuoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

void TSqlQuery::SetSQL(const QString& sql) {
    Close();
    FRowsAffected = 0;
    FLastInsertId = QVariant();
    // The same text again (a visitor sets its statement once per object): its parameters are known already and
    // only their values go.
    // A visitor's text is one literal each time, the very same characters, which need no comparing.
    if (!FSQL.isNull() && ((sql.constData() == FSQL.constData() && sql.size() == FSQL.size()) || sql == FSQL)) {
        // A value stays until the next is bound in its place (an unbound one reads as none): a row's some ten
        // values cleared and bound again cost more than the statement's own rendering.
        FNextParam = 0;
        for (TParam& param : FParams) {
            param.Kind = TKind::Null;
            param.Bound = false;
        }
        return;
    }
    FSQL = sql;
    FTokens = FindSqlParams(sql);
    FNextParam = 0;
    FParams.clear();
    FParamIndex.clear();
    FTokenParams.clear();
    FTokenParams.reserve(FTokens.size());
    for (const TSqlParamToken& token : FTokens) {
        const QString key = token.Name.toLower();
        auto it = FParamIndex.constFind(key);
        if (it == FParamIndex.constEnd()) {
            it = FParamIndex.insert(key, int(FParams.size()));
            TParam param;
            param.Name = token.Name;
            FParams.push_back(std::move(param));
        }
        FTokenParams.push_back(it.value());
        // The text's own spelling as well: the visitors bind by it, and then a lookup needs no lower-casing.
        if (token.Name != key)
            FParamIndex.insert(token.Name, it.value());
    }
}

void TSqlQuery::SetRenderedSQL(const QString& sql) {
    Close();
    FRowsAffected = 0;
    FLastInsertId = QVariant();
    FSQL = sql;
    FTokens.clear();
    FNextParam = 0;
    FParams.clear();
    FParamIndex.clear();
    FTokenParams.clear();
}

QStringList TSqlQuery::ParamNames() const {
    QStringList names;
    names.reserve(qsizetype(FParams.size()));
    for (const TParam& param : FParams)
        names << param.Name;
    return names;
}

bool TSqlQuery::HasParam(const QString& name) const {
    return ParamIndex(name) >= 0;
}

int TSqlQuery::ParamIndex(const QString& name) const {
    // A visitor binds a row's values in the order its text names them, mostly, and by the text's spelling: the next
    // parameter is tried first, then the others from there on, each by its length and characters; the hash only
    // for another spelling. A statement has a few dozen parameters at most.
    const std::size_t count = FParams.size();
    const qsizetype length = name.size();
    for (std::size_t k = 0, i = FNextParam; k < count; ++k, ++i) {
        if (i >= count)
            i = 0;
        const QString& candidate = FParams[i].Name;
        if (candidate.size() == length &&
            std::memcmp(candidate.constData(), name.constData(), std::size_t(length) * sizeof(QChar)) == 0) {
            FNextParam = i + 1;
            return int(i);
        }
    }
    auto it = FParamIndex.constFind(name);
    if (it == FParamIndex.constEnd())
        it = FParamIndex.constFind(name.toLower());
    if (it == FParamIndex.constEnd())
        return -1;
    FNextParam = std::size_t(it.value()) + 1;
    return it.value();
}

TSqlQuery::TParam& TSqlQuery::Param(const QString& name) {
    const int index = ParamIndex(name);
    if (index < 0)
        throw ESqlError(NotFound(QStringLiteral("parameter"), name));
    return FParams[std::size_t(index)];
}

void TSqlQuery::Bind(const QString& name, TKind kind, QVariant value) {
    TParam& param = Param(name);
    param.Kind = kind;
    param.Value = std::move(value);
    param.Bound = true;
}

// The kinds a save binds most are set into the parameter's value in place: a statement set again with the same text
// keeps its parameters, whose values mostly hold the same type as the next row's (no QVariant made and freed).
template <class T> void TSqlQuery::BindInPlace(const QString& name, TKind kind, const T& value) {
    TParam& param = Param(name);
    param.Kind = kind;
    param.Value.setValue(value);
    param.Bound = true;
}

void TSqlQuery::SetParamAsString(const QString& name, const QString& value) {
    BindInPlace(name, TKind::String, value);
}

void TSqlQuery::SetParamAsInteger(const QString& name, qint32 value) {
    BindInPlace(name, TKind::Integer, int(value));
}

void TSqlQuery::SetParamAsInt64(const QString& name, qint64 value) {
    BindInPlace(name, TKind::Int64, qlonglong(value));
}

void TSqlQuery::SetParamAsFloat(const QString& name, double value) {
    if (!std::isfinite(value))
        throw ESqlError(QStringLiteral("TSqlQuery: parameter \"%1\" is not a finite number").arg(name));
    Bind(name, TKind::Float, value);
}

void TSqlQuery::SetParamAsBoolean(const QString& name, bool value) {
    BindInPlace(name, TKind::Boolean, value);
}

void TSqlQuery::SetParamAsDateTime(const QString& name, TDateTime value) {
    Bind(name, TKind::DateTime, value.Value());
}

void TSqlQuery::SetParamAsBlob(const QString& name, const QByteArray& value) {
    Bind(name, TKind::Blob, value);
}

void TSqlQuery::SetParamIsNull(const QString& name) {
    Bind(name, TKind::Null, QVariant());
}

void TSqlQuery::SetParam(const QString& name, const QVariant& value) {
    if (value.isNull()) {
        SetParamIsNull(name);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        SetParamAsBoolean(name, value.toBool());
        break;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        SetParamAsInteger(name, value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        SetParamAsInt64(name, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Exact beyond the signed range as well; formatValue writes the unsigned number.
        Bind(name, TKind::Int64, value.toULongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        SetParamAsFloat(name, value.toDouble());
        break;
    case QMetaType::QDate:
        SetParamAsDateTime(name, TDateTime::FromDate(value.toDate()));
        break;
    case QMetaType::QDateTime:
        SetParamAsDateTime(name, TDateTime::FromDateTime(value.toDateTime()));
        break;
    case QMetaType::QByteArray:
        SetParamAsBlob(name, value.toByteArray());
        break;
    default:
        if (!value.canConvert<QString>())
            throw ESqlError(QStringLiteral("TSqlQuery: parameter \"%1\" cannot take a value of type %2")
                                .arg(name, QString::fromLatin1(value.metaType().name())));
        SetParamAsString(name, value.toString());
    }
}

QVariant TSqlQuery::ParamValue(const QString& name) const {
    const int index = ParamIndex(name);
    if (index < 0)
        throw ESqlError(NotFound(QStringLiteral("parameter"), name));
    const TParam& param = FParams[std::size_t(index)];
    if (!param.Bound)
        return QVariant();
    if (param.Kind == TKind::DateTime)
        return TDateTime(param.Value.toDouble()).ToDateTime();
    return param.Value;
}

// Every literal is the driver's formatValue. Strings go through the MySQL driver's byte-array path, which is
// mysql_real_escape_string on their UTF-8 bytes (it knows the session's character set and backslash mode);
// without an open connection that path is not available and Qt's own string quoting serves for display. BLOBs
// are hex: the MySQL driver would pass raw bytes through a UTF-8 decoder, so the base driver's hex digits are
// taken and marked as a hex literal. AppendLiteral writes the kinds a save binds most into the statement itself.
QString TSqlQuery::Literal(const TParam& param) const {
    const QSqlDriver* driver = FConnection.Driver();
    switch (param.Kind) {
    case TKind::Null:
        return QStringLiteral("NULL");
    case TKind::String:
        if (driver->isOpen())
            return FormatField(driver, QMetaType(QMetaType::QByteArray), param.Value.toString().toUtf8());
        return FormatField(driver, QMetaType(QMetaType::QString), param.Value);
    case TKind::Integer:
    case TKind::Int64:
        // The driver writes a number as its decimal digits, nothing to escape; a save binds some five per row.
        return param.Value.metaType().id() == QMetaType::ULongLong ? QString::number(param.Value.toULongLong())
                                                                   : QString::number(param.Value.toLongLong());
    case TKind::Float: {
        QSqlField field(QStringLiteral("p"), QMetaType(QMetaType::Double));
        field.setPrecision(QLocale::FloatingPointShortest);
        field.setValue(param.Value);
        return driver->formatValue(field);
    }
    case TKind::Boolean:
        return param.Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case TKind::DateTime: {
        // Written from the date and time of day, not through QDateTime, whose local time would move a time in a
        // daylight-saving gap.
        const TDateTime value(param.Value.toDouble());
        return FormatField(driver, QMetaType(QMetaType::QString), DateTimeText(value.ToDate(), value.ToTime()));
    }
    case TKind::Blob: {
        QSqlField field(QStringLiteral("p"), QMetaType(QMetaType::QByteArray));
        field.setValue(param.Value);
        return QLatin1Char('X') + driver->QSqlDriver::formatValue(field);
    }
    }
    return QString();
}

namespace {

// Whether mysql_real_escape_string on the connection escapes as WriteEscapedString does: backslash escapes (no
// NO_BACKSLASH_ESCAPES in the session) in utf8mb4, where every byte of a multi-byte character lies above ASCII and
// is copied as it is. Any other session leaves the strings to the driver.
bool EscapesAsUtf8mb4(const QSqlDriver* driver) {
    if (!driver->isOpen())
        return false;
    MYSQL* mysql = ClientHandle<MYSQL>(driver->handle());
    if (!mysql || (mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) != 0)
        return false;
    const char* charset = mysql_character_set_name(mysql);
    return charset && qstrcmp(charset, "utf8mb4") == 0;
}

// A string's literal as the driver writes it in a utf8mb4 session with backslash escapes (EscapesAsUtf8mb4),
// written at `out` in one pass: NUL, line feed, carriage return, Ctrl-Z, backslash and both quotes escaped,
// everything else as it is. `out` has room for 2 + 2 * text.size() characters; the end of what was written, or
// nullptr for a text with a lone surrogate, whose UTF-8 round trip the driver's road alone gives. The driver's road
// (UTF-8, escaped, decoded again, put between quotes) cost four allocations and three copies per value.
char16_t* WriteEscapedString(char16_t* out, QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    *out++ = u'\'';
    const char16_t* plain = begin;
    for (const char16_t* p = begin; p != end; ++p) {
        const char16_t c = *p;
        char16_t escape = 0;
        if (c < 0x80) {
            switch (c) {
            case 0:
                escape = u'0';
                break;
            case '\n':
                escape = u'n';
                break;
            case '\r':
                escape = u'r';
                break;
            case 0x1a:
                escape = u'Z';
                break;
            case '\\':
            case '\'':
            case '"':
                escape = c;
                break;
            default:
                break;
            }
        } else if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
                ++p;
                continue;
            }
            return nullptr;
        }
        if (escape) {
            out = std::copy(plain, p, out);
            *out++ = u'\\';
            *out++ = escape;
            plain = p + 1;
        }
    }
    out = std::copy(plain, end, out);
    *out++ = u'\'';
    return out;
}

// `text` cut back to `end`, a position in its own characters: the room made and not written goes.
void TrimTo(QString& text, const char16_t* end) {
    text.resize(end - reinterpret_cast<const char16_t*>(text.constData()));
}

// The decimal digits of a whole number, as QString::number writes them, written at `out` (room for 20
// characters); the end of what was written.
template <class T> char16_t* WriteNumber(char16_t* out, T value) {
    char16_t digits[24];
    char16_t* const last = digits + std::size(digits);
    char16_t* p = last;
    using U = std::make_unsigned_t<T>;
    bool negative = false;
    if constexpr (std::is_signed_v<T>)
        negative = value < 0;
    U magnitude = negative ? U(U(0) - U(value)) : U(value);
    // Two digits a step: an identifier has eight, and a save writes several per row.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    while (magnitude >= 100u) {
        const unsigned pair = unsigned(magnitude % 100u) * 2;
        magnitude /= 100u;
        *--p = char16_t(kPairs[pair + 1]);
        *--p = char16_t(kPairs[pair]);
    }
    if (magnitude >= 10u) {
        const unsigned pair = unsigned(magnitude) * 2;
        *--p = char16_t(kPairs[pair + 1]);
        *--p = char16_t(kPairs[pair]);
    } else {
        *--p = char16_t(u'0' + unsigned(magnitude));
    }
    if (negative)
        *--p = u'-';
    return std::copy(p, last, out);
}

} // namespace

qsizetype TSqlQuery::OwnLiteralRoom(const TParam& param, int& ownStrings) const {
    // The kinds a save binds most, as the setters store them: read in place, without QVariant's conversion.
    const int type = param.Value.metaType().id();
    switch (param.Kind) {
    case TKind::Null:
        return 4;
    case TKind::Integer:
    case TKind::Int64:
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::ULongLong ? 20 : -1;
    case TKind::Boolean:
        return type == QMetaType::Bool ? 1 : -1;
    case TKind::DateTime:
        return type == QMetaType::Double ? 21 : -1;
    case TKind::String:
        if (ownStrings < 0)
            ownStrings = EscapesAsUtf8mb4(FConnection.Driver()) ? 1 : 0;
        if (ownStrings != 1 || type != QMetaType::QString)
            return -1;
        return 2 + 2 * static_cast<const QString*>(param.Value.constData())->size();
    default:
        return -1;
    }
}

char16_t* TSqlQuery::WriteOwnLiteral(char16_t* out, const TParam& param) {
    const void* value = param.Value.constData();
    switch (param.Kind) {
    case TKind::Null:
        return std::copy_n(u"NULL", 4, out);
    case TKind::Integer:
    case TKind::Int64:
        switch (param.Value.metaType().id()) {
        case QMetaType::Int:
            return WriteNumber(out, *static_cast<const int*>(value));
        case QMetaType::LongLong:
            return WriteNumber(out, *static_cast<const qlonglong*>(value));
        default:
            return WriteNumber(out, *static_cast<const qulonglong*>(value));
        }
    case TKind::Boolean:
        *out++ = *static_cast<const bool*>(value) ? u'1' : u'0';
        return out;
    case TKind::DateTime: {
        // Quoted as the driver quotes the text, of which a date's digits need nothing escaped.
        const TDateTime date(*static_cast<const double*>(value));
        *out++ = u'\'';
        out = WriteDateTime(out, date.ToDate(), date.ToTime());
        if (out)
            *out++ = u'\'';
        return out;
    }
    default:
        return WriteEscapedString(out, *static_cast<const QString*>(value));
    }
}

void TSqlQuery::AppendLiteral(QString& out, const TParam& param, int& ownStrings) const {
    const qsizetype room = OwnLiteralRoom(param, ownStrings);
    if (room >= 0) {
        const qsizetype start = out.size();
        out.resize(start + room);
        if (char16_t* end = WriteOwnLiteral(reinterpret_cast<char16_t*>(out.data()) + start, param)) {
            TrimTo(out, end);
            return;
        }
        out.resize(start);
    }
    out += Literal(param);
}

QString TSqlQuery::RenderedSQL(qsizetype from) const {
    // A text without parameters (a set-based visitor's joined rows, often megabytes) goes as it is, uncopied.
    if (FTokens.empty() && from == 0)
        return FSQL;
    QString text;
    text.reserve(FSQL.size() - from + qsizetype(FTokens.size()) * 8);
    AppendRenderedSQL(text, from);
    return text;
}

void TSqlQuery::AppendRenderedSQL(QString& out, qsizetype from) const {
    for (const TParam& param : FParams)
        if (!param.Bound)
            throw ESqlError(QStringLiteral("TSqlQuery: parameter \"%1\" has no value").arg(param.Name));
    if (!FTokens.empty() && FTokens.front().Start < from)
        throw ESqlError(
            QStringLiteral("TSqlQuery: parameter \"%1\" lies before the part rendered").arg(FTokens.front().Name));
    int ownStrings = -1;
    // The kinds a save binds most (NULL, whole numbers, truth values, strings we escape ourselves) are written
    // straight into room made for them at once: appending each piece and literal on its own (some twenty per row)
    // weighed more than writing the characters. Any other kind, or a string the driver must write, takes the road
    // below, which gives the same text.
    qsizetype room = FSQL.size() - from;
    bool inPlace = true;
    for (std::size_t i = 0; i < FTokens.size() && inPlace; ++i) {
        const qsizetype own = OwnLiteralRoom(FParams[std::size_t(FTokenParams[i])], ownStrings);
        inPlace = own >= 0;
        room += own;
    }
    if (inPlace) {
        const qsizetype start = out.size();
        out.resize(start + room);
        char16_t* p = reinterpret_cast<char16_t*>(out.data()) + start;
        const char16_t* const text = reinterpret_cast<const char16_t*>(FSQL.constData());
        qsizetype pos = from;
        for (std::size_t i = 0; i < FTokens.size() && p; ++i) {
            p = std::copy(text + pos, text + FTokens[i].Start, p);
            pos = FTokens[i].Start + FTokens[i].Length;
            p = WriteOwnLiteral(p, FParams[std::size_t(FTokenParams[i])]);
        }
        if (p) {
            p = std::copy(text + pos, text + FSQL.size(), p);
            TrimTo(out, p);
            return;
        }
        // A string with a lone surrogate, or a date outside the years 1 to 9999: the road below, which leaves the
        // one to the driver and writes the other as Qt writes it.
        out.resize(start);
    }
    qsizetype pos = from;
    for (std::size_t i = 0; i < FTokens.size(); ++i) {
        out += QStringView(FSQL).mid(pos, FTokens[i].Start - pos);
        AppendLiteral(out, FParams[std::size_t(FTokenParams[i])], ownStrings);
        pos = FTokens[i].Start + FTokens[i].Length;
    }
    out += QStringView(FSQL).mid(pos);
}

QString TSqlQuery::ParamLiteral(const QString& name) const {
    const int index = ParamIndex(name);
    if (index < 0)
        throw ESqlError(NotFound(QStringLiteral("parameter"), name));
    const TParam& param = FParams[std::size_t(index)];
    if (!param.Bound)
        throw ESqlError(QStringLiteral("TSqlQuery: parameter \"%1\" has no value").arg(param.Name));
    // As the rendered text has it (a joined UPDATE's rows are made of these).
    QString literal;
    int ownStrings = -1;
    AppendLiteral(literal, param, ownStrings);
    return literal;
}

QString TSqlQuery::ParamsAsText() const {
    QStringList lines;
    lines.reserve(qsizetype(FParams.size()));
    for (const TParam& param : FParams) {
        QString value;
        if (IsSecret(param.Name))
            value = QStringLiteral("***");
        else if (!param.Bound)
            value = QStringLiteral("<no value>");
        else
            value = Literal(param);
        lines << param.Name + QStringLiteral(" := ") + value;
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TSqlQuery::Open() {
    Run(true);
}

qint64 TSqlQuery::ExecSQL() {
    Run(false);
    return FRowsAffected;
}

void TSqlQuery::StartRun() {
    Close();
    FRowsAffected = 0;
    FLastInsertId = QVariant();
    if (!FConnection.IsOpen())
        throw ESqlError(QStringLiteral("TSqlQuery: the connection is not open"));
}

void TSqlQuery::Run(bool wantResult) {
    try {
        StartRun();
        const QString text = RenderedSQL();
        TSqlVorauslesen* voraus = TSqlVorauslesen::Aktiv();
        if (voraus && wantResult && voraus->Nehmen(FConnection, text, *this)) {
            // Counted as sent: a caller that tells by the count whether rows reached its objects must see these.
            FConnection.CountSentText();
            FRow = 0;
            FActive = true;
            return;
        }
        QSqlDatabase& db = FConnection.Database();
        FConnection.CountSentText();
        bool hasResult = false;
        if (MYSQL* mysql = ClientConnection(db))
            hasResult = RunOnClient(mysql, text.toUtf8());
        else
            hasResult = RunOnDriver(db, text);
        FRow = 0;
        FActive = wantResult || hasResult;
        if (voraus)
            voraus->Gesendet(FConnection, text, hasResult);
    } catch (const ESqlError& e) {
        FFieldNames.clear();
        FFieldLookups.clear();
        FFieldTypes.clear();
        FCells.clear();
        FColumns = 0;
        FRowCount = 0;
        ThrowWithStatement(e, !wantResult);
    }
}

bool TSqlQuery::OpenAhead() noexcept {
    try {
        StartRun();
        QSqlDatabase& db = FConnection.Database();
        FConnection.CountSentText();
        MYSQL* mysql = ClientConnection(db);
        const bool hasResult = mysql ? RunOnClient(mysql, FSQL.toUtf8()) : RunOnDriver(db, FSQL);
        FRow = 0;
        FActive = hasResult;
        return hasResult;
    } catch (...) {
        Close();
        return false;
    }
}

namespace {

// A result set of the client library, freed however its reading ends.
struct TClientResult {
    MYSQL_RES* Result;
    ~TClientResult() {
        if (Result)
            mysql_free_result(Result);
    }
};

} // namespace

bool TSqlQuery::RunOnClient(MYSQL* mysql, const QByteArray& text) {
    // The rows come from the connection one at a time (mysql_use_result), each into its cells, and the client
    // library's buffer is used again for the next one: a cell's bytes are held once, by the cell, also when a row
    // carries a photo. The driver would first store the whole result in the client library and copy it.
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw ClientError(mysql);
    bool hasResult = false;
    for (;;) {
        if (mysql_field_count(mysql) > 0) {
            TClientResult result{mysql_use_result(mysql)};
            if (!result.Result)
                throw ClientError(mysql);
            TClientColumns columns = ClientColumns(result.Result);
            // All cells of the result in one block, row after row: no allocation per row. The number of rows is
            // known only at the end; the block grows in place (QVariant is relocatable, which QList uses and
            // std::vector does not: each growth would move and touch every cell once more).
            QList<QVariant> cells;
            std::size_t rows = 0;
            TDatumsZellen datumsZellen;
            while (const MYSQL_ROW values = mysql_fetch_row(result.Result)) {
                AppendRowCells(cells, values, mysql_fetch_lengths(result.Result), columns.Types, columns.Direct,
                               &datumsZellen);
                ++rows;
            }
            // The end of the rows, or the connection lost on the way.
            if (mysql_errno(mysql) != 0)
                throw ClientError(mysql);
            FFieldNames = columns.Names;
            FFieldLookups.clear();
            FColumns = columns.Types.size();
            FFieldTypes = std::move(columns.Types);
            FCells = std::move(cells);
            FRowCount = rows;
            hasResult = true;
        } else {
            // As the driver counts them: a statement that changed nothing or failed to count adds nothing.
            const auto affected = static_cast<qint64>(mysql_affected_rows(mysql));
            if (affected > 0)
                FRowsAffected += affected;
            if (const quint64 id = mysql_insert_id(mysql))
                FLastInsertId = QVariant(id);
        }
        // A failing statement k of n ends the server's work on the text: there is nothing left to drain, so the
        // connection stays in step.
        const int next = mysql_next_result(mysql);
        if (next < 0)
            return hasResult;
        if (next > 0)
            throw ClientError(mysql);
    }
}

bool TSqlQuery::RunOnDriver(QSqlDatabase& db, const QString& text) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool hasResult = false;
    bool ok = query.exec(text);
    while (ok) {
        if (query.isSelect()) {
            const QSqlRecord record = query.record();
            QStringList names;
            std::vector<TSqlFieldType> types;
            for (int i = 0; i < record.count(); ++i) {
                const QSqlField field = record.field(i);
                names << field.name();
                types.push_back({field.metaType().id(), field.typeID(), int(field.length()), int(field.precision())});
            }
            const std::size_t columns = std::size_t(record.count());
            QList<QVariant> cells;
            std::size_t rows = 0;
            while (query.next()) {
                cells.resize(cells.size() + qsizetype(columns));
                QVariant* row = cells.data() + rows * columns;
                for (int i = 0; i < record.count(); ++i) {
                    if (!query.isNull(i))
                        row[i] = query.value(i);
                }
                ++rows;
            }
            FFieldNames = names;
            FFieldLookups.clear();
            FFieldTypes = std::move(types);
            FCells = std::move(cells);
            FColumns = columns;
            FRowCount = rows;
            hasResult = true;
        } else {
            const int affected = query.numRowsAffected();
            if (affected > 0)
                FRowsAffected += affected;
            const QVariant id = query.lastInsertId();
            if (id.isValid())
                FLastInsertId = id;
        }
        if (!query.nextResult()) {
            ok = query.lastError().type() == QSqlError::NoError;
            break;
        }
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        throw ServerError(error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                          error.nativeErrorCode().toInt());
    }
    return hasResult;
}

void TSqlQuery::ThrowWithStatement(const ESqlError& error, bool withParams) const {
    // The statement and its values go to the log only: the message is shown in dialogs, import logs and the tool's
    // output, which others may read.
    QString statement = FMessageClassName + QStringLiteral(": [Prepare] ") + FSQL;
    if (withParams)
        statement += QStringLiteral("\r\n[Params]\r\n") + ParamsAsText();
    const TLogger log = TLogger::Get(QStringLiteral("Main"));
    if (error.ServerText().isEmpty() && error.ErrorNumber() == 0) {
        // A failure of the program's own (a parameter without a value, no connection): its text as it is.
        log.Error(error.Message() + QStringLiteral("\r\n\r\n") + statement);
        throw ESqlError(error.Message());
    }
    const QString serverText = error.ServerText().isEmpty() ? error.Message() : error.ServerText();
    QString field;
    const QString reason = SqlRefusalReason(error.ErrorNumber(), serverText, &field);
    const QString message = SqlRefusalMessage(NotDone(FSQL), reason);
    if (FExpectedRefusal == 0 || error.ErrorNumber() != FExpectedRefusal)
        log.Error(message + QStringLiteral("\r\n") + serverText +
                  QStringLiteral(" (Fehlernummer %1)").arg(error.ErrorNumber()) + QStringLiteral("\r\n\r\n") +
                  statement);
    throw ESqlError(message, error.ErrorNumber(), serverText, field, reason);
}

void TSqlQuery::OpenStreamed() {
    try {
        StartRun();
        const QByteArray text = RenderedSQL().toUtf8();
        // Another streamed read on the connection takes its rest here.
        MYSQL* mysql = ClientConnection(FConnection.Database());
        if (!mysql)
            throw ESqlError(QStringLiteral("TSqlQuery: a streamed read needs the MySQL driver"));
        FConnection.CountSentText();
        if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
            throw ClientError(mysql);
        MYSQL_RES* result = mysql_use_result(mysql);
        if (!result) {
            if (mysql_errno(mysql) != 0)
                throw ClientError(mysql);
            // A statement without rows (not what this is for): nothing to read, as Open leaves it.
            DrainResults(mysql);
            FActive = true;
            return;
        }
        TClientColumns columns = ClientColumns(result);
        FFieldNames = columns.Names;
        FFieldLookups.clear();
        FColumns = columns.Types.size();
        FFieldTypes = std::move(columns.Types);
        FStreamDirect = std::move(columns.Direct);
        FStream = result;
        FStreamConnection = mysql;
        FConnection.FStreaming = this;
        FActive = true;
        FetchStreamedRow();
    } catch (const ESqlError& e) {
        Close();
        ThrowWithStatement(e, false);
    }
}

bool TSqlQuery::FetchStreamedRow() {
    if (!FStream)
        return false;
    MYSQL* mysql = FStreamConnection;
    const MYSQL_ROW values = mysql_fetch_row(FStream);
    if (!values) {
        // The end of the rows, or a failure on the way (the connection lost): either ends the read. What follows
        // the statement's result means the text held another statement.
        const bool failed = mysql_errno(mysql) != 0;
        const ESqlError failure = failed ? ClientError(mysql) : ESqlError(QString());
        mysql_free_result(FStream);
        FStream = nullptr;
        const bool more = !failed && mysql_more_results(mysql);
        if (!failed)
            DrainResults(mysql);
        EndStream(); // tells the connection
        if (failed)
            throw failure;
        if (more)
            throw ESqlError(QStringLiteral("TSqlQuery: a streamed read takes one statement"));
        return false;
    }
    AppendRowCells(FCells, values, mysql_fetch_lengths(FStream), FFieldTypes, FStreamDirect);
    ++FRowCount;
    return true;
}

void TSqlQuery::ReadRest() {
    try {
        while (FetchStreamedRow()) {
        }
    } catch (const ESqlError& e) {
        ThrowWithStatement(e, false);
    }
}

void TSqlQuery::EndStream() noexcept {
    // Without a read open the connection is not touched (a query may outlive its connection, which ends the read
    // when it closes).
    if (!FStreamConnection)
        return;
    if (FStream) {
        // Freeing a streamed result reads what the server still sends of it; what follows is drained as well.
        mysql_free_result(FStream);
        FStream = nullptr;
        DrainResults(FStreamConnection);
    }
    FStreamConnection = nullptr;
    if (FConnection.FStreaming == this)
        FConnection.FStreaming = nullptr;
}

void TSqlQuery::Close() {
    EndStream();
    FActive = false;
    FRowsDropped = 0;
    FFieldNames.clear();
    FFieldLookups.clear();
    FFieldTypes.clear();
    FCells.clear();
    FRowCount = 0;
    FRow = 0;
}

bool TSqlQuery::Eof() const {
    return std::size_t(FRow) >= FRowCount;
}

void TSqlQuery::Next() {
    if (Eof())
        return;
    ++FRow;
    if (FStream && std::size_t(FRow) == FRowCount) {
        // The rows passed go while the server still sends the later ones (not all at once at the end); their
        // place is taken by the next.
        FRowsDropped += FRowCount;
        FRowCount = 0;
        FRow = 0;
        FCells.clear();
        try {
            FetchStreamedRow();
        } catch (const ESqlError& e) {
            ThrowWithStatement(e, false);
        }
    }
}

void TSqlQuery::First() {
    if (FRowsDropped > 0)
        throw ESqlError(QStringLiteral("TSqlQuery: a streamed read cannot go back to its first row"));
    FRow = 0;
}

int TSqlQuery::FieldCount() const {
    return Eof() ? 0 : int(FFieldNames.size());
}

QString TSqlQuery::FieldName(int index) const {
    return FFieldNames.value(index);
}

TSqlFieldType TSqlQuery::FieldType(int index) const {
    if (index < 0 || index >= int(FFieldTypes.size()))
        throw ESqlError(QStringLiteral("TSqlQuery: field index %1 out of range").arg(index));
    return FFieldTypes[std::size_t(index)];
}

int TSqlQuery::FieldIndex(const QString& name) const {
    // A reader asks for the same names (literals) row after row: a name looked up before in this result set is
    // found again by the address of its text. The entry keeps its own reference to that text, so the address cannot
    // come to stand for another one while it is remembered.
    // It asks in the same order on every row, too, often twice for one name (null or not, then the value): the
    // name found last is looked at first, then the one after it.
    const std::size_t gesehen = FFieldLookups.size();
    std::size_t i = FNextLookup > 0 && FNextLookup <= gesehen ? FNextLookup - 1 : 0;
    for (std::size_t n = 0; n < gesehen; ++n) {
        const TFieldLookup& seen = FFieldLookups[i];
        if (seen.Name.constData() == name.constData() && seen.Name.size() == name.size()) {
            FNextLookup = i + 1;
            return seen.Index;
        }
        if (++i == gesehen)
            i = 0;
    }
    int index = -1;
    for (qsizetype i = 0; i < FFieldNames.size(); ++i) {
        if (FFieldNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            index = int(i);
            break;
        }
    }
    if (FFieldLookups.size() < 64) {
        FFieldLookups.push_back({name, index});
        FNextLookup = FFieldLookups.size();
    }
    return index;
}

const QVariant& TSqlQuery::Field(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw ESqlError(NotFound(QStringLiteral("field"), name));
    static const QVariant null;
    // Eof() spelled out: readers come here for every cell.
    return std::size_t(FRow) >= FRowCount ? null : FCells[qsizetype(std::size_t(FRow) * FColumns + std::size_t(index))];
}

bool TSqlQuery::FieldIsNull(const QString& name) const {
    return Field(name).isNull();
}

bool TSqlQuery::FieldIsNullByIndex(int index) const {
    return FieldRefByIndex(index).isNull();
}

QVariant TSqlQuery::FieldValue(const QString& name) const {
    return Field(name);
}

QVariant TSqlQuery::FieldValueByIndex(int index) const {
    return FieldRefByIndex(index);
}

const QVariant& TSqlQuery::FieldRefByIndex(int index) const {
    if (index < 0 || index >= FFieldNames.size())
        throw ESqlError(QStringLiteral("TSqlQuery: field index %1 out of range").arg(index));
    static const QVariant null;
    // Eof() spelled out: readers come here for every cell.
    return std::size_t(FRow) >= FRowCount ? null : FCells[qsizetype(std::size_t(FRow) * FColumns + std::size_t(index))];
}

QString TSqlQuery::FieldAsString(const QString& name) const {
    return Field(name).toString();
}

namespace {

// A cell as a truth value: integer cells in place, as CellAsInt64 reads them.
bool Wahrheitswert(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return TSqlQuery::CellAsInt64(cell) != 0;
    default:
        return cell.toBool();
    }
}

} // namespace

qint64 TSqlQuery::CellAsInt64(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(cell.constData());
    case QMetaType::UInt:
        return *static_cast<const uint*>(cell.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(cell.constData());
    default:
        return cell.toLongLong();
    }
}

qint32 TSqlQuery::FieldAsInteger(const QString& name) const {
    // The low 32 bits, as a 32-bit reader of a wider column gets them.
    return static_cast<qint32>(CellAsInt64(Field(name)));
}

qint64 TSqlQuery::FieldAsInt64(const QString& name) const {
    return CellAsInt64(Field(name));
}

double TSqlQuery::FieldAsFloat(const QString& name) const {
    return Field(name).toDouble();
}

bool TSqlQuery::FieldAsBoolean(const QString& name) const {
    return Wahrheitswert(Field(name));
}

TDateTime TSqlQuery::FieldAsDateTime(const QString& name) const {
    const QVariant& value = Field(name);
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return TDateTime();
    case QMetaType::QDateTime: {
        // The server's zero date arrives as an invalid value: no date.
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? ComposeDateTime(dt.date(), dt.time()) : TDateTime();
    }
    case QMetaType::QDate:
        return TDateTime::FromDate(value.toDate());
    case QMetaType::QTime:
        return TDateTime::FromTime(value.toTime());
    default:
        return DateTimeFromText(value.toString());
    }
}

QByteArray TSqlQuery::FieldAsBlob(const QString& name) const {
    const QVariant& value = Field(name);
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}
