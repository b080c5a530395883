#pragma once
// Each database test case gets its own database, copied from the template that the test run loaded from
// db/schema.sql, and dropped again when the case ends.
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

namespace verko::test {

struct TestServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString socket;
    QString templateDb;

    // Reads the connection file the test run's server fixture wrote; fails the test when there is none.
    static const TestServer& Get();
};

class TestDatabase {
public:
    TestDatabase();
    // A copy of a pool of its own ("verko_pool" is everybody's): what the pool's other users do cannot reach it.
    explicit TestDatabase(const QString& pool);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& Name() const { return FName; }
    const TestServer& Server() const { return TestServer::Get(); }

    // A raw Qt connection on this database for setting up fixtures and checking results.
    QSqlDatabase Raw() const;
    void Exec(const QString& sql) const;
    QVariant Scalar(const QString& sql) const;

private:
    QString FName;
    QString FConnName;
    QString FLockConnName;
    QString FLock;
};

// Absolute path of a file of the source tree (db/schema.sql ...).
QString SourcePath(const QString& relative);

} // namespace verko::test
