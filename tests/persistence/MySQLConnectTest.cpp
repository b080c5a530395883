/*
 * Runs the MySQL layer against a test server, from the connect with its version check and error
 * mapping to transactions, queries and metadata. Most connect tests build a database name, call
 * Connect and compare the exception, the log and the state left behind. The query tests share a
 * fixture that is already connected. ConnectErrorCode, the log route and TtiOPFManager are shared
 * by the whole process, so the tests that change them set them back.
 */
#include "MySQLTestSupport.h"

#include "db/SqlError.h"
#include "opf/OpfException.h"
#include "persistence/DatabaseMySQL.h"
#include "persistence/QueryMySQL.h"
#include "support/CapturedLog.h"

#include <QtCore/QBuffer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace verko::test {
namespace {

// The ways a connect can end; each value except Connects matches one catch clause in
// OutcomesOfTheVersionCheck.
enum class Outcome { Connects, DbVersionDifferent, ExeVersionDifferent, CanNotConnect };

struct ConnectCase {
    const char* name;
    // Empty gives a name of 3 fields, ":2:8" one of 5 with the expected schema version,
    // ":2:8:2:10:0" one of 8 that adds the program version 2.10.0.
    const char* fields; // after host:port:schema
    // The schema version written to info before the connect, which the expected one from the name
    // is compared with.
    int dbMajor, dbMinor;
    bool programRow; // the infoprogramm row of "Verko" exists
    // Not used when programRow is false.
    int stored[3];   // its version
    Outcome outcome;
    // For DbVersionDifferent only the first two numbers are compared, as a schema version has no
    // third.
    int carried[3];      // the version the exception carries
    // Differs from stored only where a newer program connects: with ":2:8:2:10:0" a stored 2.9.15
    // becomes 2.10.0. A refused connect leaves the row as it was.
    int recorded[3];     // the row's version afterwards
    const char* message; // the exception's text (or, for CanNotConnect, its message without the details)
};

const char* const cNoInfo = "Informationnen zur Datenbank konnten nicht ausgelesen werden";

// Stored schema 2.7 knows no program versions; above it the program row is looked up (with all 8 fields for 2.x),
// and only with 8 fields compared and recorded.
const ConnectCase cCases[] = {
    {"3 fields, stored 2.11",
     "",
     2,
     11,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {2, 11},
     {0, 0, 0},
     "Die Programmversion -1.-1 passt nicht zur Version 2.11 der verwendeten Datenbank. "},
    {"3 fields, stored -1.-1",
     "",
     -1,
     -1,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {-1, -1},
     {0, 0, 0},
     "Die Programmversion -1.-1 passt nicht zur Version -1.-1 der verwendeten Datenbank. "},
    {"5 fields expecting -1.-1, stored -1.-1",
     ":-1:-1",
     -1,
     -1,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {-1, -1},
     {0, 0, 0},
     "Die Programmversion -1.-1 passt nicht zur Version -1.-1 der verwendeten Datenbank. "},
    {"5 fields, minor not a number",
     ":2:x",
     2,
     11,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {2, 11},
     {0, 0, 0},
     "Die Programmversion 2.-1 passt nicht zur Version 2.11 der verwendeten Datenbank. "},
    {"5 fields, stored 2.7, no program row", ":2:7", 2, 7, false, {}, Outcome::Connects, {}, {}, ""},
    {"5 fields, stored 2.8, no program row", ":2:8", 2, 8, false, {}, Outcome::Connects, {}, {}, ""},
    {"5 fields, stored 2.8, expecting 2.9",
     ":2:9",
     2,
     8,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {2, 8},
     {0, 0, 0},
     "Die Programmversion 2.9 passt nicht zur Version 2.8 der verwendeten Datenbank. "},
    {"5 fields, stored 3.0, program row", ":3:0", 3, 0, true, {9, 9, 9}, Outcome::Connects, {}, {9, 9, 9}, ""},
    {"5 fields, stored 3.0, no program row", ":3:0", 3, 0, false, {}, Outcome::CanNotConnect, {}, {}, cNoInfo},
    {"8 fields, stored 2.7, no program row", ":2:7:0:0:1", 2, 7, false, {}, Outcome::Connects, {}, {}, ""},
    {"8 fields, stored 2.7, program older",
     ":2:7:2:9:15",
     2,
     7,
     true,
     {2, 10, 0},
     Outcome::Connects,
     {},
     {2, 10, 0},
     ""},
    {"8 fields, stored 2.8, program older",
     ":2:8:2:9:15",
     2,
     8,
     true,
     {2, 10, 0},
     Outcome::ExeVersionDifferent,
     {2, 10, 0},
     {2, 10, 0},
     "Die Programmversion 2.9.15 passt nicht zur erwarteten Programmversion 2.10.0 ! "},
    {"8 fields, stored 2.8, program equal",
     ":2:8:2:10:0",
     2,
     8,
     true,
     {2, 10, 0},
     Outcome::Connects,
     {},
     {2, 10, 0},
     ""},
    {"8 fields, stored 2.8, program newer",
     ":2:8:2:10:0",
     2,
     8,
     true,
     {2, 9, 15},
     Outcome::Connects,
     {},
     {2, 10, 0},
     ""},
    {"8 fields, stored 2.8, no program row", ":2:8:2:10:0", 2, 8, false, {}, Outcome::CanNotConnect, {}, {}, cNoInfo},
    {"8 fields, stored 3.0, program older by release",
     ":3:0:2:10:0",
     3,
     0,
     true,
     {2, 10, 1},
     Outcome::ExeVersionDifferent,
     {2, 10, 1},
     {2, 10, 1},
     "Die Programmversion 2.10.0 passt nicht zur erwarteten Programmversion 2.10.1 ! "},
    {"8 fields, stored 3.0, program equal",
     ":3:0:2:10:1",
     3,
     0,
     true,
     {2, 10, 1},
     Outcome::Connects,
     {},
     {2, 10, 1},
     ""},
    {"8 fields, stored 3.0, program newer", ":3:0:3:0:0", 3, 0, true, {2, 10, 1}, Outcome::Connects, {}, {3, 0, 0}, ""},
    {"8 fields, stored -1.-1",
     ":2:11:2:11:0",
     -1,
     -1,
     true,
     {0, 0, 0},
     Outcome::DbVersionDifferent,
     {-1, -1},
     {0, 0, 0},
     "Die Programmversion 2.11 passt nicht zur Version -1.-1 der verwendeten Datenbank. "},
};

// Gives the row as "2.10.0", the same form Version produces, so that the two can be compared as
// text.
QString ProgramRow(const TestDatabase& db) {
    return db
        .Scalar("SELECT CONCAT_WS('.', Hauptversion, Nebenversion, Ausgabe) FROM infoprogramm "
                "WHERE Programm = 'Verko'")
        .toString();
}

// The reference to an array of exactly three numbers keeps the length in the type; a shorter array
// would not compile.
QString Version(const int (&v)[3]) {
    return QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
}

// All cases share one test database, so each first sets the stored versions itself and does not
// depend on the case before it. An exception of a type not caught here would end the loop and skip
// the remaining cases.
TEST(MySQLConnectTest, OutcomesOfTheVersionCheck) {
    TestDatabase db;
    for (const ConnectCase& c : cCases) {
        SCOPED_TRACE(c.name);
        db.Exec(
            QStringLiteral("UPDATE info SET DBVersionMajor = %1, DBVersionMinor = %2").arg(c.dbMajor).arg(c.dbMinor));
        // Removes the row left by the previous case, or by the database's setup, so that cases
        // without a program row really have none.
        db.Exec("DELETE FROM infoprogramm");
        if (c.programRow)
            db.Exec(QStringLiteral("INSERT INTO infoprogramm VALUES ('Verko', %1, %2, %3)")
                        .arg(c.stored[0])
                        .arg(c.stored[1])
                        .arg(c.stored[2]));
        // A new connection object for each case, so no state of an earlier connect carries over.
        TtiDatabaseMySQL database;
        const QString name = MySQLDatabaseName(db, QString::fromLatin1(c.fields));
        try {
            database.Connect(name, db.Server().user, db.Server().password);
            // Reached only if Connect did not throw; a case that expects an exception fails here.
            EXPECT_EQ(c.outcome, Outcome::Connects) << "connected";
            EXPECT_TRUE(database.Connected());
        } catch (const EVerkoDBVersionDifferent& e) {
            EXPECT_EQ(c.outcome, Outcome::DbVersionDifferent) << e.what();
            EXPECT_EQ(e.VerMajor(), c.carried[0]);
            EXPECT_EQ(e.VerMinor(), c.carried[1]);
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        } catch (const EVerkoExeVersionDifferent& e) {
            EXPECT_EQ(c.outcome, Outcome::ExeVersionDifferent) << e.what();
            EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(e.VerHaupt()).arg(e.VerNeben()).arg(e.VerAusgabe()),
                      Version(c.carried));
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        } catch (const EtiOPFDBExceptionCanNotConnect& e) {
            EXPECT_EQ(c.outcome, Outcome::CanNotConnect) << e.what();
            // DbMessage is compared instead of Message, because the latter also holds the details
            // of the connect.
            EXPECT_EQ(e.DbMessage(), QString::fromUtf8(c.message));
        }
        if (c.outcome != Outcome::Connects) {
            EXPECT_FALSE(database.Connected()) << "a failed connect leaves the connection closed";
        }
        if (c.programRow) {
            EXPECT_EQ(ProgramRow(db), Version(c.recorded));
        }
    }
}

