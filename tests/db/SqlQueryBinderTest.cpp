// Values bound to ":name" parameters reach the server as the very data they were (stored and read back), and
// names inside strings, identifiers and comments stay text, as the server reads them.
#include "SqlTestConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <QtSql/QSqlDriver>
#include <QtSql/QSqlField>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace verko::test {
namespace {

// Checks how values get into a statement, from two sides. Store and ExpectRow send a value to a
// real server and read it back through the typed getters, while other tests compare the rendered
// text with fixed literals or with what the Qt driver writes. Bind turns the rows of the case
// tables into calls of the matching setter. The order is the same throughout: SetSQL first, then
// the values, then Open or RenderedSQL, because setting a text drops the values bound before.
enum class TBindKind { String, Integer, Int64, Float, Boolean, DateTime, Blob, Null };

// One parameter of a table row. The kind picks the setter, since the QVariant alone could not tell
// a date, held as a double, from a floating-point number.
struct TBind {
    const char* Name;
    TBindKind Kind;
    QVariant Value; // a TDateTime as its double
};

void Bind(TSqlQuery& query, const TBind& bind) {
    switch (bind.Kind) {
    case TBindKind::String:
        query.SetParamAsString(bind.Name, bind.Value.toString());
        break;
    case TBindKind::Integer:
        query.SetParamAsInteger(bind.Name, bind.Value.toInt());
        break;
    case TBindKind::Int64:
        query.SetParamAsInt64(bind.Name, bind.Value.toLongLong());
        break;
    case TBindKind::Float:
        query.SetParamAsFloat(bind.Name, bind.Value.toDouble());
        break;
    case TBindKind::Boolean:
        query.SetParamAsBoolean(bind.Name, bind.Value.toBool());
        break;
    case TBindKind::DateTime:
        // The table holds the day number, and the date is made from it only here.
        query.SetParamAsDateTime(bind.Name, TDateTime(bind.Value.toDouble()));
        break;
    case TBindKind::Blob:
        query.SetParamAsBlob(bind.Name, bind.Value.toByteArray());
        break;
    case TBindKind::Null:
        // The row's Value is not looked at for this kind, so the tables leave it empty.
        query.SetParamIsNull(bind.Name);
        break;
    }
}

// Compares the current row column by column through the typed getter the expected value's type names; a null
// QVariant expects NULL.
void ExpectRow(const TSqlQuery& query, const QVariantList& expected, const std::string& name) {
    // A failed ASSERT leaves only this function, so the caller goes on with its next case. Without
    // a row, the getters below would have nothing to read.
    ASSERT_FALSE(query.Eof()) << name;
    // Checked before the loop, which uses the same index for fields and expected values.
    ASSERT_EQ(query.FieldCount(), expected.size()) << name;
    for (int i = 0; i < expected.size(); ++i) {
        const QString field = query.FieldName(i);
        const QVariant& e = expected[i];
        const std::string where = name + ", column " + field.toStdString();
        // An empty but present string or blob is not null here and goes on to the typed
        // comparison. That keeps '' and NULL apart.
        if (e.isNull()) {
            // Besides the null flag, the getters must give their neutral values for NULL: an empty
            // string, 0 and an empty date.
            EXPECT_TRUE(query.FieldIsNull(field)) << where;
            EXPECT_EQ(query.FieldAsString(field), QString()) << where;
            EXPECT_EQ(query.FieldAsInt64(field), 0) << where;
            EXPECT_TRUE(query.FieldAsDateTime(field).IsEmpty()) << where;
            continue;
        }
        EXPECT_FALSE(query.FieldIsNull(field)) << where;
        // The date type gets its type id at run time, so it cannot be a case label and is handled
        // before the switch.
        if (e.metaType() == QMetaType::fromType<TDateTime>()) {
            // Compared exactly, as the double behind the date, with no tolerance for rounding on
            // the way to the server and back.
            EXPECT_EQ(query.FieldAsDateTime(field).Value(), e.value<TDateTime>().Value()) << where;
            continue;
        }
        switch (e.metaType().id()) {
        case QMetaType::QString:
            EXPECT_EQ(query.FieldAsString(field).toStdString(), e.toString().toStdString()) << where;
            break;
        case QMetaType::QByteArray:
            // In hex, so that a failure shows readable bytes even for binary data.
            EXPECT_EQ(query.FieldAsBlob(field).toHex().toStdString(), e.toByteArray().toHex().toStdString()) << where;
            break;
        case QMetaType::Int:
            EXPECT_EQ(query.FieldAsInteger(field), e.toInt()) << where;
            break;
        case QMetaType::LongLong:
            EXPECT_EQ(query.FieldAsInt64(field), e.toLongLong()) << where;
            break;
        case QMetaType::Double:
            EXPECT_EQ(query.FieldAsFloat(field), e.toDouble()) << where;
            break;
        case QMetaType::Bool:
            EXPECT_EQ(query.FieldAsBoolean(field), e.toBool()) << where;
            break;
        // An expected value of another type fails loudly instead of passing without a comparison.
        default:
            ADD_FAILURE() << where << ": no getter for " << e.metaType().name();
        }
    }
}

// Wraps the date with its own type, by which ExpectRow recognises it. A plain double would be
// compared as a number.
QVariant Date(TDateTime value) {
    return QVariant::fromValue(value);
}

// Puts a date and a time together as one day number. Before day 0 the time is subtracted, because
// the fraction counts away from zero: noon on 1899-12-29 is -1 - 0.5 = -1.5, whereas adding would
// give -0.5, a time on day 0 itself.
TDateTime At(int year, int month, int day, int hour, int minute, int second) {
    const TDateTime date = TDateTime::EncodeDate(year, month, day);
    const double time = TDateTime::FromTime(QTime(hour, minute, second)).Value();
    return TDateTime(date.Value() < 0 ? date.Value() - time : date.Value() + time);
}

// Each byte value once, in order, so NUL, quotes, backslash and bytes that are not valid UTF-8 all
// occur. The counter is an int because a char could not reach 256 and end the loop.
QByteArray AllBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Each value goes into a typed column and is read back in the same text, so the server's own parsing of the
// literal is what is tested.
QString Store(const char* column) {
    // Both places of %1 get the same column. LAST_INSERT_ID() belongs to the session, so the
    // SELECT finds the row just inserted even with many rows in the table, and its result is what
    // Open leaves to be read.
    return QStringLiteral("INSERT INTO rt (%1) VALUES (:v); SELECT %1 FROM rt WHERE id = LAST_INSERT_ID()")
        .arg(QLatin1String(column));
}

TEST(SqlQueryBinder, ValuesComeBackAsTheyWereAndNamesInTextStayText) {
    TestDatabase db;
    // One column for each kind of value, all of them nullable, so that a case fills only its own.
    db.Exec("CREATE TABLE rt (id INT AUTO_INCREMENT PRIMARY KEY, s TEXT, b LONGBLOB, d DATETIME, f DOUBLE, "
            "i BIGINT, n INT, t TINYINT) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));

    using K = TBindKind;
    const QString x = QStringLiteral("x");
    struct TCase {
        const char* Name;
        QString Sql;
        std::vector<TBind> Binds;
        QVariantList Expected;
    };
    // clang-format off
    const TCase cases[] = {
        // Strings.
        {"plain string", Store("s"), {{"v", K::String, "Hallo Welt"}}, {"Hallo Welt"}},
        {"empty string is not NULL", Store("s"), {{"v", K::String, QString("")}}, {QString("")}},
        {"quotes", Store("s"), {{"v", K::String, "O'Brien sagt \"hallo\" '' \"\""}},
         {"O'Brien sagt \"hallo\" '' \"\""}},
        {"backslashes", Store("s"), {{"v", K::String, "C:\\temp\\neu\\"}}, {"C:\\temp\\neu\\"}},
        {"NUL characters", Store("s"), {{"v", K::String, QString::fromUtf8("a\0b\0", 4)}},
         {QString::fromUtf8("a\0b\0", 4)}},
        {"control characters", Store("s"), {{"v", K::String, "\r\n\t\x1a\x08"}}, {"\r\n\t\x1a\x08"}},
        {"unicode", Store("s"), {{"v", K::String, "ä ö ü ß € 😀"}}, {"ä ö ü ß € 😀"}},
        {"injection by closing the quote", Store("s"), {{"v", K::String, "'; DROP TABLE rt; --"}},
         {"'; DROP TABLE rt; --"}},
        {"injection by an escaped quote", Store("s"), {{"v", K::String, "\\'; DROP TABLE rt; -- "}},
         {"\\'; DROP TABLE rt; -- "}},
        {"injection as hex", Store("s"), {{"v", K::String, "0x27"}}, {"0x27"}},
        {"parameter-like text in a value", Store("s"), {{"v", K::String, ":v ':v' -- :w /* :v"}},
         {":v ':v' -- :w /* :v"}},
        {"NULL string", Store("s"), {{"v", K::Null, {}}}, {QVariant()}},
        // Where a name is no parameter.
        {"name in single quotes", "SELECT ':v' AS c0, :v AS c1", {{"v", K::String, x}}, {":v", x}},
        {"name in double quotes", "SELECT \":v\" AS c0, :v AS c1", {{"v", K::String, x}}, {":v", x}},
        {"name in backquotes", "SELECT `:v` FROM (SELECT :v AS `:v`) AS t", {{"v", K::String, x}}, {x}},
        {"dash comment", "SELECT :v AS c0 -- :w\n", {{"v", K::String, x}}, {x}},
        {"two dashes without a blank are two minus signs", "SELECT 1--:n AS c0", {{"n", K::Integer, 5}}, {6}},
        {"hash comment", "SELECT :v AS c0 # :w\n", {{"v", K::String, x}}, {x}},
        {"block comment", "SELECT /* :w */ :v AS c0", {{"v", K::String, x}}, {x}},
        {"executable comment is run", "SELECT /*! :n + */ 1 AS c0", {{"n", K::Integer, 2}}, {3}},
        {"assignment to a user variable", "SELECT @a:=:v AS c0, @a AS c1", {{"v", K::String, x}}, {x, x}},
        {"repeated name", "SELECT :v AS c0, :v AS c1, :v AS c2", {{"v", K::String, x}}, {x, x, x}},
        {"names differing in case", "SELECT :Name AS c0, :NAME AS c1", {{"name", K::String, x}}, {x, x}},
        {"bound out of order, one name the start of another, one in another case",
         "SELECT :IdentNr AS c0, :Id AS c1, :Ort AS c2, :Art AS c3",
         {{"Art", K::Integer, 4}, {"Id", K::Integer, 2}, {"IdentNr", K::Integer, 1}, {"ort", K::Integer, 3}},
         {1, 2, 3, 4}},
        // Dates.
        {"date with time", Store("d"), {{"v", K::DateTime, At(2024, 2, 29, 13, 45, 30).Value()}},
         {Date(At(2024, 2, 29, 13, 45, 30))}},
        {"empty date bound as NULL", Store("d"), {{"v", K::Null, {}}}, {QVariant()}},
        {"date 0 bound as a date", Store("d"), {{"v", K::DateTime, 0.0}}, {Date(TDateTime())}},
        {"date before 1900", Store("d"), {{"v", K::DateTime, At(1850, 3, 4, 6, 7, 8).Value()}},
         {Date(At(1850, 3, 4, 6, 7, 8))}},
        {"noon of the day before day 0", Store("d"), {{"v", K::DateTime, -1.5}}, {Date(TDateTime(-1.5))}},
        {"first year of DATETIME", Store("d"), {{"v", K::DateTime, At(1000, 1, 1, 0, 0, 0).Value()}},
         {Date(At(1000, 1, 1, 0, 0, 0))}},
        // Numbers.
        {"double 0.1", Store("f"), {{"v", K::Float, 0.1}}, {0.1}},
        {"double one third", Store("f"), {{"v", K::Float, 1.0 / 3}}, {1.0 / 3}},
        {"double large", Store("f"), {{"v", K::Float, -1.2345678901234567e300}}, {-1.2345678901234567e300}},
        {"double small", Store("f"), {{"v", K::Float, 2.2250738585072014e-308}}, {2.2250738585072014e-308}},
        {"double with fraction", Store("f"), {{"v", K::Float, 123456789.125}}, {123456789.125}},
        {"int64 minimum", Store("i"), {{"v", K::Int64, std::numeric_limits<qint64>::min()}},
         {std::numeric_limits<qlonglong>::min()}},
        {"int64 maximum", Store("i"), {{"v", K::Int64, std::numeric_limits<qint64>::max()}},
         {std::numeric_limits<qlonglong>::max()}},
        {"int32 minimum", Store("n"), {{"v", K::Integer, std::numeric_limits<qint32>::min()}},
         {std::numeric_limits<int>::min()}},
        {"boolean true", Store("t"), {{"v", K::Boolean, true}}, {true}},
        {"boolean false", Store("t"), {{"v", K::Boolean, false}}, {false}},
        // BLOBs.
        {"blob of all 256 bytes", Store("b"), {{"v", K::Blob, AllBytes()}}, {AllBytes()}},
        {"empty blob is not NULL", Store("b"), {{"v", K::Blob, QByteArray("")}}, {QByteArray("")}},
        {"NULL blob", Store("b"), {{"v", K::Null, {}}}, {QVariant()}},
    };
    // clang-format on
    for (const TCase& c : cases) {
        // A new query for each case, so nothing bound or read in one can reach the next.
        TSqlQuery query(connection);
        query.SetSQL(c.Sql);
        // An error is reported under the name of its case and the remaining cases still run.
        try {
            for (const TBind& bind : c.Binds)
                Bind(query, bind);
            query.Open();
            ExpectRow(query, c.Expected, c.Name);
        } catch (const ESqlError& e) {
            ADD_FAILURE() << c.Name << ": " << e.what();
        }
    }
    // The doubled quote stands for one, so this looks for the text of the first injection case.
    // One row found means that the table is still there and the text was stored as data.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM rt WHERE s = '''; DROP TABLE rt; --'").toInt(), 1);
}

// The literal forms: strings through mysql_real_escape_string, doubles in C notation at full precision, dates as
// the server writes them, BLOBs as hex, booleans as 1/0.
TEST(SqlQueryBinder, RendersEachKindAsItsLiteral) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    query.SetSQL("SELECT :s, :i, :f, :b, :d, :n, :t, :Passwort");
    // The length is given in bytes because the text contains a NUL: ten single bytes and two for
    // the umlaut make 12.
    query.SetParamAsString("s", QString::fromUtf8("O'Brien\\\n\0ä", 12));
    query.SetParamAsInt64("i", std::numeric_limits<qint64>::min());
    query.SetParamAsFloat("f", 1.0 / 3);
    // The length keeps the leading zero byte, and the quote turns into the hex digits 27, so
    // nothing in a blob needs escaping.
    query.SetParamAsBlob("b", QByteArray("\x00\xff'", 3));
    query.SetParamAsDateTime("d", At(1850, 3, 4, 6, 7, 8));
    query.SetParamIsNull("n");
    query.SetParamAsBoolean("t", true);
    query.SetParamAsString("Passwort", "geheim");
    // The statement that runs has to contain the real password.
    EXPECT_EQ(query.RenderedSQL().toStdString(),
              "SELECT 'O\\'Brien\\\\\\n\\0ä', -9223372036854775808, 0.3333333333333333, X'00ff27', "
              "'1850-03-04 06:07:08', NULL, 1, 'geheim'");
    // The listing has one "name := literal" per parameter, separated by line breaks. The
    // password's value is masked here, unlike in the rendered statement.
    EXPECT_EQ(query.ParamsAsText().toStdString(),
              "s := 'O\\'Brien\\\\\\n\\0ä'\r\ni := -9223372036854775808\r\nf := 0.3333333333333333\r\n"
              "b := X'00ff27'\r\nd := '1850-03-04 06:07:08'\r\nn := NULL\r\nt := 1\r\nPasswort := ***");
}

// A text rendered onto the end of another (a joined statement's rows) from a position on: what was there stays,
// and each value is its own literal, also where a string or a kind is left to the driver.
TEST(SqlQueryBinder, ARenderedTextGoesOntoTheEndOfAnother) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    const QString sql = QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (:a, :b, :c, :d)");
    // Starts searching at VALUES, so the bracket of the column list at 14 is passed over and the
    // one before :a, at 34, is found. Only the text from there on is a row that can be appended.
    const qsizetype from = sql.indexOf(QLatin1Char('('), sql.indexOf(QStringLiteral("VALUES")));
    // These names are local to the test. Date here hides the helper function of the same name, and
    // the cases below mean the enumerator.
    enum TD { Null, Date, FarDate, Float };
    const struct {
        const char* name;
        QString b;
        TD d;
    } cases[] = {
        {"numbers, strings, truth values and NULL", QStringLiteral("O'Brien \\ \"Groß\" 😀\r\n"), Null},
        {"a date", QStringLiteral("x"), Date},
        {"a string with a lone surrogate", QStringLiteral("vor ") + QChar(0xd800) + QStringLiteral(" nach"), Date},
        {"a date after the year 9999", QStringLiteral("x"), FarDate},
        {"a floating-point number", QStringLiteral("x"), Float},
    };
    for (const auto& c : cases) {
        // Setting the text again clears the values of the round before, so each case binds all
        // four.
        query.SetSQL(sql);
        query.SetParamAsInt64("a", std::numeric_limits<qint64>::min());
        query.SetParamAsString("b", c.b);
        query.SetParamAsBoolean("c", true);
        switch (c.d) {
        case Null:
            query.SetParamIsNull("d");
            break;
        case Date:
            query.SetParamAsDateTime("d", At(2024, 2, 29, 23, 59, 58));
            break;
        case FarDate:
            query.SetParamAsDateTime("d", TDateTime(3000000.0)); // in the year 10113
            break;
        case Float:
            query.SetParamAsFloat("d", 0.25);
            break;
        }
        // A statement that already has one row and ends in a comma, as it stands when the next row
        // is joined on.
        QString out = QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (1, '', 0, NULL), ");
        // Kept for the comparison, since the call below writes into the other string.
        const QString before = out;
        query.AppendRenderedSQL(out, from);
        // The four values are put in by one call of arg, so a percent sign and digit inside a
        // value would not be replaced in turn. The comparison is in UTF-16 because a lone
        // surrogate would be lost in UTF-8.
        EXPECT_EQ(out.toStdU16String(), (before + QStringLiteral("(%1, %2, %3, %4)")
                                                      .arg(query.ParamLiteral("a"), query.ParamLiteral("b"),
                                                           query.ParamLiteral("c"), query.ParamLiteral("d")))
                                            .toStdU16String())
            << c.name;
        // Five digits of the year, as Qt writes such a date, not cut to four.
        if (c.d == FarDate) {
            // The day number 3000000 is midnight on 19 September 10113, which has to be seen in
            // the text itself: the comparison above takes both sides from the same query.
            EXPECT_TRUE(out.endsWith(QStringLiteral(", '10113-09-19 00:00:00')"))) << out.toStdString();
        }
    }
}

