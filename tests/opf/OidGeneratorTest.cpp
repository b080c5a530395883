#include "opf/OpfTestSupport.h"
#include "opf/Query.h"
#include "opf/TestObjects.h"
#include "opf/VisitorUpdate.h"

#include <gtest/gtest.h>
#include <set>

namespace verko::test {
namespace {

class OidGeneratorTest : public ::testing::Test {
protected:
    OpfTestDatabase FDb;
    TOIDGenerator& Generator() { return TtiOPFManager::Get().OIDGenerator(); }
    int NextOidRow() const { return FDb.Db().Scalar(QStringLiteral("SELECT OID FROM next_oid")).toInt(); }
};

// next_oid starts at 1000 in a new database: the first block is 100000 .. 100099, the next one follows.
TEST_F(OidGeneratorTest, HandsOutBlocksOfAHundredAndContinues) {
    std::vector<qint64> oids;
    for (int i = 0; i < 101; ++i)
        oids.push_back(Generator().NextOID().AsInteger());
    EXPECT_EQ(oids.front(), 100000);
    EXPECT_EQ(oids[99], 100099);
    EXPECT_EQ(oids[100], 100100);
    EXPECT_EQ(NextOidRow(), 1002);
}

// Two programs on one database, each with its own connection, never hand out the same identifier.
TEST_F(OidGeneratorTest, TwoGeneratorsOnTwoConnectionsNeverCollide) {
    TtiDatabase first;
    TtiDatabase second;
    for (TtiDatabase* d : {&first, &second})
        d->Connect(FDb.DatabaseName(), FDb.Db().Server().user, FDb.Db().Server().password);
    ASSERT_NE(first.Connection().ConnectionId(), second.Connection().ConnectionId());
    TOIDGenerator one(TtiOPFManager::Get().PersistenceLayers());
    TOIDGenerator two(TtiOPFManager::Get().PersistenceLayers());
    std::set<qint64> seen;
    for (int i = 0; i < 250; ++i)
        for (auto [generator, database] : {std::pair{&one, &first}, std::pair{&two, &second}}) {
            const qint64 oid = generator->NextOID(*database).AsInteger();
            EXPECT_TRUE(seen.insert(oid).second) << "identifier " << oid << " handed out twice";
        }
    EXPECT_EQ(seen.size(), 500u);
    EXPECT_EQ(NextOidRow(), 1006);
}

// The block comes from a transaction of the generator's own: a group run that fails after asking for an
// identifier does not give the block back, so the next identifier is still new.
class TVisDirtyThenFail : public TtiVisitorUpdate {
protected:
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("INSERT INTO no_such_table VALUES (1)")); }
    void FillParams() override { Visited()->SetDirty(true); }
};

TEST_F(OidGeneratorTest, BlocksSurviveARolledBackRun) {
    TTestItem item;
    TtiOPFManager::Get().VisitorManager().RegisterVisitor<TVisDirtyThenFail>(QStringLiteral("Test_Save"));
    EXPECT_ANY_THROW(TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("Test_Save"), item));
    EXPECT_EQ(item.OID(), TOID(100000)) << "SetDirty on a posEmpty object took a new identifier";
    EXPECT_EQ(NextOidRow(), 1001) << "the generator's own commit stands";
    Generator().Reset();
    EXPECT_EQ(Generator().NextOID(), TOID(100100));
}

} // namespace
} // namespace verko::test