// The first connect succeeds and logs three informational lines in a fixed order. The second fails
// because info is empty and logs two errors, the cause and then the closing of the connection.
TEST(MySQLConnectTest, ConnectLogsVersionsAndFailures) {
    TestDatabase db;
    {
        // Declared before the connection so that it is destroyed after it. The block ends before
        // the next CapturedOpfLog is made, because each destructor sets the default route,
        // whichever log is installed at that time.
        CapturedOpfLog log;
        TtiDatabaseMySQL database;
        database.Connect(MySQLDatabaseName(db, ":2:12"), db.Server().user, db.Server().password);
        const QStringList info = log.Of(lsUserInfo);
        // Has to be an ASSERT, since the lines below index into the list.
        ASSERT_EQ(info.size(), 3) << info.join('\n').toStdString();
        EXPECT_TRUE(info[0].startsWith("ClientVersion: ")) << info[0].toStdString();
        EXPECT_EQ(info[1], "DirectConnect: False");
        // Ties the test to a server whose version starts with 10.
        EXPECT_TRUE(info[2].startsWith("ServerVersion: 10.")) << info[2].toStdString();
        EXPECT_TRUE(log.Of(lsError).isEmpty());
    }
    // Without a row in info there is no schema version to read, though the login itself succeeds.
    db.Exec("DELETE FROM info");
    CapturedOpfLog log;
    TtiDatabaseMySQL database;
    EXPECT_THROW(database.Connect(MySQLDatabaseName(db, ":2:12"), db.Server().user, db.Server().password),
                 EtiOPFDBExceptionCanNotConnect);
    EXPECT_EQ(log.Of(lsError),
              QStringList({"Logon gescheitert. Informationnen zur Datenbank konnten nicht ausgelesen werden",
                           "Logon gescheitert. Die Verbindung wird aufgrund des Fehlers wieder geschlossen."}));
}

