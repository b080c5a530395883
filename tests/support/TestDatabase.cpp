#include "support/TestDatabase.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMap>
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

// A view's CREATE statement and the connection collation it was made under: its string literals take that
// collation, which the copy's view must have too.
struct ViewCreate {
    QString create;
    QString collation;
};

// The template's tables (CREATE statements with foreign keys), its views, its routines and which tables hold
// rows, read once per test process.
struct TemplateCopy {
    QStringList createTables;
    QStringList tablesWithRows;
    QList<ViewCreate> createViews;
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
            c->createViews << ViewCreate{c4.value(1).toString(), c4.value(3).toString()};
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

// Views may read other views: create in passes until every view exists or a pass makes no progress. Each under
// its own collation (a literal's collation differing from the template's made every claim rebuild its copy); the
// connection's collation is restored after.
void CreateViews(QSqlDatabase& db, QList<ViewCreate> pending) {
    QSqlQuery current(db);
    if (!current.exec("SELECT @@collation_connection") || !current.next())
        Fail(current.lastError().text());
    const QString connectionCollation = current.value(0).toString();
    while (!pending.isEmpty()) {
        QList<ViewCreate> failed;
        QString lastError;
        for (const ViewCreate& view : pending) {
            Run(db, "SET collation_connection = '" + view.collation + "'");
            QSqlQuery q(db);
            if (!q.exec(view.create)) {
                failed << view;
                lastError = view.create + ": " + q.lastError().text();
            }
        }
        if (failed.size() == pending.size())
            Fail(lastError);
        pending = failed;
    }
    Run(db, "SET collation_connection = '" + connectionCollation + "'");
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

// Test databases come from a pool of copies of the template that lives as long as the test server: a case claims
// a free copy with a named lock (released by the server when the process ends, also after a crash), and the copy
// is brought back to the template's state on claim. Rebuilding 60 tables per case would cost a second each.
namespace {

// What a copy's structure must match: columns, indexes, views, routines, triggers and foreign keys, as one text per
// schema.
QString StructureFingerprint(QSqlDatabase& db, const QString& schema) {
    static const char* const queries[] = {
        "SELECT CONCAT_WS('|', table_name, table_type) FROM information_schema.tables WHERE table_schema = '%1' "
        "ORDER BY table_name",
        "SELECT CONCAT_WS('|', table_name, column_name, ordinal_position, column_type, IFNULL(column_default, 'NULL'), "
        "is_nullable, extra, collation_name) FROM information_schema.columns WHERE table_schema = '%1' "
        "ORDER BY table_name, ordinal_position",
        "SELECT CONCAT_WS('|', table_name, index_name, non_unique, seq_in_index, column_name) FROM "
        "information_schema.statistics WHERE table_schema = '%1' ORDER BY table_name, index_name, seq_in_index",
        "SELECT CONCAT_WS('|', routine_name, routine_type, MD5(routine_definition)) FROM information_schema.routines "
        "WHERE routine_schema = '%1' ORDER BY routine_name",
        // A trigger or a foreign key a failed case left behind would reach the next case on the copy.
        "SELECT CONCAT_WS('|', trigger_name, event_object_table, action_timing, event_manipulation, "
        "MD5(action_statement)) FROM information_schema.triggers WHERE trigger_schema = '%1' ORDER BY trigger_name",
        "SELECT CONCAT_WS('|', table_name, constraint_name, referenced_table_name, update_rule, delete_rule) FROM "
        "information_schema.referential_constraints WHERE constraint_schema = '%1' ORDER BY table_name, "
        "constraint_name",
    };
    QString result;
    for (const char* text : queries) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(text).arg(schema)))
            Fail(q.lastError().text());
        while (q.next())
            result += q.value(0).toString() + "\n";
    }
    return result;
}

// Per base table: checksum and next auto-increment value, the data state a case may have changed.
QMap<QString, QString> DataFingerprint(QSqlDatabase& db, const QString& schema, const QStringList& tables) {
    QMap<QString, QString> result;
    QSqlQuery ai(db);
    if (!ai.exec("SELECT table_name, IFNULL(auto_increment, 0) FROM information_schema.tables WHERE table_schema = '" +
                 schema + "' AND table_type = 'BASE TABLE'"))
        Fail(ai.lastError().text());
    while (ai.next())
        result[ai.value(0).toString().toLower()] = ai.value(1).toString();
    QStringList qualified;
    for (const QString& t : tables)
        qualified << "`" + schema + "`.`" + t + "`";
    QSqlQuery cs(db);
    if (!cs.exec("CHECKSUM TABLE " + qualified.join(", ")))
        Fail(cs.lastError().text());
    while (cs.next()) {
        const QString name = cs.value(0).toString().section('.', 1).toLower();
        result[name] += "/" + cs.value(1).toString();
    }
    return result;
}

struct TemplateState {
    QStringList tables;
    QString structure;
    QMap<QString, QString> data;
};