// Numbers, NULL and truth values are written as the driver's formatValue writes them, and dates with four-digit
// years and two-digit parts, from the first year to the last, as the server reads them.
TEST(SqlQueryBinder, NumbersTruthValuesNullsAndDatesRenderAsTheDriverAndTheServerWriteThem) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    const QSqlDriver* driver = connection.Driver();
    // Formats a value by the driver alone, as the yardstick. The field's type decides the form,
    // and an empty QVariant gives the driver's NULL.
    const auto driverText = [&](QMetaType type, const QVariant& value) {
        QSqlField field(QStringLiteral("p"), type);
        field.setValue(value);
        return driver->formatValue(field).toStdString();
    };
    // Numbers, truth values and NULL expect the driver's own text, while dates are written out by
    // hand. The zeros inside some numbers and the shortest and longest values show digits that get
    // lost or padded. For -1.5 the day is one before day 0 and the half is noon, which gives
    // '1899-12-29 12:00:00'.
    const struct {
        const char* name;
        TBind bind;
        std::string literal;
    } cases[] = {
        // clang-format off
        {"int32 minimum", {"v", TBindKind::Integer, std::numeric_limits<qint32>::min()},
         driverText(QMetaType(QMetaType::Int), std::numeric_limits<qint32>::min())},
        {"int32 zero", {"v", TBindKind::Integer, 0}, driverText(QMetaType(QMetaType::Int), 0)},
        {"int32 ten", {"v", TBindKind::Integer, 10}, driverText(QMetaType(QMetaType::Int), 10)},
        {"int32 with zeros inside", {"v", TBindKind::Integer, 11000900},
         driverText(QMetaType(QMetaType::Int), 11000900)},
        {"int64 with zeros inside", {"v", TBindKind::Int64, qint64(9000000000000000007)},
         driverText(QMetaType(QMetaType::LongLong), qlonglong(9000000000000000007))},
        {"int64 maximum", {"v", TBindKind::Int64, std::numeric_limits<qint64>::max()},
         driverText(QMetaType(QMetaType::LongLong), std::numeric_limits<qlonglong>::max())},
        {"int64 negative", {"v", TBindKind::Int64, qint64(-1234567890123)},
         driverText(QMetaType(QMetaType::LongLong), qlonglong(-1234567890123))},
        {"true", {"v", TBindKind::Boolean, true}, driverText(QMetaType(QMetaType::Bool), true)},
        {"false", {"v", TBindKind::Boolean, false}, driverText(QMetaType(QMetaType::Bool), false)},
        {"NULL", {"v", TBindKind::Null, {}}, driverText(QMetaType(QMetaType::QString), QVariant())},
        {"first year", {"v", TBindKind::DateTime, At(1, 1, 1, 0, 0, 0).Value()}, "'0001-01-01 00:00:00'"},
        {"year with three digits", {"v", TBindKind::DateTime, At(999, 12, 31, 23, 59, 59).Value()},
         "'0999-12-31 23:59:59'"},
        {"day 0 at noon", {"v", TBindKind::DateTime, 0.5}, "'1899-12-30 12:00:00'"},
        {"noon of the day before day 0", {"v", TBindKind::DateTime, -1.5}, "'1899-12-29 12:00:00'"},
        {"leap day", {"v", TBindKind::DateTime, At(2024, 2, 29, 7, 8, 9).Value()}, "'2024-02-29 07:08:09'"},
        {"last year", {"v", TBindKind::DateTime, At(9999, 12, 31, 23, 59, 59).Value()}, "'9999-12-31 23:59:59'"},
        // clang-format on
    };
    TSqlQuery query(connection);
    // Set once for all cases: binding v again must replace the earlier value, and the next
    // rendering must show the new one.
    query.SetSQL("SELECT :v");
    for (const auto& c : cases) {
        Bind(query, c.bind);
        EXPECT_EQ(query.RenderedSQL().toStdString(), "SELECT " + c.literal) << c.name;
    }
    // The unsigned range beyond the signed one, as SetParam binds it.
    query.SetParam("v", QVariant(std::numeric_limits<qulonglong>::max()));
    // The value is 18446744073709551615, about twice what a signed 64-bit number holds, so a
    // detour through qint64 would turn it into -1.
    EXPECT_EQ(query.RenderedSQL().toStdString(),
              "SELECT " + driverText(QMetaType(QMetaType::ULongLong), std::numeric_limits<qulonglong>::max()));
}