// A port on which nothing listens: bound once by the system's choice, then given back.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialisation, which asks bind for any free one; getsockname then
    // reads back which it was. listen is not called, so the socket accepts no connection.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "no free port";
    close(fd);
    // The socket address holds the port in network byte order, while the database name needs the
    // plain number.
    return ntohs(address.sin_port);
}

// Each case breaks one part of the login and expects its own exception type, ConnectErrorCode and
// start of the error line. The version fields in the names play no part, as no case gets as far as
// reading info.
TEST(MySQLConnectTest, ServerErrorsMapToTheFrameworkExceptions) {
    TestDatabase db;
    const TestServer& s = db.Server();
    const QString secret = QStringLiteral("falsch-Geheim-42");
    struct Case {
        const char* name;
        QString databaseName;
        QString password;
        // 0 means the connect leaves the code as it was reset before the case; only an unreachable
        // server sets it.
        int errorCode; // ConnectErrorCode afterwards
        const char* logStart;
    } cases[] = {
        {"wrong password", MySQLDatabaseName(db, ":2:12"), secret, 0,
         "Logon gescheitert. Benutzername und/oder Passwort sind falsch: "},
        {"unknown database", QStringLiteral("%1:%2:verko_gibt_es_nicht:2:11").arg(s.host).arg(s.port), s.password, 0,
         "Logon gescheitert. Die Datenbank kann nicht gefunden werden: "},
        {"closed port", QStringLiteral("%1:%2:%3:2:11").arg(s.host).arg(ClosedPort()).arg(db.Name()), s.password,
         cConnectErrorServerUnreachable,
         "Datenbankanmeldung fehlgeschlagen. Der MySQL-Server ist nicht erreichbar und/oder der Dienst ist (noch) "
         "nicht gestartet. Fehlernummer: 2003. "},
        // The reserved top-level domain never resolves.
        {"unknown host", QStringLiteral("verko-gibt-es-nicht.invalid:%1:%2:2:11").arg(s.port).arg(db.Name()),
         s.password, cConnectErrorServerUnreachable,
         "Datenbankanmeldung fehlgeschlagen. Der MySQL-Server ist nicht erreichbar und/oder der Dienst ist (noch) "
         "nicht gestartet. Fehlernummer: 2005. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, or the code of an unreachable server would still be there in the
        // next one.
        ConnectErrorCode = 0;
        CapturedOpfLog log;
        TtiDatabaseMySQL database;
        QString message;
        try {
            database.Connect(c.databaseName, s.user, c.password);
            ADD_FAILURE() << "connected";
        } catch (const EtiOPFDBExceptionUserNamePassword& e) {
            EXPECT_STREQ(c.name, "wrong password");
            message = e.Message();
        } catch (const EtiOPDDBCanNotFindException& e) {
            EXPECT_STREQ(c.name, "unknown database");
            message = e.Message();
        } catch (const EtiOPFDBExceptionCanNotConnect& e) {
            // Two cases end here, the closed port and the unknown host, so the expected code is
            // checked instead of a case name.
            EXPECT_EQ(c.errorCode, cConnectErrorServerUnreachable) << "an unreachable server's exception";
            message = e.Message();
        }
        EXPECT_EQ(ConnectErrorCode, c.errorCode);
        EXPECT_TRUE(message.contains("Password: Password masked from view")) << message.toStdString();
        EXPECT_TRUE(message.contains("Persistence layer: MySQL")) << message.toStdString();
        EXPECT_FALSE(message.contains(secret)) << "the password shows in " << message.toStdString();
        // The masked line "Password: Password masked from view" holds the word twice by itself, so
        // a third hit would mean another password line.
        EXPECT_EQ(message.count("Password"), 2) << "a password line besides the masked one";
        const QStringList errors = log.Of(lsError);
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(c.logStart))) << errors[0].toStdString();
    }
    // The variable outlives this test, and the last case leaves it set.
    ConnectErrorCode = 0;
}

