// The audit log: what a session of logins, statements and logouts leaves in table `log`.
#include "model/VerkoLog.h"
#include "DirectSqlTestSupport.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/DataQueries.h"

namespace verko::test {
namespace {

// Sorted by Id, so the rows come in the order of writing. The time is left out because it differs
// from run to run.
QStringList LogRows(const TestDatabase& db) {
    return Rows(db, QStringLiteral("SELECT BenutzerId, Statment, Params FROM log ORDER BY Id"));
}

TEST(VerkoLogTest, SessionEntriesCarryTheUserAndTheParametersInOrderOfFirstAppearance) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    // The log gets connection parameters, not the connection of the query, and writes over a
    // connection of its own.
    tVerkoLog log(SqlParamsFor(db));

    TSqlQuery count(connection);
    count.SetSQL(DataQueries().qryGeschwisterCountSG());
    // Bound in the other order than they appear, and by another case than written.
    count.SetParamAsInteger(QStringLiteral("SchuelerID"), 4711);
    count.SetParamAsInteger(QStringLiteral("Zielgruppe"), 17);
    count.Open();
    EXPECT_EQ(count.FieldAsInteger(QStringLiteral("Anz")), 0);

    log.WriteLog(count); // before the first login: user 0 without a name
    log.WriteLogBenutzerAnmeldung(QStringLiteral("Müller"), 1234);
    log.WriteLog(count);
    log.WriteLogBenutzerAbmeldung();

    const QString sql = DataQueries().qryGeschwisterCountSG();
    // Names appear as the SQL text spells them and in its order, not as they were bound:
    // Zielgruppe comes first although it was set second.
    const QString params = QStringLiteral("Zielgruppe := 17\r\nschuelerid := 4711");
    // User 0 has an empty name, hence the two blanks before [ID=0]. Login and logout entries have
    // no parameters and end with the bar. The logout still carries 1234, so the user must not be
    // reset before it is written.
    const QStringList expected{
        QStringLiteral("0|Benutzer:  [ID=0]\r\n") + sql + '|' + params,
        QStringLiteral("1234|Verko-Anmeldung Benutzer \"Müller\"|"),
        QStringLiteral("1234|Benutzer: Müller [ID=1234]\r\n") + sql + '|' + params,
        QStringLiteral("1234|Verko-Abmeldung Benutzer \"Müller\"|"),
    };
    EXPECT_EQ(LogRows(db), expected);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM log WHERE DateTime > NOW() - INTERVAL 1 DAY")).toInt(), 4)
        << "the server stamps every entry";
}

TEST(VerkoLogTest, LogoutAfterALostConnectionIsWrittenOnANewOne) {
    TestDatabase db;
    tVerkoLog log(SqlParamsFor(db));
    log.WriteLogBenutzerAnmeldung(QStringLiteral("Admin"), 1);
    // Cuts the session the log used for the login. The logout then has to reconnect and leave
    // exactly one row, neither lost nor doubled.
    KillOtherSessions(db);

    log.WriteLogBenutzerAbmeldung();

    EXPECT_EQ(LogRows(db), (QStringList{QStringLiteral("1|Verko-Anmeldung Benutzer \"Admin\"|"),
                                        QStringLiteral("1|Verko-Abmeldung Benutzer \"Admin\"|")}));
}

TEST(VerkoLogTest, FailuresPropagate) {
    TestDatabase db;
    tVerkoLog log(SqlParamsFor(db));
    log.WriteLogBenutzerAnmeldung(QStringLiteral("Admin"), 1);
    // Without the table the insert fails on a working connection too, so reconnecting cannot help
    // and the error must reach the caller.
    db.Exec(QStringLiteral("RENAME TABLE log TO log_weg"));

    EXPECT_THROW(log.WriteLogBenutzerAbmeldung(), ESqlError) << "the second attempt fails as well";
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    // The query is never opened: logging it needs no result set.
    query.SetSQL(QStringLiteral("SELECT 1"));
    EXPECT_THROW(log.WriteLog(query), ESqlError);
    EXPECT_THROW(log.WriteLogBenutzerAnmeldung(QStringLiteral("Admin"), 1), ESqlError);
}

} // namespace
} // namespace verko::test
