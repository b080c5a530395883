// The three direct counts of the tree's popup menus on the test server, each on its own connection: branches of a
// school year, groups of a branch, year records of a group; empty ones give 0, a failing connection raises.
#include "db/SqlTestConnection.h"

#include "db/SqlError.h"
#include "model/TreeRowCounts.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(TreeRowCountsTest, CountsBranchesGroupsAndYearRecordsOfOneParent) {
    TestDatabase db;
    db.Exec("INSERT INTO schuljahr (Id, Bezeichnung) VALUES (10, '2014/15'), (30, '2016/17')");
    db.Exec("INSERT INTO schulgliederung (Id, SchuljahrId) VALUES (11, 10), (12, 10)");
    db.Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (111, '5a', 11), (112, '5b', 11)");
    db.Exec("INSERT INTO jahrgangsdaten (Id, GruppeId, Status) VALUES (5001, 111, 0), (5002, 111, 4), "
            "(5003, 111, 0)");
    const TSqlConnectionParams params = SqlParamsFor(db);
    struct Case {
        const char* name;
        int (*count)(int, const TSqlConnectionParams&);
        int id;
        int expected;
    } cases[] = {
        {"branches of a year", AnzahlSchulgliederungen, 10, 2},
        {"a year without branches", AnzahlSchulgliederungen, 30, 0},
        {"groups of a branch", AnzahlGruppen, 11, 2},
        {"a branch without groups", AnzahlGruppen, 12, 0},
        {"year records of a group, leavers too", AnzahlJahrgangsdaten, 111, 3},
        {"a group without records", AnzahlJahrgangsdaten, 112, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count(c.id, params), c.expected) << c.name;

    TSqlConnectionParams wrong = params;
    wrong.Password += QStringLiteral("x");
    EXPECT_THROW(AnzahlGruppen(11, wrong), ESqlError);
}

} // namespace
} // namespace verko::test