TEST(MySQLConnectTest, DatabaseNameNeedsThreeFieldsAndANumericPort) {
    // The inner handler checks the text and throws the same exception on, so that EXPECT_THROW can
    // still check its type.
    EXPECT_THROW(
        {
            try {
                TtiDatabaseMySQL().Connect("127.0.0.1:3306", "root", "");
            } catch (const EtiOPFException& e) {
                EXPECT_EQ(e.Message(), "Invalid DatabaseName.");
                throw;
            }
        },
        EtiOPFException);
    // Three fields are enough here, but "port" is not a number, which gives a conversion error
    // instead of the framework's exception.
    EXPECT_THROW(TtiDatabaseMySQL().Connect("127.0.0.1:port:verko", "root", ""), EConvertError);
    // Eight fields in order: host, port, schema, expected schema version 2.11 and program version
    // 2.11.5.
    const TMySQLDatabaseName name = TMySQLDatabaseName::Parse("db.example:3307:schule:2:11:2:11:5");
    EXPECT_EQ(name.Host, "db.example");
    EXPECT_EQ(name.Port, 3307);
    EXPECT_EQ(name.Schema, "schule");
    EXPECT_TRUE(name.HasExpectedVersion);
    EXPECT_TRUE(name.HasProgramVersion());
    EXPECT_EQ(name.ProgramRelease, 5);
    // Fields 6 to 8 count only when all of them are there.
    const TMySQLDatabaseName seven = TMySQLDatabaseName::Parse("h:1:s:2:11:2:11");
    EXPECT_FALSE(seven.HasProgramVersion());
    // The sixth field is 2, yet ProgramMajor stays -1 because the eighth is missing.
    EXPECT_EQ(seven.ProgramMajor, -1);
}

