#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using verko::test::TestDatabase;

// Two test databases are independent copies of the template: a change in one does not reach the other.
TEST(TestDatabase, CopiesAreIndependentAndCarryTheTemplateRows) {
    TestDatabase a;
    TestDatabase b;
    EXPECT_EQ(a.Scalar("SELECT CONCAT(DBVersionMajor, '.', DBVersionMinor) FROM info").toString(), "2.12");
    a.Exec("UPDATE next_oid SET OID = OID + 1");
    EXPECT_NE(a.Scalar("SELECT OID FROM next_oid").toInt(), b.Scalar("SELECT OID FROM next_oid").toInt());
}
