#include "support/TestDatabase.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace verko::test {

namespace {

QAtomicInt gCounter;

[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

QSqlDatabase OpenConnection(const QString& connName, const QString& database) {
    const TestServer& s = TestServer::Get();
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", connName);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(database);
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=20");
    if (!db.open())
        Fail("Testdatenbank nicht erreichbar: " + db.lastError().text());
    return db;
}

void Run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        Fail(sql + ": " + q.lastError().text());
}

// The template's tables (CREATE statements with foreign keys), its views, its routines and which tables hold
// rows, read once per test process.
struct TemplateCopy {
    QStringList createTables;
    QStringList tablesWithRows;
    QStringList createViews;
    QStringList createRoutines;
};

const TemplateCopy& Template() {
    static QMutex mutex;
    static std::unique_ptr<TemplateCopy> copy;
    QMutexLocker lock(&mutex);
    if (copy)
        return *copy;
    auto c = std::make_unique<TemplateCopy>();
    {
        const TestServer& s = TestServer::Get();
        QSqlDatabase db = OpenConnection("verko_test_template", s.templateDb);
        QSqlQuery q(db);
        QStringList tables;
        if (!q.exec("SELECT table_name, table_rows FROM information_schema.tables WHERE table_schema = DATABASE() "
                    "AND table_type = 'BASE TABLE' ORDER BY table_name"))
            Fail(q.lastError().text());
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& t : tables) {
            QSqlQuery c1(db);
            if (!c1.exec("SHOW CREATE TABLE `" + t + "`") || !c1.next())
                Fail(c1.lastError().text());
            c->createTables << c1.value(1).toString();
            QSqlQuery c2(db);
            if (c2.exec("SELECT 1 FROM `" + t + "` LIMIT 1") && c2.next())
                c->tablesWithRows << t;
        }
        QSqlQuery v(db);
        if (!v.exec("SELECT table_name FROM information_schema.views WHERE table_schema = DATABASE() "
                    "ORDER BY table_name"))
            Fail(v.lastError().text());
        while (v.next()) {
            QSqlQuery c4(db);
            if (!c4.exec("SHOW CREATE VIEW `" + v.value(0).toString() + "`") || !c4.next())
                Fail(c4.lastError().text());
            c->createViews << c4.value(1).toString();
        }
        QSqlQuery r(db);
        if (!r.exec("SELECT routine_name, routine_type FROM information_schema.routines WHERE routine_schema = DATABASE()"))
            Fail(r.lastError().text());
        while (r.next()) {
            QSqlQuery c3(db);
            if (!c3.exec("SHOW CREATE " + r.value(1).toString() + " `" + r.value(0).toString() + "`") || !c3.next())
                Fail(c3.lastError().text());
            c->createRoutines << c3.value(2).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("verko_test_template");
    copy = std::move(c);
    return *copy;
}

// Views may read other views: create in passes until every view exists or a pass makes no progress.
void CreateViews(QSqlDatabase& db, QStringList pending) {
    while (!pending.isEmpty()) {
        QStringList failed;
        QString lastError;
        for (const QString& create : pending) {
            QSqlQuery q(db);
            if (!q.exec(create)) {
                failed << create;
                lastError = create + ": " + q.lastError().text();
            }
        }
        if (failed.size() == pending.size())
            Fail(lastError);
        pending = failed;
    }
}

} // namespace

const TestServer& TestServer::Get() {
    static TestServer server = [] {
        TestServer s;
        const QString path = qEnvironmentVariable("VERKO_TEST_DB_INFO", QStringLiteral(VERKO_TEST_DB_INFO_DEFAULT));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            Fail("Keine Testdatenbank: VERKO_TEST_DB_INFO fehlt oder ist nicht lesbar (" + path +
                 "); Tests mit Datenbank laufen unter CTest.");
        for (const QByteArray& line : f.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            if (eq < 0)
                continue;
            const QString key = QString::fromUtf8(line.left(eq));
            const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
            if (key == "host")
                s.host = value;
            else if (key == "port")
                s.port = value.toInt();
            else if (key == "user")
                s.user = value;
            else if (key == "password")
                s.password = value;
            else if (key == "socket")
                s.socket = value;
            else if (key == "template")
                s.templateDb = value;
        }
        return s;
    }();
    return server;
}

TestDatabase::TestDatabase() {
    const int n = gCounter.fetchAndAddOrdered(1);
    FName = QString("t_%1_%2").arg(getpid()).arg(n);
    FConnName = "verko_test_" + FName;
    const TemplateCopy& tpl = Template();
    {
        QSqlDatabase db = OpenConnection(FConnName, QString());
        Run(db, "DROP DATABASE IF EXISTS `" + FName + "`");
        Run(db, "CREATE DATABASE `" + FName + "` CHARACTER SET utf8mb4");
        Run(db, "USE `" + FName + "`");
        Run(db, "SET FOREIGN_KEY_CHECKS = 0");
        for (const QString& create : tpl.createTables)
            Run(db, create);
        for (const QString& t : tpl.tablesWithRows)
            Run(db, "INSERT INTO `" + t + "` SELECT * FROM `" + TestServer::Get().templateDb + "`.`" + t + "`");
        CreateViews(db, tpl.createViews);
        for (const QString& routine : tpl.createRoutines)
            Run(db, routine);
        Run(db, "SET FOREIGN_KEY_CHECKS = 1");
    }
}

TestDatabase::~TestDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(FConnName, false);
        if (db.isValid()) {
            if (!db.isOpen())
                db.open();
            QSqlQuery q(db);
            q.exec("DROP DATABASE IF EXISTS `" + FName + "`");
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(FConnName);
}

QSqlDatabase TestDatabase::Raw() const { return QSqlDatabase::database(FConnName); }

void TestDatabase::Exec(const QString& sql) const {
    QSqlDatabase db = Raw();
    Run(db, sql);
}

QVariant TestDatabase::Scalar(const QString& sql) const {
    QSqlQuery q(Raw());
    if (!q.exec(sql))
        Fail(sql + ": " + q.lastError().text());
    return q.next() ? q.value(0) : QVariant();
}

QString SourcePath(const QString& relative) {
    QString root = qEnvironmentVariable("VERKO_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(VERKO_SOURCE_DIR_DEFAULT);
    return root + "/" + relative;
}

} // namespace verko::test
