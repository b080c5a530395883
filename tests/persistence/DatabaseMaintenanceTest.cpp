/*
 * Runs TDatabaseMaintenance against a real test server: reading and writing the schema version,
 * listing tables and ending connections. Each test creates its own database and points a
 * maintenance object at it, through MaintenanceOf or from the options. Results are checked over
 * the test database's own connection where possible, so a written value must be visible outside
 * the maintenance object.
 */
#include "PersistenceTestSupport.h"

#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "persistence/DatabaseMaintenance.h"
#include "support/TestDatabase.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Sets up the object for the test server without checking the schema name. A name that does not
// exist is accepted here and fails with ESqlError at the first call that uses it.
std::unique_ptr<TDatabaseMaintenance> MaintenanceOf(const QString& schema) {
    const TestServer& s = TestServer::Get();
    auto maintenance = std::make_unique<TDatabaseMaintenance>();
    maintenance->SetServer(s.host);
    maintenance->SetPort(s.port);
    maintenance->SetUsername(s.user);
    maintenance->SetPassword(s.password);
    maintenance->SetSchema(schema);
    return maintenance;
}

TEST(DatabaseMaintenanceTest, VersionIsWrittenAndReadBack) {
    TestDatabase db;
    auto maintenance = MaintenanceOf(db.Name());
    int major = 0, minor = 0;
    maintenance->GetDBVersion(major, minor);
    EXPECT_EQ(QStringLiteral("%1.%2").arg(major).arg(minor), "2.12");
    // Minus one differs from the 2.12 of a new database in both parts, so a write that did nothing
    // or reached one column only would show.
    maintenance->SetDBVersion(-1, -1);
    maintenance->GetDBVersion(major, minor);
    EXPECT_EQ(QStringLiteral("%1.%2").arg(major).arg(minor), "-1.-1");
    EXPECT_EQ(db.Scalar("SELECT CONCAT(DBVersionMajor, '.', DBVersionMinor) FROM info").toString(), "-1.-1");

    db.Exec("DELETE FROM info");
    try {
        maintenance->GetDBVersion(major, minor);
        ADD_FAILURE() << "a version without a row";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Datenbankversion kann nicht bestimmt werden.");
    }
}

TEST(DatabaseMaintenanceTest, TablesOfTheSchemaInTheServersOrder) {
    TestDatabase db;
    // The old element must be gone afterwards: the list is replaced, not appended to, or the
    // comparison with SHOW TABLES would fail.
    QStringList names{"from before"};
    MaintenanceOf(db.Name())->GetTableNames(names);
    QStringList expected;
    QSqlQuery query(db.Raw());
    ASSERT_TRUE(query.exec("SHOW TABLES"));
    while (query.next())
        expected << query.value(0).toString();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(names.contains("info") && names.contains("infoprogramm"));
}

// The schema name comes from the options file: a name that tries to end the statement is only a strange name.
TEST(DatabaseMaintenanceTest, SchemaNameIsAnIdentifierNeverSql) {
    TestDatabase db;
    auto maintenance = MaintenanceOf(db.Name() + "`.info; DELETE FROM `" + db.Name() + "`.info; -- ");
    int major = 0, minor = 0;
    EXPECT_THROW(maintenance->GetDBVersion(major, minor), ESqlError);
    EXPECT_THROW(maintenance->SetDBVersion(1, 1), ESqlError);
    QStringList names;
    EXPECT_THROW(maintenance->GetTableNames(names), ESqlError);
    // One row is left and its major version is still 2, so neither the DELETE in the name nor
    // SetDBVersion(1, 1) reached the table.
    EXPECT_EQ(db.Scalar("SELECT CONCAT(COUNT(*), ':', MIN(DBVersionMajor)) FROM info").toString(), "1:2");
}

// Two other connections to the schema, named in another case, end; the one to another schema and the
// maintenance's own stay.
TEST(DatabaseMaintenanceTest, KillEndsOtherConnectionsOfTheSchemaOnly) {
    OwnDatabase own;
    TSqlConnection first, second, elsewhere;
    first.Open(own.Params(own.Name()));
    second.Open(own.Params(own.Name()));
    elsewhere.Open(own.Params("mysql"));
    // Comparing the identifier later proves that the very same session is alive, since a new
    // connection would get another number.
    const qint64 elsewhereId = elsewhere.ConnectionId();

    auto maintenance = MaintenanceOf(own.Name().toUpper());
    // The maintenance session is connected to the same schema, so it has to name itself as the
    // exception or it would be ended with the others.
    const qint64 ownId = maintenance->GetConnectionId();
    ASSERT_GT(ownId, 0);
    maintenance->KillAllExceptOfId(ownId);

    EXPECT_THROW(first.ConnectionId(), ESqlError);
    EXPECT_THROW(second.ConnectionId(), ESqlError);
    EXPECT_EQ(elsewhere.ConnectionId(), elsewhereId);
    EXPECT_EQ(maintenance->GetConnectionId(), ownId);

    // A connection that ends between the process list and its kill.
    TSqlConnection gone;
    gone.Open(own.Params(own.Name()));
    const qint64 goneId = gone.ConnectionId();
    gone.Close();
    const QString listed =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE id = %1").arg(goneId);
    // Close can return before the server has removed the session. The loop looks every 20 ms for
    // up to 30 seconds, because a kill that still met the session would not test the case of an
    // identifier already gone.
    for (QDeadlineTimer deadline(30000); own.Scalar(listed).toInt() > 0 && !deadline.hasExpired();)
        QThread::msleep(20);
    ASSERT_EQ(own.Scalar(listed).toInt(), 0) << "the server never ended the closed session";
    // Its end is what the kill was for: nothing is said, and nothing is logged as a failure.
    QTemporaryDir logDir;
    LogFile log(logDir);
    EXPECT_NO_THROW(maintenance->KillConnection(goneId));
    EXPECT_EQ(log.Text().toStdString(), "");
}

TEST(DatabaseMaintenanceTest, DefaultObjectFollowsTheOptions) {
    OwnDatabase own;
    auto maintenance = TDatabaseMaintenance::CreateDefault(own.Options());
    EXPECT_EQ(maintenance->Schema(), own.Name());
    int major = 0, minor = 0;
    // Reading the version shows that server, account and password were taken from the options too,
    // not just the schema name.
    maintenance->GetDBVersion(major, minor);
    EXPECT_EQ(QStringLiteral("%1.%2").arg(major).arg(minor), "2.12");
}

} // namespace
} // namespace verko::test