// A long text of every kind of character a name, a note or an imported file brings, quotes and backslashes among
// them.
QString LongAwkwardText() {
    // Whole lines are added until 100000 UTF-16 units are reached, so the text may end a little
    // above that. The running number makes the lines differ, so a piece lost or repeated in the
    // middle shows in the comparison.
    QString text;
    for (int i = 0; text.size() < 100000; ++i)
        text += QStringLiteral("Zeile %1: O'Brien \\ \"Groß\" – 😀\r\n\t").arg(i);
    return text;
}

// Strings are written as the driver writes them (mysql_real_escape_string on their UTF-8, between quotes) and
// stored back exactly, in a session with backslash escapes and in one without.
TEST(SqlQueryBinder, StringsRenderAsTheDriverWritesThemAndTheServerStoresThemBack) {
    TestDatabase db;
    // MEDIUMTEXT because the long case exceeds the 65535 bytes of a TEXT column.
    db.Exec("CREATE TABLE st (id INT AUTO_INCREMENT PRIMARY KEY, s MEDIUMTEXT NULL) ENGINE=InnoDB DEFAULT "
            "CHARSET=utf8mb4");
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    const QSqlDriver* driver = connection.Driver();
    // Compared as UTF-16: a lone surrogate would read alike in UTF-8.
    const auto driverText = [&](const QString& value) {
        // The driver gets the UTF-8 bytes, not the QString, and so escapes exactly the bytes that
        // are to reach the server.
        QSqlField field(QStringLiteral("p"), QMetaType(QMetaType::QByteArray));
        field.setValue(value.toUtf8());
        return driver->formatValue(field).toStdU16String();
    };
    // All control characters from 1 to 31, then 127. NUL is left to a case of its own.
    QString controls;
    for (char16_t c = 1; c < 0x20; ++c)
        controls += QChar(c);
    controls += QChar(0x7f);
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"plain", QStringLiteral("Hallo Welt")},
        {"empty", QStringLiteral("")},
        {"null string", QString()},
        {"quotes", QStringLiteral("O'Brien sagt \"hallo\" '' \"\" '")},
        {"backslashes", QStringLiteral("C:\\Temp\\neu\\ \\' \\\" \\n ende\\")},
        {"NUL inside and at the end", QString::fromUtf16(u"a\0b\0", 4)},
        {"control characters", controls},
        {"line breaks and Ctrl-Z", QString::fromUtf16(u"eins\r\nzwei\nvier\r\x1a" u"fünf", 20)},
        {"non-ASCII", QStringLiteral("Grüße ÄÖÜ äöü ß € „“ – ‰ Ωμέγα Привет 中文")},
        {"emoji and other planes", QStringLiteral("😀 👨‍👩‍👧 𝄞 \U0010FFFF")},
        {"statement in a string", QStringLiteral("'; DROP TABLE st; -- :v \\'; #")},
        {"long text", LongAwkwardText()},
        {"lone high surrogate", QStringLiteral("vor ") + QChar(0xd800) + QStringLiteral(" nach")},
        {"lone low surrogate at the end", QStringLiteral("ende ") + QChar(0xdc00)},
        {"high surrogate at the end", QStringLiteral("ende ") + QChar(0xd83d)},
    };
    TSqlQuery query(connection);
    // The session without escapes must come second: the mode is changed on the one connection and
    // is not put back.
    for (const char* session : {"backslash escapes", "no backslash escapes"}) {
        // Compared as a std::string, since == on two char pointers would compare addresses.
        if (std::string(session) == "no backslash escapes") {
            // Appended to the current modes, so the strict mode stays in force and a value that
            // does not fit is still refused.
            query.SetSQL("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
            query.ExecSQL();
        }
        for (const auto& c : cases) {
            const std::string name = std::string(session) + ", " + c.name;
            query.SetSQL("SELECT :v");
            query.SetParamAsString("v", c.value);
            // The expected text is made at this moment on the same connection, so it follows the
            // session's mode. Without backslash escapes, a quote has to be doubled instead of
            // getting a backslash.
            EXPECT_EQ(query.RenderedSQL().toStdU16String(), u"SELECT " + driverText(c.value)) << name;
            EXPECT_EQ(query.ParamLiteral("v").toStdU16String(), driverText(c.value)) << name;
            query.SetSQL("INSERT INTO st (s) VALUES (:v); SELECT s FROM st WHERE id = LAST_INSERT_ID()");
            // Bound a second time because the new text has dropped the value.
            query.SetParamAsString("v", c.value);
            query.Open();
            ASSERT_FALSE(query.Eof()) << name;
            // This also covers the null QString, which is stored as an empty string. Only
            // SetParamIsNull gives NULL.
            EXPECT_FALSE(query.FieldIsNull("s")) << name;
            // A lone surrogate has no UTF-8 of its own: what is stored is the text's UTF-8 as Qt writes it.
            EXPECT_EQ(query.FieldAsString("s").toStdU16String(), QString::fromUtf8(c.value.toUtf8()).toStdU16String())
                << name;
        }
        // NULL stays NULL beside the empty string.
        query.SetSQL("INSERT INTO st (s) VALUES (:v); SELECT s FROM st WHERE id = LAST_INSERT_ID()");
        // The counterpart to the empty strings above, in the same column and the same session.
        query.SetParamIsNull("v");
        query.Open();
        EXPECT_TRUE(query.FieldIsNull("s")) << session;
    }
}

