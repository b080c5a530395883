#pragma once
// TDatabaseMaintenance: administrative statements outside the persistence framework: the schema version in
// `info`, the schema's tables, the own connection id and ending every other connection to the schema. Restore
// and schema update use it with an administrator account. Its one connection (no default schema) is opened on
// the first statement and lives as long as the object, so the id GetConnectionId reads is the one
// KillAllExceptOfId spares.
#include "db/SqlConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class TOptions;

class TDatabaseMaintenance {
public:
    TDatabaseMaintenance();
    ~TDatabaseMaintenance();
    TDatabaseMaintenance(const TDatabaseMaintenance&) = delete;
    TDatabaseMaintenance& operator=(const TDatabaseMaintenance&) = delete;

    // Server, port, schema and account of the options.
    static std::unique_ptr<TDatabaseMaintenance> CreateDefault(const TOptions& options);

    void SetServer(const QString& value) { FServer = value; }
    void SetPort(int value) { FPort = value; }
    void SetSchema(const QString& value) { FSchema = value; }
    void SetUsername(const QString& value) { FUsername = value; }
    void SetPassword(const QString& value) { FPassword = value; }
    const QString& Schema() const { return FSchema; }

    // The first row of the schema's `info`; "Datenbankversion kann nicht bestimmt werden." without one.
    void GetDBVersion(int& major, int& minor);
    // Every row of `info`, in a transaction of its own (rolled back on failure).
    void SetDBVersion(int major, int minor);
    // Sets the version only while the database still holds `fromMajor`.`fromMinor`, in one statement; false when
    // no row held it (another program changed the version meanwhile).
    bool SetDBVersionIf(int fromMajor, int fromMinor, int major, int minor);
    // "SHOW TABLES FROM" the schema, in the server's order (views included).
    void GetTableNames(QStringList& names);
    qint64 GetConnectionId();
    // Ends every connection of the process list whose schema is this one (any case), except `connectionId`.
    void KillAllExceptOfId(qint64 connectionId);
    // Ends one connection; one that has ended already (the server's 1094) counts as ended.
    void KillConnection(qint64 connectionId);

private:
    TSqlConnection& Connection();
    QString QualifiedInfo() const;

    QString FServer = QStringLiteral("127.0.0.1");
    int FPort = 3306;
    QString FSchema = QStringLiteral("verko");
    QString FUsername = QStringLiteral("root");
    QString FPassword;
    std::unique_ptr<TSqlConnection> FConnection;
};
