// Opening a connection: the session the program expects, the error numbers callers map, and checked transactions.
#include "SqlTestConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace verko::test {
namespace {

// A port on 127.0.0.1 that nobody listens on: bound once by us and released.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Clearing the structure leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Read and written by getsockname: the room available on the way in, the size used on the way
    // out.
    socklen_t length = sizeof(address);
    // The order matters: the port is known only after bind, and getsockname then writes it back
    // into the address.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "no free port";
    // The socket never listened, so once it is closed a connection to this port is refused.
    close(fd);
    // The port is held in network byte order and is turned into the machine's order for the
    // connection parameters.
    return ntohs(address.sin_port);
}

// Gives the first column of the first row. The text goes through SetSQL like any other, so a
// ":name" in it would count as a parameter without a value.
QVariant Scalar(TSqlConnection& connection, const QString& sql) {
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    return query.FieldValueByIndex(0);
}

// Runs with the process in another time zone and puts the old one back.
class TTimeZoneScope {
public:
    // The old state is read in the initialisers, before the body overwrites the variable. tzset
    // makes the C library take up the new zone.
    explicit TTimeZoneScope(const char* zone) : FHad(qEnvironmentVariableIsSet("TZ")), FOld(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TTimeZoneScope() {
        // A variable that was not set is removed again instead of being left behind as an empty
        // one.
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Kept beside the old text because qgetenv gives an empty result both for a missing and for an
    // empty variable.
    bool FHad;
    QByteArray FOld;
};

TEST(SqlConnection, OpenFailuresCarryTheNumbersCallersMap) {
    TestDatabase db;
    struct TCase {
        const char* Name;
        // The lambdas capture nothing and so convert to plain function pointers. A port is looked
        // for only when its case runs, which keeps the time between releasing and using it short.
        void (*Change)(TSqlConnectionParams&);
        int ErrorNumber;
    };
    const TCase cases[] = {
        {"wrong password", [](TSqlConnectionParams& p) { p.Password = "falsch"; }, 1045},
        {"unknown database", [](TSqlConnectionParams& p) { p.Database = "verko_gibt_es_nicht"; }, 1049},
        // The client library says 2002 for a refused TCP connect; callers know an unreachable server as 2003.
        {"closed port", [](TSqlConnectionParams& p) { p.Port = ClosedPort(); }, 2003},
        {"missing socket",
         [](TSqlConnectionParams& p) {
             // With the host name "localhost" the client library connects through the Unix socket
             // instead of TCP, so the socket path below is what fails.
             p.Host = "localhost";
             p.Socket = "/nonexistent/x.sock";
         },
         2003},
    };
    for (const TCase& c : cases) {
        // Starts from working parameters in each round, so that exactly one thing is wrong per
        // case.
        TSqlConnectionParams params = SqlParamsFor(db);
        c.Change(params);
        TSqlConnection connection;
        try {
            connection.Open(params);
            ADD_FAILURE() << c.Name << ": opened";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.ErrorNumber) << c.Name << ": " << e.what();
            EXPECT_FALSE(e.Message().isEmpty()) << c.Name;
        }
        // A failed Open must leave the connection closed, not half set up.
        EXPECT_FALSE(connection.IsOpen()) << c.Name;
    }
}

TEST(SqlConnection, SessionIsSetUpAsTheProgramExpects) {
    TestDatabase db;
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    // Compared as a whole, so an additional mode, such as one that forbids zero dates, fails here
    // as well as a missing one.
    EXPECT_EQ(Scalar(connection, "SELECT @@SESSION.sql_mode").toString(), "STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(Scalar(connection, "SELECT CONCAT(@@character_set_client, ' ', @@character_set_connection, ' ', "
                                 "@@character_set_results)")
                  .toString(),
              "utf8mb4 utf8mb4 utf8mb4");
    EXPECT_EQ(Scalar(connection, "SELECT @@SESSION.tx_isolation").toString(), "READ-COMMITTED");
    EXPECT_EQ(Scalar(connection, "SELECT DATABASE()").toString(), db.Name());
    EXPECT_TRUE(connection.ServerVersion().contains("MariaDB")) << connection.ServerVersion().toStdString();
    EXPECT_FALSE(connection.ClientVersion().isEmpty());
}

// The strict mode refuses what a lenient session would cut or turn into 0, on any engine; a zero date stays.
TEST(SqlConnection, AValueThatDoesNotFitItsColumnIsRefusedNotCut) {
    TestDatabase db;
    db.Exec("CREATE TABLE t (s VARCHAR(3), n INT, d DATE) ENGINE=InnoDB");
    // A second engine, without transactions, so that the refusal is not tested on InnoDB alone.
    db.Exec("CREATE TABLE m (s VARCHAR(3)) ENGINE=MyISAM");
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    const auto ausfuehren = [&connection](const char* sql) {
        TSqlQuery query(connection);
        query.SetSQL(QString::fromLatin1(sql));
        query.ExecSQL();
    };
    for (const char* sql : {"INSERT INTO t (s) VALUES ('abcd')", "INSERT INTO t (n) VALUES ('')",
                            "INSERT INTO m (s) VALUES ('abcd')"})
        EXPECT_THROW(ausfuehren(sql), ESqlError) << sql;
    // Neither count can be negative, so a sum of 0 means that both tables are empty and no
    // shortened value was stored.
    EXPECT_EQ(Scalar(connection, "SELECT COUNT(*) FROM t").toInt() + Scalar(connection, "SELECT COUNT(*) FROM m").toInt(),
              0);
    // 'abc' fills the three characters exactly, and the zero date passes because the session's
    // mode does not forbid it.
    ausfuehren("INSERT INTO t (s, d) VALUES ('abc', '0000-00-00')");
    EXPECT_EQ(Scalar(connection, "SELECT s FROM t").toString(), "abc");
}

TEST(SqlConnection, SessionTimeZoneIsTheMachines) {
    TestDatabase db;
    // Zones with a half-hour offset on either side of UTC, so a wrong sign or lost minutes show.
    for (const char* zone : {"Asia/Kolkata", "America/St_Johns", "UTC"}) {
        // The zone must be in force before the connection is opened, since the session gets its
        // time zone then. The scope is also declared first so that it ends last.
        TTimeZoneScope scope(zone);
        TSqlConnection connection;
        connection.Open(SqlParamsFor(db));
        // In minutes, for example 330 for Kolkata; St. John's is negative, -210 in standard time.
        const int machineMinutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
        // The server takes both times from the start of the statement, so the difference is the
        // bare offset.
        EXPECT_EQ(Scalar(connection, "SELECT TIMESTAMPDIFF(MINUTE, UTC_TIMESTAMP(), NOW())").toInt(), machineMinutes)
            << zone;
    }
}

TEST(SqlConnection, EachInstanceHasItsOwnSession) {
    TestDatabase db;
    // Qt keeps its connection names for the whole process, so the test compares against the number
    // found at the start.
    const qsizetype before = QSqlDatabase::connectionNames().size();
    // Held by pointer so that it can be destroyed while the second connection stays open.
    auto first = std::make_unique<TSqlConnection>();
    TSqlConnection second;
    first->Open(SqlParamsFor(db));
    second.Open(SqlParamsFor(db));
    EXPECT_NE(first->ConnectionId(), second.ConnectionId());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 2);
    first.reset();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    // Closing the first session must not have touched the second one.
    EXPECT_EQ(Scalar(second, "SELECT 1").toInt(), 1);
}