// A text given as rendered runs as it stands: what looks like a parameter is text, and the values of the text
// before are gone.
TEST(SqlQueryBinder, ARenderedTextRunsAsItStands) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    // Leaves a parameter with a value behind, so that its disappearance can be seen after the next
    // text.
    query.SetSQL("SELECT :v AS a");
    query.SetParamAsString("v", "alt");
    query.SetRenderedSQL("SELECT 'x:v' AS a, 2 AS b");
    EXPECT_TRUE(query.ParamNames().isEmpty());
    // The name is unknown now, although the text contains ":v": the text was not scanned.
    EXPECT_THROW(query.SetParamAsString("v", "neu"), ESqlError);
    query.Open();
    // The colon in the string arrives unchanged, and the second column is read as an integer.
    ExpectRow(query, {QStringLiteral("x:v"), 2}, "rendered");
    // SetSQL afterwards looks for parameters again.
    query.SetSQL("SELECT :v AS a");
    EXPECT_EQ(query.ParamNames(), QStringList{"v"});
}

TEST(SqlQueryBinder, MissingAndUnknownParametersRaise) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    query.SetSQL("SELECT :Bound AS a, :Unbound AS b");
    // Bound in lower case for ":Bound": names are matched without regard to case, so only :Unbound
    // is left without a value.
    query.SetParamAsInteger("bound", 1);
    try {
        query.Open();
        ADD_FAILURE() << "an unbound parameter was run";
    } catch (const ESqlError& e) {
        // The message has to name the parameter that is missing, so that the caller can find it in
        // a long statement.
        EXPECT_TRUE(e.Message().contains("Unbound")) << e.what();
    }
    EXPECT_THROW(query.SetParamAsInteger("Other", 1), ESqlError);
    // SQL has no literal for infinity, so the value is refused when it is bound and not first by
    // the server.
    EXPECT_THROW(query.SetParamAsFloat("Bound", std::numeric_limits<double>::infinity()), ESqlError);
    // SetSQL forgets the values of the previous text, and of the same text set again.
    query.SetSQL("SELECT :Bound AS a");
    // The value 1 from above belonged to the earlier text, even though the new one uses the same
    // name.
    EXPECT_THROW(query.Open(), ESqlError);
    // The name is given back as the text writes it, not in the lower case it was bound with.
    EXPECT_EQ(query.ParamNames(), QStringList{"Bound"});
    query.SetParamAsString("Bound", "alt");
    query.SetSQL("SELECT :Bound AS a");
    // An invalid QVariant stands for "not bound". Asking for the value does not raise, while
    // rendering the text without it does.
    EXPECT_FALSE(query.ParamValue("Bound").isValid());
    EXPECT_THROW(query.RenderedSQL(), ESqlError);
}

} // namespace
} // namespace verko::test
