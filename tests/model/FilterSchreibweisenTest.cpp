// The record filter's text comparisons agree with each other on names the German collation takes for one: what "ist
// gleich" finds for a spelling, "beginnt mit" and "enthält" find for its parts, whether the umlaut or ß is written
// as such or as its two letters, in either case.
#include "FilterTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "support/AwkwardStoredData.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(FilterSchreibweisenTest, BeginsWithAndContainsFindWhatEqualFinds) {
    TestDatabase db;
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));

    // The year records of class 7d that a filter of one clause on the surname selects.
    const auto records = [&](TOperation op, const char* inhalt) {
        TFilter filter;
        filter.SetMitAbgaengern(true);
        SetClause(filter, 0, "SchuelerNachname", op, fftString, QString::fromUtf8(inhalt));
        TSqlQuery query(connection);
        filter.OpenFilterSQL(query, fbJahrgangsdaten, {{QStringLiteral("Id"), 212}});
        QStringList ids;
        for (; !query.Eof(); query.Next())
            ids << query.FieldValueByIndex(0).toString();
        ids.sort();
        return ids;
    };
    const QStringList ueckermann{"5110", "5111"};
    const QStringList weiss{"5106"};
    const struct {
        TOperation op;
        const char* inhalt;
        QStringList erwartet;
    } faelle[] = {
        {opGleich, "Ückermann", ueckermann},
        {opGleich, "Ueckermann", ueckermann},
        {opBeginntMit, "Ü", ueckermann},
        {opBeginntMit, "ü", ueckermann},
        {opBeginntMit, "Ue", ueckermann},
        {opBeginntMit, "Ueck", ueckermann},
        {opBeginntMit, "Ück", ueckermann},
        {opEnthaelt, "eckermann", ueckermann},
        {opEnthaelt, "ÜCK", ueckermann},
        {opEnthaelt, "ueck", ueckermann},
        {opGleich, "Weiss", weiss},
        {opBeginntMit, "Weiss", weiss},
        {opBeginntMit, "weiß", weiss},
        {opEnthaelt, "iss", weiss},
        {opEnthaelt, "ueden", {"5112"}},
        {opBeginntMit, "Oelb", {"5105"}},
        {opBeginntMit, "Uz", {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(records(f.op, f.inhalt), f.erwartet) << int(f.op) << " " << f.inhalt;
}

} // namespace
} // namespace verko::test
