/*
 * Runs one SQL connection with guarded transactions and logging. Connect parses the database name,
 * remembers the login and opens the connection; Reconnect relies on that memory to repeat it.
 * Starting and committing check the transaction state first, while RollBack passes straight
 * through.
 */
#include "opf/Database.h"

#include "base/Exception.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/Query.h"

#include <QtCore/QStringList>

TtiDatabase::TtiDatabase() = default;

// Virtual calls in a destructor reach this class's own versions, so an override of RollBack or
// ClassName is not used here. An exception leaving it would end the program, hence the catch.
TtiDatabase::~TtiDatabase() {
    try {
        if (Connected() && InTransaction())
            RollBack();
        FConnection.Close();
    } catch (const std::exception& e) {
        tiLog(lsError, ClassName() + QStringLiteral(": ") + ExceptionText(e));
    }
}

// "db:3307:schule:x" gives host db, port 3307 and schema schule. With fewer than three fields the
// port is not parsed at all.
TSqlConnectionParams TtiDatabase::ParseDatabaseName(const QString& databaseName) {
    const QStringList fields = databaseName.split(QLatin1Char(':'));
    bool portOk = false;
    const int port = fields.size() >= 3 ? fields[1].trimmed().toInt(&portOk) : 0;
    if (fields.size() < 3 || !portOk)
        throw EtiOPFException(
            QStringLiteral("Invalid database name \"%1\": expected host:port:schema").arg(databaseName));
    TSqlConnectionParams params;
    params.Host = fields[0].trimmed();
    params.Port = port;
    params.Database = fields[2].trimmed();
    return params;
}

void TtiDatabase::SetNames(const QString& databaseName, const QString& userName, const QString& password) {
    FDatabaseName = databaseName;
    FUserName = userName;
    FPassword = password;
}

void TtiDatabase::Connect(const QString& databaseName, const QString& userName, const QString& password) {
    TSqlConnectionParams params = ParseDatabaseName(databaseName);
    params.User = userName;
    params.Password = password;
    // Stored before opening, so that Reconnect can try again even after a failed attempt.
    SetNames(databaseName, userName, password);
    FConnection.Open(params);
}

void TtiDatabase::Disconnect() {
    FConnection.Close();
}

// Only an SQL error counts as a dropped connection; other exceptions reach the caller.
bool TtiDatabase::Ping() {
    if (!Connected())
        return false;
    try {
        TSqlQuery query(FConnection);
        query.SetSQL(QStringLiteral("SELECT 1"));
        query.Open();
        return true;
    } catch (const ESqlError&) {
        return false;
    }
}

void TtiDatabase::Reconnect() {
    try {
        Disconnect();
    } catch (const ESqlError&) {
        // A dropped connection may fail to close cleanly; the new one replaces it anyway.
    }
    // Connect is virtual, so a derived class's parsing and checks run again on the new connection.
    Connect(FDatabaseName, FUserName, FPassword);
}

void TtiDatabase::StartTransaction() {
    if (InTransaction())
        throw EtiOPFInternalException(QStringLiteral("Attempt to start a transaction but transaction already exists."));
    if (tiLogEnabled(lsSQL))
        tiLog(lsSQL, ClassName() + QStringLiteral(": [Start Trans]"));
    FConnection.StartTransaction();
}

void TtiDatabase::Commit() {
    if (!InTransaction())
        throw EtiOPFInternalException(QStringLiteral("Attempt to commit but not in a transaction."));
    if (tiLogEnabled(lsSQL))
        tiLog(lsSQL, ClassName() + QStringLiteral(": [Commit Trans]"));
    FConnection.Commit();
}

void TtiDatabase::RollBack() {
    if (tiLogEnabled(lsSQL))
        tiLog(lsSQL, ClassName() + QStringLiteral(": [RollBack Trans]"));
    FConnection.Rollback();
}

std::unique_ptr<TtiQuery> TtiDatabase::CreateQuery() {
    return std::make_unique<TtiQuery>(*this);
}