const TemplateState& TemplateFingerprint(QSqlDatabase& db) {
    static std::unique_ptr<TemplateState> state;
    if (!state) {
        auto s = std::make_unique<TemplateState>();
        const QString tpl = TestServer::Get().templateDb;
        QSqlQuery q(db);
        if (!q.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = '" + tpl +
                    "' AND table_type = 'BASE TABLE' ORDER BY table_name"))
            Fail(q.lastError().text());
        while (q.next())
            s->tables << q.value(0).toString();
        s->structure = StructureFingerprint(db, tpl);
        s->data = DataFingerprint(db, tpl, s->tables);
        state = std::move(s);
    }
    return *state;
}

void BuildCopy(QSqlDatabase& db, const QString& name) {
    const TemplateCopy& tpl = Template();
    const QString tplName = TestServer::Get().templateDb;
    Run(db, "DROP DATABASE IF EXISTS `" + name + "`");
    Run(db, "CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci");
    Run(db, "USE `" + name + "`");
    Run(db, "SET FOREIGN_KEY_CHECKS = 0");
    for (const QString& create : tpl.createTables)
        Run(db, create);
    for (const QString& t : tpl.tablesWithRows)
        Run(db, "INSERT INTO `" + t + "` SELECT * FROM `" + tplName + "`.`" + t + "`");
    // The server writes views with the template's schema name; the copy's views must read the copy.
    QList<ViewCreate> views;
    for (const ViewCreate& view : tpl.createViews)
        views << ViewCreate{QString(view.create).replace("`" + tplName + "`.", QString()), view.collation};
    CreateViews(db, views);
    for (const QString& routine : tpl.createRoutines)
        Run(db, routine);
    Run(db, "SET FOREIGN_KEY_CHECKS = 1");
}

// Brings a used copy back to the template's state; a copy whose structure changed is built anew.
void ResetCopy(QSqlDatabase& db, const QString& name) {
    const TemplateState& tpl = TemplateFingerprint(db);
    if (StructureFingerprint(db, name) != tpl.structure) {
        BuildCopy(db, name);
        return;
    }
    const QMap<QString, QString> data = DataFingerprint(db, name, tpl.tables);
    const QString tplName = TestServer::Get().templateDb;
    Run(db, "SET FOREIGN_KEY_CHECKS = 0");
    for (const QString& t : tpl.tables) {
        if (data.value(t.toLower()) == tpl.data.value(t.toLower()))
            continue;
        Run(db, "TRUNCATE TABLE `" + name + "`.`" + t + "`");
        Run(db, "INSERT INTO `" + name + "`.`" + t + "` SELECT * FROM `" + tplName + "`.`" + t + "`");
    }
    Run(db, "SET FOREIGN_KEY_CHECKS = 1");
}

} // namespace

TestDatabase::TestDatabase() : TestDatabase(QStringLiteral("verko_pool")) {}

TestDatabase::TestDatabase(const QString& pool) {
    const int n = gCounter.fetchAndAddOrdered(1);
    FConnName = QString("verko_test_%1_%2").arg(getpid()).arg(n);
    QSqlDatabase db = OpenConnection(FConnName, QString());
    // The slot's lock lives on a session of its own that never uses the copy: a restore under test ends every
    // session on its database, and with the lock's session gone another test program would take the slot and
    // rebuild the copy under this one's feet.
    FLockConnName = FConnName + QStringLiteral("_lock");
    QSqlDatabase lockDb = OpenConnection(FLockConnName, QString());
    for (int slot = 0;; ++slot) {
        QSqlQuery lock(lockDb);
        const QString name = QString("verko_test_%1_%2").arg(pool).arg(slot);
        if (!lock.exec("SELECT GET_LOCK('" + name + "', 0)") || !lock.next())
            Fail(lock.lastError().text());
        if (lock.value(0).toInt() != 1)
            continue;
        FName = QString("%1_%2").arg(pool).arg(slot);
        FLock = name;
        break;
    }
    QSqlQuery exists(db);
    if (!exists.exec("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '" + FName + "'") ||
        !exists.next())
        Fail(exists.lastError().text());
    if (exists.value(0).toInt() == 0)
        BuildCopy(db, FName);
    else
        ResetCopy(db, FName);
    Run(db, "USE `" + FName + "`");
}

TestDatabase::~TestDatabase() {
    {
        // The slot's lock is given back before its session closes: the server ends a closed session a moment
        // later, and the next case of this process would find the slot still taken. The copy stays for it. (A
        // crashed process's lock ends with its session.)
        QSqlDatabase db = QSqlDatabase::database(FConnName, false);
        if (db.isValid())
            db.close();
        QSqlDatabase lockDb = QSqlDatabase::database(FLockConnName, false);
        if (lockDb.isValid()) {
            QSqlQuery release(lockDb);
            release.exec("DO RELEASE_LOCK('" + FLock + "')");
            lockDb.close();
        }
    }
    QSqlDatabase::removeDatabase(FConnName);
    QSqlDatabase::removeDatabase(FLockConnName);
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