// The pool of the layer "MySQL" runs the check on its first connection, and a refused login leaves no pool.
TEST(MySQLConnectTest, ConnectDatabaseThroughTheLayer) {
    TestDatabase db;
    TtiOPFManager& manager = TtiOPFManager::Get();
    // The manager is a single shared object, so whatever earlier tests left in it is cleared
    // before the layer is registered.
    manager.Reset();
    TtiPersistenceLayerDevartMySQL::Register();
    TtiPersistenceLayerDefaults defaults;
    // The layer is found by "mysql" although it is registered as "MySQL": the lookup ignores case.
    manager.PersistenceLayers().Layer("mysql").AssignPersistenceLayerDefaults(defaults);
    EXPECT_EQ(defaults.PersistenceLayerName, "MySQL");
    EXPECT_EQ(defaults.DatabaseName, "Demo");
    EXPECT_EQ(defaults.UserName, "root");
    EXPECT_TRUE(defaults.CanCreateDatabase && defaults.CanSupportMultiUser && defaults.CanSupportSQL);
    EXPECT_FALSE(defaults.IsDatabaseNameFilePath);

    // A name of three fields expects no schema version, so the check refuses it, as in the first
    // entry of cCases.
    EXPECT_THROW(manager.ConnectDatabase(MySQLDatabaseName(db), db.Server().user, db.Server().password, "MySQL"),
                 EVerkoDBVersionDifferent);
    EXPECT_FALSE(manager.PersistenceLayers().IsConnected(MySQLDatabaseName(db), "MySQL"));
    manager.ConnectDatabase(MySQLDatabaseName(db, ":2:12"), db.Server().user, db.Server().password, "MySQL");
    {
        // The pool is looked up by the full name including ":2:12", the same text ConnectDatabase
        // was given. The block releases the lock before the manager is reset.
        TtiDatabaseLock lock(manager.PersistenceLayers().Pool(MySQLDatabaseName(db, ":2:12"), "MySQL"));
        EXPECT_EQ(lock.Database().ClassName(), "TtiDatabaseMySQL");
        EXPECT_EQ(lock.Database().CreateQuery()->ClassName(), "TtiQueryMySQL");
    }
    manager.Reset();
    TtiPersistenceLayerDevartMySQL::Unregister();
    EXPECT_FALSE(manager.PersistenceLayers().IsRegistered("MySQL"));
}

// Connects directly, without the manager or a pool. A throw in SetUp counts as a fatal failure, so
// the test body does not run.
class MySQLQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDatabase.Connect(MySQLDatabaseName(FDb, ":2:12"), FDb.Server().user, FDb.Server().password);
    }
    // Declared before FDatabase, so that the connection is destroyed first and the test database
    // after it.
    TestDatabase FDb;
    TtiDatabaseMySQL FDatabase;
};

TEST_F(MySQLQueryTest, TransactionsAreCheckedAndLogged) {
    CapturedOpfLog log;
    // Commit needs a running transaction, whereas RollBack is accepted without one.
    EXPECT_THROW(FDatabase.Commit(), EtiOPFInternalException);
    EXPECT_NO_THROW(FDatabase.RollBack());
    FDatabase.StartTransaction();
    EXPECT_THROW(FDatabase.StartTransaction(), EtiOPFInternalException);
    FDatabase.Commit();
    // Three lines for five calls: the refused Commit and the second StartTransaction log nothing,
    // but the RollBack without a transaction does.
    EXPECT_EQ(log.Of(lsSQL), QStringList({"TtiDatabaseMySQL: [RollBack Trans]", "TtiDatabaseMySQL: [Start Trans]",
                                          "TtiDatabaseMySQL: [Commit Trans]"}));
}

TEST_F(MySQLQueryTest, FailedStatementNamesItselfAndItsParametersInTheLog) {
    std::unique_ptr<TtiQuery> query = FDatabase.CreateQuery();
    query->SetSQLText("UPDATE keine_tabelle SET a = :Wert");
    query->SetParamAsInteger("Wert", (qint64(1) << 32) + 5);
    EXPECT_EQ(query->ParamAsInteger("Wert"), 5) << "2^32 + 5 is bound by its low 32 bits";
    // Made after the parameter is set, so that it covers just the failing call.
    CapturedLog log;
    try {
        query->ExecSQL();
        ADD_FAILURE() << "ran";
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.ErrorNumber(), 1146);
        // The exception's message leaves out the statement; the log is where the SQL and its
        // parameters are found.
        EXPECT_FALSE(e.Message().contains("keine_tabelle")) << e.what();
    }
    EXPECT_TRUE(log.Text().contains(
        "\r\n\r\nTtiQueryMySQL: [Prepare] UPDATE keine_tabelle SET a = :Wert\r\n[Params]\r\nWert := 5"))
        << log.Text().toStdString();
}

