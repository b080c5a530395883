/*
 * Gives the persistence tests an error log in a file and a MySQL schema used by one object alone.
 * LogFile writes a logging configuration and loads it, and its destructor loads another name to
 * end that. OwnDatabase builds a schema name, creates the schema over a connection that names
 * none, and then runs the schema script inside it. Its query methods each open a connection of
 * their own, so they still work after the code under test has cut older ones.
 */
#include "PersistenceTestSupport.h"

#include "base/Log.h"
#include "db/SqlQuery.h"
#include "db/SqlScript.h"
#include "support/TestDatabase.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace verko::test {

LogFile::LogFile(const QTemporaryDir& dir)
    : FProps(QDir(dir.path()).filePath("log4d.props")), FLog(QDir(dir.path()).filePath("fehler.log")) {
    QFile props(FProps);
    EXPECT_TRUE(props.open(QIODevice::WriteOnly | QIODevice::Truncate));
    props.write("log4d.rootLogger=OFF\n"
                "log4d.logger.Main=ERROR,Datei\n"
                "log4d.appender.Datei=TLogFileAppender\n"
                "log4d.appender.Datei.fileName=" +
                FLog.toUtf8() +
                "\n"
                "log4d.appender.Datei.append=false\n"
                "log4d.appender.Datei.layout=TLogPatternLayout\n"
                "log4d.appender.Datei.layout.pattern=%m%n\n");
    // Closing flushes the buffered text, so that ConfigureLogging reads the whole configuration.
    props.close();
    EXPECT_TRUE(ConfigureLogging(FProps));
}

LogFile::~LogFile() {
    // The constructor writes just log4d.props, so this name has no file of its own behind it.
    ConfigureLogging(FProps + ".fehlt");
}

QString LogFile::Text() const {
    QFile file(FLog);
    // A log that cannot be opened reads as empty text, and trimming drops the line break that %n
    // puts after the last message.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

namespace {
QAtomicInt gOwnCounter;
}

// The process id separates test programs running side by side, the counter separates objects
// within one: process 4711 gets verko_own_4711_0, then verko_own_4711_1.
OwnDatabase::OwnDatabase()
    : FName(QStringLiteral("verko_own_%1_%2").arg(getpid()).arg(gOwnCounter.fetchAndAddOrdered(1))),
      FOptions(std::make_unique<TOptions>(npVerko)) {
    const TestServer& server = TestServer::Get();
    FOptions->SetServerName(server.host);
    FOptions->SetServerPort(server.port);
    FOptions->SetDatabaseName(FName);
    FOptions->SetUserName(server.user);
    FOptions->SetUserPassword(server.password);
    FOptions->SetChanged(false);
    // A schema left by an aborted run with the same process id would make the CREATE fail.
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(FName));
    Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci").arg(FName));
    TSqlConnection connection;
    connection.Open(Params(FName));
    TSqlScript script(connection);
    script.ExecuteFile(SourcePath(QStringLiteral("db/schema.sql")));
}

OwnDatabase::~OwnDatabase() {
    // An exception leaving a destructor would end the whole test program, so it becomes a test
    // failure instead.
    try {
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(FName));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

TSqlConnectionParams OwnDatabase::Params(const QString& database) const {
    const TestServer& server = TestServer::Get();
    TSqlConnectionParams params;
    params.Host = server.host;
    params.Port = server.port;
    params.User = server.user;
    params.Password = server.password;
    params.Database = database;
    return params;
}

void OwnDatabase::Exec(const QString& sql) const {
    TSqlConnection connection;
    // No schema is named, because this also runs while FName does not exist yet.
    connection.Open(Params(QString()));
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.ExecSQL();
}

QVariant OwnDatabase::Scalar(const QString& sql) const {
    TSqlConnection connection;
    connection.Open(Params(FName));
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    // No row gives an invalid QVariant, which Version turns into 0.
    return query.Eof() ? QVariant() : query.FieldValueByIndex(0);
}

QString OwnDatabase::Column(const QString& sql) const {
    TSqlConnection connection;
    connection.Open(Params(FName));
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    QStringList values;
    for (; !query.Eof(); query.Next())
        values << query.FieldValueByIndex(0).toString();
    return values.join(',');
}

void OwnDatabase::Version(int& major, int& minor) const {
    major = Scalar(QStringLiteral("SELECT DBVersionMajor FROM info")).toInt();
    minor = Scalar(QStringLiteral("SELECT DBVersionMinor FROM info")).toInt();
}

QString OwnDatabase::AlteSortierung() const {
    const QString tables = Column("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                  "DATABASE() AND table_type = 'BASE TABLE'");
    // Exec connects without a schema, so USE must come before the unqualified ALTER statements.
    QString sql =
        QStringLiteral("USE `%1`; ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci; ").arg(FName);
    for (const QString& table : tables.split(','))
        sql += QStringLiteral("ALTER TABLE `%1` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci; ")
                   .arg(table);
    return sql;
}

} // namespace verko::test
