// The cells of a result set as the driver's own reader gives them (QSqlQuery::value on the same statement, NULL as
// an empty value): every kind of column, NULL, empty texts, texts beyond the basic plane and the ends of each
// number range, for a result of whole numbers and texts only and for one with dates, timestamps, decimals, floats and
// bits as well, and one that repeats its dates and times; and each cell read by name as a whole number or a truth
// value as the driver's value converts.
#include "SqlTestConnection.h"
#include "db/SqlQuery.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

class SqlQueryCells : public ::testing::Test {
protected:
    void SetUp() override {
        FDb.Exec("CREATE TABLE c (id INT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, si SMALLINT, "
                 "su SMALLINT UNSIGNED, mi MEDIUMINT, i INT, iu INT UNSIGNED, bi BIGINT, bu BIGINT UNSIGNED, y YEAR, "
                 "b1 TINYINT(1), vc VARCHAR(40), ch CHAR(3), tx TEXT, bl BLOB, vb VARBINARY(8), tm TIME, "
                 "en ENUM('a', 'ä'), d DATE, dt DATETIME, db DOUBLE, dc DECIMAL(10,2), bt BIT(3), ts TIMESTAMP NULL, "
                 "fl FLOAT) ENGINE=InnoDB");
        FDb.Exec("INSERT INTO c VALUES "
                 "(1, -128, 0, -32768, 0, -8388608, -2147483648, 0, -9223372036854775808, 0, 1901, 0, '', '', '', "
                 "'', '', '-838:59:59', 'a', '1000-01-01', '1000-01-01 00:00:00', -1.5e300, -99999999.99, b'000', "
                 "'2001-02-03 04:05:06', -3.5), "
                 "(2, 127, 255, 32767, 65535, 8388607, 2147483647, 4294967295, 9223372036854775807, "
                 "18446744073709551615, 2155, 1, 'Grüße 😀 \\'x\\'', 'ßä', REPEAT('Wörter ', 300), X'00FF0A', "
                 "X'0102', '838:59:59', 'ä', '9999-12-31', '9999-12-31 23:59:59', 2.25, 12.5, b'101', "
                 "'2037-12-31 23:59:59', 1e30), "
                 "(3, 0, 7, 0, 7, 0, 0, 7, 0, 7, 2000, 1, ' führend', 'x', 'z', X'', X'', '00:00:00', 'a', "
                 "'2016-02-29', '2016-02-29 12:30:00', 0, 0, b'111', '2016-02-29 12:30:00', 0.1), "
                 "(4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                 "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                 // Row 3's day again with other times: values that differ only in their last characters.
                 "(5, 0, 7, 0, 7, 0, 0, 7, 0, 7, 2000, 1, 'x', 'x', 'z', X'', X'', '00:00:00', 'a', "
                 "'2016-02-28', '2016-02-29 12:30:01', 0, 0, b'111', '2016-02-29 21:30:00', 0.1)");
        FConnection.Open(SqlParamsFor(FDb));
    }

    // Each cell of our query against the driver's reader on the same text, with its kind of value.
    void ExpectCellsAsTheDriversReader(const QString& sql) {
        TSqlQuery query(FConnection);
        query.SetSQL(sql);
        query.Open();
        QSqlQuery reader(FDb.Raw());
        ASSERT_TRUE(reader.exec(sql));
        int rows = 0;
        for (; reader.next(); query.Next(), ++rows) {
            ASSERT_FALSE(query.Eof()) << "row " << rows;
            ASSERT_EQ(query.FieldCount(), reader.record().count());
            for (int i = 0; i < reader.record().count(); ++i) {
                const QVariant expected = reader.isNull(i) ? QVariant() : reader.value(i);
                const QVariant& actual = query.FieldRefByIndex(i);
                const std::string where =
                    "row " + std::to_string(rows) + ", column " + query.FieldName(i).toStdString();
                EXPECT_EQ(actual.metaType(), expected.metaType()) << where;
                // The typed getters by name as the driver's value converts.
                const QString name = query.FieldName(i);
                EXPECT_EQ(query.FieldAsInt64(name), expected.toLongLong()) << where;
                EXPECT_EQ(query.FieldAsInteger(name), qint32(expected.toLongLong())) << where;
                EXPECT_EQ(query.FieldAsBoolean(name), expected.toBool()) << where;
                EXPECT_EQ(actual, expected) << where << ": " << actual.toString().toStdString() << " against "
                                            << expected.toString().toStdString();
            }
        }
        EXPECT_TRUE(query.Eof());
        EXPECT_EQ(query.RecordCount(), rows);
    }

    TestDatabase FDb;
    TSqlConnection FConnection;
};

TEST_F(SqlQueryCells, AreTheDriversReadersCellsForEveryKindOfColumn) {
    // Whole numbers and texts only, computed ones too (a count is a BIGINT, a sum a decimal: not here).
    ExpectCellsAsTheDriversReader("SELECT id, ti, tu, si, su, mi, i, iu, bi, bu, y, b1, vc, ch, tx, bl, vb, tm, en, "
                                  "id * 2 AS doppelt, CONCAT(vc, '!') AS mehr, (SELECT COUNT(*) FROM c) AS anzahl, "
                                  "NULL AS nichts FROM c ORDER BY id");
    // Every column, dates, decimals and bits among them.
    ExpectCellsAsTheDriversReader("SELECT * FROM c ORDER BY id");
    // The same dates and times again and again, in other rows and in the same row: a value made once for a result
    // is the driver's each time.
    ExpectCellsAsTheDriversReader("SELECT a.id, b.id AS id2, a.dt, b.dt AS dt2, a.ts, b.ts AS ts2, a.dt AS dt3, "
                                  "a.d, b.d AS d2 FROM c a CROSS JOIN c b ORDER BY a.id, b.id");
    // No row at all.
    ExpectCellsAsTheDriversReader("SELECT id, vc FROM c WHERE id < 0");
}

// Texts exactly as the driver's reader decodes them, byte for byte: with the results left in the columns' own
// character sets, a Latin-1 column sends bytes that are no UTF-8 (a lone byte above 0x7F, a cut sequence, an
// overlong form, a surrogate, a code point past U+10FFFF), beside ASCII with control characters, DEL and NUL, a long
// ASCII run that ends in one non-ASCII character, umlauts and characters of four bytes.
TEST_F(SqlQueryCells, TextsOfAnyBytesAreTheDriversReadersTexts) {
    FDb.Exec("CREATE TABLE t (id INT PRIMARY KEY, l VARCHAR(80) CHARACTER SET latin1, "
             "u VARCHAR(80) CHARACTER SET utf8mb4) ENGINE=InnoDB");
    FDb.Exec("INSERT INTO t VALUES "
             "(1, X'6100017F7A', 'a\\tb'), "
             "(2, X'41FF42', 'Grüße 😀'), "
             "(3, X'C3', CONCAT(REPEAT('a', 40), 'é')), "
             "(4, X'C080', CONCAT(REPEAT('b', 17), '𝄞')), "
             "(5, X'EDA080', '€'), "
             "(6, X'F4908080', ''), "
             "(7, CONCAT(REPEAT('x', 33), X'E9'), 'ä'), "
             "(8, X'E282', NULL)");
    FDb.Exec("SET SESSION character_set_results = NULL");
    TSqlQuery set(FConnection);
    set.SetSQL("SET SESSION character_set_results = NULL");
    set.ExecSQL();
    ExpectCellsAsTheDriversReader("SELECT id, l, u, CONCAT(l, u) AS beide FROM t ORDER BY id");
}

} // namespace
} // namespace verko::test