TEST(SqlConnection, TransactionsAreChecked) {
    TestDatabase db;
    db.Exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery insert(connection);
    insert.SetSQL("INSERT INTO t VALUES (:id)");

    // Without a transaction, a commit is an error, because the caller believes something was
    // saved. A rollback has nothing to undo and is accepted, so clean-up code may call it in any
    // state.
    EXPECT_THROW(connection.Commit(), ESqlError);
    EXPECT_NO_THROW(connection.Rollback());

    connection.StartTransaction();
    EXPECT_TRUE(connection.InTransaction());
    // The refused second start leaves the first transaction open, and the insert that follows
    // still belongs to it.
    EXPECT_THROW(connection.StartTransaction(), ESqlError);
    insert.SetParamAsInteger("id", 1);
    insert.ExecSQL();
    connection.Rollback();
    EXPECT_FALSE(connection.InTransaction());

    connection.StartTransaction();
    insert.SetParamAsInteger("id", 2);
    insert.ExecSQL();
    connection.Commit();
    // Read through the test database's own session, which sees only committed rows: 1 was rolled
    // back, 2 was committed.
    EXPECT_EQ(db.Scalar("SELECT GROUP_CONCAT(id) FROM t").toString(), "2");

    // A commit on a session the server has ended fails loudly, and the row is not there.
    connection.StartTransaction();
    insert.SetParamAsInteger("id", 3);
    insert.ExecSQL();
    // The kill is sent from the other session, so the connection learns of it only when it tries
    // to commit.
    db.Exec(QStringLiteral("KILL %1").arg(connection.ConnectionId()));
    EXPECT_THROW(connection.Commit(), ESqlError);
    // The failed commit also ends the transaction on the client's side. The state must not go on
    // claiming one that the server has dropped.
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(db.Scalar("SELECT GROUP_CONCAT(id) FROM t").toString(), "2");
}

} // namespace
} // namespace verko::test
