// The collation update from 2.11: a refusal leaves the school's routines, tables and views as they were; an update
// that runs leaves every view made under the new collation.
#include "persistence/DatabaseUpdate.h"

#include "PersistenceTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A 2.11 database: the old collation on the database, its tables and the views made in an old session.
class CollationUpdateCleanupTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Exec(db.AlteSortierung() + "SET NAMES utf8mb4 COLLATE utf8mb4_general_ci; "
                      "CREATE OR REPLACE SQL SECURITY INVOKER VIEW schule_muellers AS SELECT Id FROM person "
                      "WHERE Nachname = 'Müller'; "

                      "UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 11");
    }
    bool UpdateFrom211() {
        user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::No);
        TDatabaseUpdateServices services{db.Options(), user, admin, nullptr, SourcePath("db/update")};
        return UpdateDatabase(2, 11, services);
    }
    // Routines, tables and views of the schema with what tells one state from another.
    QString Schema() {
        return db.Column(
            "SELECT CONCAT_WS('|', ROUTINE_TYPE, ROUTINE_NAME, CREATED, LAST_ALTERED) FROM "
            "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() UNION ALL "
            "SELECT CONCAT_WS('|', TABLE_TYPE, TABLE_NAME, TABLE_COLLATION) FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() UNION ALL SELECT CONCAT_WS('|', 'VIEW', TABLE_NAME, "
            "CHARACTER_SET_CLIENT, COLLATION_CONNECTION, VIEW_DEFINITION) FROM information_schema.VIEWS "
            "WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1");
    }

    OwnDatabase db;
    ScriptedUserInteraction user;
    ScriptedAdminLogin login;
    TAdminConnectionFactory admin{db.Options(), &login};
};

TEST_F(CollationUpdateCleanupTest, ARefusedUpdateLeavesRoutinesTablesAndViewsAsBefore) {
    db.Exec(QStringLiteral("INSERT INTO `%1`.konfig (Eigenschaft, Mitarbeiter, WertString) VALUES ('Straße', 0, 'a'), "
                           "('Strasse', 0, 'b')")
                .arg(db.Name()));
    const QString before = Schema();
    EXPECT_THROW(UpdateFrom211(), EVerkoDBUpdateException);
    EXPECT_EQ(Schema(), before);
}

TEST_F(CollationUpdateCleanupTest, AnAcceptedUpdateMakesEveryViewUnderTheNewCollation) {
    ASSERT_GT(db.Scalar("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND "
                        "COLLATION_CONNECTION <> 'utf8mb4_german2_ci'")
                  .toInt(),
              0);
    EXPECT_TRUE(UpdateFrom211()) << user.Transcript().toStdString();
    EXPECT_EQ(db.Column("SELECT CONCAT_WS('|', TABLE_NAME, CHARACTER_SET_CLIENT, COLLATION_CONNECTION) FROM "
                        "information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND (CHARACTER_SET_CLIENT <> "
                        "'utf8mb4' OR COLLATION_CONNECTION <> 'utf8mb4_german2_ci')"),
              QString());
    db.Exec(QStringLiteral("INSERT INTO `%1`.person (Id, Nachname, Geschlecht) VALUES (1, 'Mueller', 'w'), "
                           "(2, 'Muller', 'm')")
                .arg(db.Name()));
    EXPECT_EQ(db.Column("SELECT Id FROM schule_muellers ORDER BY Id"), QStringLiteral("1"));
}

} // namespace
} // namespace verko::test