TEST_F(MySQLQueryTest, FieldKindsSizesAndStreams) {
    FDb.Exec("CREATE TABLE arten (s VARCHAR(20), t TEXT, i INT, l BIGINT, b TINYINT(1), f DOUBLE, c DECIMAL(10,2), "
             "d DATETIME, bl BLOB)");
    FDb.Exec("INSERT INTO arten VALUES ('abc', 'lang', 1, 2, 1, 1.5, 2.25, '2024-01-02 03:04:05', x'00ff10')");
    // release hands the query over to the second pointer, so it still has one owner. The
    // static_cast is not checked at run time and relies on CreateQuery making a TtiQueryMySQL, as
    // ConnectDatabaseThroughTheLayer confirms by class name.
    auto query = std::unique_ptr<TtiQueryMySQL>(static_cast<TtiQueryMySQL*>(FDatabase.CreateQuery().release()));
    query->SetSQLText("SELECT * FROM arten");
    query->Open();
    // In the order of the columns in CREATE TABLE. TEXT differs from VARCHAR in kind, TINYINT(1)
    // counts as logical and DECIMAL as float.
    const TtiQueryFieldKind kinds[] = {qfkString, qfkLongString, qfkInteger,  qfkInteger, qfkLogical,
                                       qfkFloat,  qfkFloat,      qfkDateTime, qfkBinary};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(query->FieldKind(i), kinds[i]) << query->FieldName(i).toStdString();
    // The declared length of VARCHAR(20); a type without a length, such as INT, gives 0.
    EXPECT_EQ(query->FieldSize(0), 20);
    EXPECT_EQ(query->FieldSize(2), 0);
    EXPECT_TRUE(query->HasNativeLogicalType());
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Leaves five old bytes and the position at the end. The field's bytes must nevertheless come
    // first in the stream, which the comparison of the first three shows.
    stream.write("altes");
    query->AssignFieldAsStreamByIndex(8, stream);
    // The value begins with a zero byte, so a copy that treated it as zero-terminated text would
    // lose all of it.
    EXPECT_EQ(stream.data().left(3), QByteArray::fromHex("00ff10"));
    // Column 0 is a VARCHAR, and a string field is refused as a stream.
    EXPECT_THROW(query->AssignFieldAsStreamByIndex(0, stream), EtiOPFProgrammerException);
    query->Reset();
    EXPECT_TRUE(query->SQLText().isEmpty());
    EXPECT_FALSE(query->Active());
}

// Metadata is read in two steps: first the tables, then the fields of one table. A table stays
// posPK until its fields are read and becomes posClean after that.
TEST_F(MySQLQueryTest, MetaDataOfTablesAndColumns) {
    TtiDBMetaData metaData;
    FDatabase.ReadMetaDataTables(metaData);
    EXPECT_EQ(metaData.ObjectState(), posClean);
    TtiDBMetaDataTable* info = nullptr;
    for (int i = 0; i < metaData.Count(); ++i)
        if (metaData.Items(i)->Name == "info")
            info = metaData.Items(i);
    // An ASSERT, because the pointer is dereferenced from here on.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ObjectState(), posPK);
    FDatabase.ReadMetaDataFields(*info);
    QStringList names;
    for (int i = 0; i < info->Count(); ++i)
        names << info->Items(i)->Name;
    // The list is compared in order, so the fields must arrive in this sequence.
    EXPECT_EQ(names, QStringList({"id", "LetztesBackup", "DBVersionMajor", "DBVersionMinor"}));
    EXPECT_EQ(info->ObjectState(), posClean);

    // The SQL text is compared exactly, including the blanks in "varchar( 20 )". Only the string
    // kind puts its width into the text.
    struct Case {
        TtiQueryFieldKind kind;
        int width;
        const char* sql;
    } cases[] = {{qfkString, 20, "varchar( 20 )"}, {qfkInteger, 0, "integer"},    {qfkFloat, 0, "double"},
                 {qfkDateTime, 0, "datetime"},     {qfkLogical, 0, "tinyint(1)"}, {qfkBinary, 0, "blob"},
                 {qfkLongString, 0, "text"}};
    for (const Case& c : cases) {
        TtiDBMetaDataField field;
        field.Kind = c.kind;
        field.Width = c.width;
        EXPECT_EQ(TtiDatabaseMySQL::FieldMetaDataToSQLCreate(field), c.sql);
    }
}

} // namespace
} // namespace verko::test
