#pragma once
// TtiDatabase: one database connection of the framework, over one TSqlConnection. The connection pool creates
// them through the persistence layer's factory and runs Connect with the framework's database name, user and
// password. A persistence layer derives from it to parse richer database names and to check versions on connect.
#include "db/SqlConnection.h"

#include <QtCore/QString>
#include <memory>

class TtiQuery;

class TtiDatabase {
public:
    TtiDatabase();
    // Rolls back an open transaction and disconnects; failures on the way are logged, never raised.
    virtual ~TtiDatabase();
    TtiDatabase(const TtiDatabase&) = delete;
    TtiDatabase& operator=(const TtiDatabase&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TtiDatabase"); }

    // databaseName is the framework's database name; here "host:port:schema" (further fields are ignored).
    virtual void Connect(const QString& databaseName, const QString& userName, const QString& password);
    virtual void Disconnect();
    bool Connected() const { return FConnection.IsOpen(); }
    // Whether the connection still answers; a dropped one gives false.
    virtual bool Ping();
    // Disconnects and connects again with the names of the last Connect.
    void Reconnect();

    const QString& DatabaseName() const { return FDatabaseName; }
    const QString& UserName() const { return FUserName; }
    const QString& Password() const { return FPassword; }

    virtual void StartTransaction(); // EtiOPFInternalException when one is open already
    virtual void Commit();           // EtiOPFInternalException when none is open
    virtual void RollBack();         // no check
    bool InTransaction() const { return FConnection.InTransaction(); }

    virtual std::unique_ptr<TtiQuery> CreateQuery();

    TSqlConnection& Connection() { return FConnection; }

protected:
    // "host:port:schema[:...]"; fewer than three fields or a port that is not a number raise EtiOPFException.
    static TSqlConnectionParams ParseDatabaseName(const QString& databaseName);
    void SetNames(const QString& databaseName, const QString& userName, const QString& password);

private:
    TSqlConnection FConnection;
    QString FDatabaseName;
    QString FUserName;
    QString FPassword;
};
