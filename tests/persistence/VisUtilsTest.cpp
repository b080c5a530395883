/*
 * Checks against a MySQL server how an enumeration index and a date travel between C++ and a
 * column. Both tests use the name table GeschlechtNamen(), where index 0 stands for NULL, 1 for
 * "m" and 2 for "w". The first reads literals from a SELECT without a table and turns them into
 * indexes. The second goes the other way: it binds indexes and dates, runs the INSERT and reads
 * the stored row back as text through FDb instead of the query that wrote it.
 */
#include "MySQLTestSupport.h"

#include "base/Exception.h"
#include "opf/Query.h"
#include "persistence/VisUtils.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

class VisUtilsTest : public ::testing::Test {
protected:
    MySQLTestDatabase FDb;
};

// A row of the sexes as the database holds them: NULL, "m", "w" and an upper-case "M" that is no value of ours.
TEST_F(VisUtilsTest, EnumerationFieldsReadByTheirNameTable) {
    TtiDatabaseLock lock(TtiOPFManager::Get().PersistenceLayers().Pool());
    std::unique_ptr<TtiQuery> query = lock.Database().CreateQuery();
    query->SetSQLText("SELECT NULL AS Geschlecht, 'm' AS A, 'w' AS B, 'M' AS C, '' AS D");
    query->Open();
    struct Case {
        const char* field;
        int expected; // -1: the invalid-value exception
    } cases[] = {{"Geschlecht", 0}, {"A", 1}, {"B", 2}, {"C", -1}, {"D", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The position is looked up from the name, so both readers are tested on the same column
        // and must agree.
        const int index = query->FieldIndex(c.field);
        if (c.expected >= 0) {
            EXPECT_EQ(GetEnumFieldIndex(*query, c.field, GeschlechtNamen()), c.expected);
            EXPECT_EQ(GetEnumFieldIndexByIndex(*query, index, GeschlechtNamen()), c.expected);
            continue;
        }
        // The rejected text is part of the expected message: "M" for field C, an empty pair of
        // quotes for field D. An empty string is thus an invalid value, unlike NULL, which reads
        // as 0.
        const QString text = query->FieldAsString(c.field);
        const QString message =
            QStringLiteral("Die Datenbank enthält den ungültigen Wert \"%1\" für Feld \"%2\".").arg(text, c.field);
        try {
            GetEnumFieldIndex(*query, c.field, GeschlechtNamen());
            ADD_FAILURE() << "read as a value";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        try {
            GetEnumFieldIndexByIndex(*query, index, GeschlechtNamen());
            ADD_FAILURE() << "read as a value";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

// Written through a statement and read back: the empty entry and the empty date are NULL in the row.
TEST_F(VisUtilsTest, EnumerationAndDateParametersAsStored) {
    FDb.Db().Exec("CREATE TABLE probe (Nr INT, Geschlecht VARCHAR(1) NULL, Datum DATETIME NULL)");
    TtiDatabaseLock lock(TtiOPFManager::Get().PersistenceLayers().Pool());
    std::unique_ptr<TtiQuery> query = lock.Database().CreateQuery();
    const TDateTime day = TDateTime::FromDate(QDate(2024, 2, 29));
    struct Case {
        int nr;
        int geschlecht;
        TDateTime datum;
        const char* row;
    } cases[] = {{1, 0, TDateTime(), "1|NULL|NULL"},
                 {2, 1, day, "2|m|2024-02-29 00:00:00"},
                 {3, 2, day, "3|w|2024-02-29 00:00:00"}};
    for (const Case& c : cases) {
        query->SetSQLText("INSERT INTO probe VALUES (:Nr, :Geschlecht, :Datum)");
        query->SetParamAsInteger("Nr", c.nr);
        SetEnumParam(*query, "Geschlecht", GeschlechtNamen(), c.geschlecht);
        SetDateParam(*query, "Datum", c.datum);
        query->ExecSQL();
        // CONCAT_WS skips NULL arguments, so without the IFNULL calls the first row would come
        // back as "1" instead of "1|NULL|NULL".
        EXPECT_EQ(FDb.Db()
                      .Scalar(QStringLiteral("SELECT CONCAT_WS('|', Nr, IFNULL(Geschlecht, 'NULL'), "
                                             "IFNULL(Datum, 'NULL')) FROM probe WHERE Nr = %1")
                                  .arg(c.nr))
                      .toString(),
                  c.row);
    }
    query->SetSQLText("INSERT INTO probe VALUES (4, :Geschlecht, NULL)");
    // Index 3 lies one past the last entry used above. The setter itself must throw, as the
    // statement is not executed here.
    EXPECT_THROW(SetEnumParam(*query, "Geschlecht", GeschlechtNamen(), 3), ERangeError);
}

} // namespace
} // namespace verko::test
