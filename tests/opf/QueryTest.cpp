/*
 * Runs TtiQuery and TtiDatabase against a test database. A statement is set, its parameters are
 * bound by name, Open runs it, and fields are then read by name or position. The tests cover how
 * integers, NULL and identifiers survive that round trip, what is logged on the way, and which
 * exceptions come from misused transactions and bad database names.
 */
#include "opf/Query.h"
#include "db/SqlError.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/OpfTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The order of the members matters: FDb connects the framework, FLock takes a database from its
// pool, and FQuery is created on that database. Destruction runs backwards, so the query and the
// lock are gone before FDb resets the manager.
class QueryTest : public ::testing::Test {
protected:
    OpfTestDatabase FDb;
    TtiDatabaseLock FLock{FDb.Pool()};
    std::unique_ptr<TtiQuery> FQuery = FLock.Database().CreateQuery();

    void Select(const QString& sql) {
        FQuery->SetSQLText(sql);
        FQuery->Open();
    }
};

// Integers travel as 32-bit values: the binder keeps the low 32 bits as a signed number.
TEST_F(QueryTest, SetParamAsIntegerBindsTheLow32Bits) {
    struct Case {
        qint64 value;
        qint64 expected;
    };
    // 2^32 + 5 loses its upper half and leaves 5; 2^31 has only the sign bit set and reads as
    // -2^31; 0xFFFFFFFF has all 32 bits set and reads as -1.
    const Case cases[] = {
        {5, 5}, {(qint64(1) << 32) + 5, 5}, {qint64(1) << 31, -(qint64(1) << 31)}, {0xFFFFFFFFLL, -1}, {-7, -7},
    };
    for (const Case& c : cases) {
        FQuery->SetSQLText(QStringLiteral("SELECT :V AS V"));
        FQuery->SetParamAsInteger(QStringLiteral("V"), c.value);
        EXPECT_EQ(FQuery->ParamAsInteger(QStringLiteral("V")), c.expected) << c.value;
        FQuery->Open();
        EXPECT_EQ(FQuery->FieldAsInteger(QStringLiteral("V")), c.expected) << c.value;
        FQuery->Close();
    }
    FQuery->SetSQLText(QStringLiteral("SELECT :V AS V"));
    FQuery->SetParamAsInt64(QStringLiteral("V"), (qint64(1) << 32) + 5);
    FQuery->Open();
    EXPECT_EQ(FQuery->FieldAsInt64(QStringLiteral("V")), (qint64(1) << 32) + 5);
}

TEST_F(QueryTest, NullParamsAndIdentifiers) {
    FQuery->SetSQLText(QStringLiteral("SELECT :A AS A, :Id AS Id"));
    FQuery->SetParamAsString(QStringLiteral("A"), QStringLiteral("kept"));
    FQuery->SetParamIsNull(QStringLiteral("A"), false);
    TOID().AssignToTIQuery(*FQuery);
    FQuery->Open();
    EXPECT_EQ(FQuery->FieldAsString(QStringLiteral("A")), "kept") << "SetParamIsNull(false) does nothing";
    EXPECT_TRUE(FQuery->FieldIsNull(QStringLiteral("Id")));
    // Starts at 3, so the null result must come from the query and not from a default.
    TOID read(3);
    read.AssignFromTIQuery(*FQuery);
    EXPECT_TRUE(read.IsNull()) << "NULL reads as the null identifier";

    FQuery->SetSQLText(QStringLiteral("SELECT :Id AS Id"));
    TOID(123456).AssignToTIQuery(*FQuery);
    FQuery->Open();
    read.AssignFromTIQuery(*FQuery);
    EXPECT_EQ(read, TOID(123456));
    EXPECT_EQ(read.AsString(), "123456");
    EXPECT_EQ(TOID().AsString(), "");
    EXPECT_LT(TOID(), TOID(-5)) << "null sorts first";
}

// A join repeats column names: by position reaches each column, by name the first.
TEST_F(QueryTest, FieldsByIndexReachRepeatedNames) {
    // Positions count from 0, so index 2 is the second Id, with value 2; the name finds the first,
    // ignoring case.
    Select(QStringLiteral("SELECT 1 AS Id, 'x' AS Name, 2 AS Id, NULL AS Leer, 1.5 AS Zahl"));
    EXPECT_EQ(FQuery->FieldCount(), 5);
    EXPECT_EQ(FQuery->FieldName(2), "Id");
    EXPECT_EQ(FQuery->FieldAsInteger(QStringLiteral("id")), 1);
    EXPECT_EQ(FQuery->FieldAsIntegerByIndex(2), 2);
    EXPECT_EQ(FQuery->FieldAsStringByIndex(1), "x");
    EXPECT_TRUE(FQuery->FieldIsNullByIndex(3));
    EXPECT_EQ(FQuery->FieldAsStringByIndex(3), "");
    EXPECT_DOUBLE_EQ(FQuery->FieldAsFloatByIndex(4), 1.5);
    FQuery->Next();
    EXPECT_TRUE(FQuery->Eof());
    EXPECT_EQ(FQuery->FieldCount(), 0) << "no fields at the end of the rows";
}

TEST_F(QueryTest, StatementsAreLoggedAtTheSqlSeverity) {
    QStringList lines;
    SetLogRoute({[](TtiLogSeverity s) { return s == lsSQL; },
                 [&lines](TtiLogSeverity, const QString& message) { lines << message; }});
    FQuery->SetSQLText(QStringLiteral("SELECT :V AS V"));
    FQuery->SetParamAsInteger(QStringLiteral("V"), 4);
    FQuery->Open();
    // The route holds a reference to the local list, so it is replaced before the checks, where a
    // failed ASSERT_EQ would leave the test early.
    SetLogRoute(DefaultLogRoute());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "TtiQuery: SELECT :V AS V");
    EXPECT_TRUE(lines[1].startsWith("TtiQuery: [Params] ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains('4')) << lines[1].toStdString();
}

TEST(Database, TransactionMisuseAndDatabaseNames) {
    OpfTestDatabase db;
    TtiDatabase database;
    database.Connect(db.DatabaseName(), db.Db().Server().user, db.Db().Server().password);
    database.StartTransaction();
    try {
        database.StartTransaction();
        ADD_FAILURE() << "a second StartTransaction must raise";
    } catch (const EtiOPFInternalException& e) {
        EXPECT_EQ(e.Message(), "Attempt to start a transaction but transaction already exists.");
    }
    // The refused second start left the first transaction open, so this Commit succeeds; the next
    // one finds none.
    database.Commit();
    try {
        database.Commit();
        ADD_FAILURE() << "Commit without a transaction must raise";
    } catch (const EtiOPFInternalException& e) {
        EXPECT_EQ(e.Message(), "Attempt to commit but not in a transaction.");
    }
    // Unlike Commit, RollBack with no open transaction raises nothing.
    EXPECT_NO_THROW(database.RollBack());

    // A name needs three parts and a numeric port: these have two parts, a port in letters, and
    // nothing at all.
    for (const char* name : {"localhost:3306", "localhost:port:schema", ""}) {
        TtiDatabase other;
        EXPECT_THROW(other.Connect(QString::fromUtf8(name), QStringLiteral("u"), QStringLiteral("p")), EtiOPFException)
            << name;
    }
    // The name is well formed, but its schema does not exist, so the connection fails with
    // ESqlError.
    TtiDatabase wrongSchema;
    EXPECT_THROW(wrongSchema.Connect(db.DatabaseName() + QStringLiteral("_missing"), db.Db().Server().user,
                                     db.Db().Server().password),
                 ESqlError);
}

} // namespace
} // namespace verko::test
