/*
 * Runs administrative SQL over one lazily opened connection that the methods share through
 * Connection(). That connection selects no default schema, so the statements put the quoted schema
 * name in front of `info` or name it in their FROM clause. The version can be read, overwritten
 * outright, or changed only if it still has a given value. Ending the other users' connections
 * starts from the server's process list and hands each id to KillConnection, which accepts that a
 * connection may have gone meanwhile.
 */
#include "persistence/DatabaseMaintenance.h"

#include "base/Exception.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"

namespace {

constexpr int kUnknownThreadId = 1094;

// The schema name comes from an INI file: written as a quoted identifier, never as bare SQL.
QString QuoteIdentifier(const QString& name) {
    return TSqlQuery::QuoteIdentifier(name);
}

} // namespace

TDatabaseMaintenance::TDatabaseMaintenance() = default;
TDatabaseMaintenance::~TDatabaseMaintenance() = default;

// Only host and port come from the derived parameters; schema and account are taken straight from
// the options. Nothing is opened here, so a wrong server or password shows up at the first
// statement.
std::unique_ptr<TDatabaseMaintenance> TDatabaseMaintenance::CreateDefault(const TOptions& options) {
    auto result = std::make_unique<TDatabaseMaintenance>();
    const TSqlConnectionParams params =
        ServerConnectionParams(options, options.UserName(), options.UserPassword(), QString());
    result->SetServer(params.Host);
    result->SetPort(params.Port);
    result->SetSchema(options.DatabaseName());
    result->SetUsername(options.UserName());
    result->SetPassword(options.UserPassword());
    return result;
}

// The settings are copied at the moment of opening. A later SetServer, SetPort, SetUsername or
// SetPassword therefore does not reach a connection that is already open, while SetSchema still
// affects the statements that follow.
TSqlConnection& TDatabaseMaintenance::Connection() {
    if (!FConnection) {
        auto connection = std::make_unique<TSqlConnection>();
        TSqlConnectionParams& params = connection->Params();
        params.Host = FServer;
        params.Port = FPort;
        params.User = FUsername;
        params.Password = FPassword;
        connection->Open(); // a failure leaves no connection behind; the next call tries again
        FConnection = std::move(connection);
    }
    return *FConnection;
}

QString TDatabaseMaintenance::QualifiedInfo() const {
    return QuoteIdentifier(FSchema) + QStringLiteral(".info");
}

void TDatabaseMaintenance::GetDBVersion(int& major, int& minor) {
    TSqlQuery query(Connection());
    query.SetSQL(QStringLiteral("SELECT * FROM ") + QualifiedInfo());
    query.Open();
    // Tested before the assignments: with an empty `info` the caller's major and minor keep their
    // old values.
    if (query.Eof())
        throw Exception(QStringLiteral("Datenbankversion kann nicht bestimmt werden."));
    major = query.FieldAsInteger(QStringLiteral("DBVersionMajor"));
    minor = query.FieldAsInteger(QStringLiteral("DBVersionMinor"));
}

void TDatabaseMaintenance::SetDBVersion(int major, int minor) {
    TSqlConnection& connection = Connection();
    // Stands outside the try, so a transaction that could not be started is not rolled back. Once
    // started it must end on both paths, because later statements use the same connection and
    // would otherwise run inside it.
    connection.StartTransaction();
    try {
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("UPDATE ") + QualifiedInfo() +
                     QStringLiteral(" SET DBVersionMajor=:DBVersionMajor, DBVersionMinor=:DBVersionMinor"));
        query.SetParamAsInteger(QStringLiteral("DBVersionMajor"), major);
        query.SetParamAsInteger(QStringLiteral("DBVersionMinor"), minor);
        query.ExecSQL();
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

// Test and change are one UPDATE, so no other program can slip in between. If two programs both
// try to go from 2.8 to -1.-1, the first changes the row and gets true; the second finds no row
// with 2.8 left and gets false.
bool TDatabaseMaintenance::SetDBVersionIf(int fromMajor, int fromMinor, int major, int minor) {
    TSqlQuery query(Connection());
    query.SetSQL(QStringLiteral("UPDATE ") + QualifiedInfo() +
                 QStringLiteral(" SET DBVersionMajor=:DBVersionMajor, DBVersionMinor=:DBVersionMinor WHERE "
                                "DBVersionMajor=:FromMajor AND DBVersionMinor=:FromMinor"));
    query.SetParamAsInteger(QStringLiteral("DBVersionMajor"), major);
    query.SetParamAsInteger(QStringLiteral("DBVersionMinor"), minor);
    query.SetParamAsInteger(QStringLiteral("FromMajor"), fromMajor);
    query.SetParamAsInteger(QStringLiteral("FromMinor"), fromMinor);
    query.ExecSQL();
    // Relies on `info` having a single row.
    return query.RowsAffected() == 1;
}

void TDatabaseMaintenance::GetTableNames(QStringList& names) {
    names.clear();
    TSqlQuery query(Connection());
    query.SetSQL(QStringLiteral("SHOW TABLES FROM ") + QuoteIdentifier(FSchema));
    query.Open();
    // Read by position, since the server names this column after the schema.
    for (; !query.Eof(); query.Next())
        names << query.FieldValueByIndex(0).toString();
}

qint64 TDatabaseMaintenance::GetConnectionId() {
    TSqlQuery query(Connection());
    query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    query.Open();
    // Real connection ids are not negative, so -1 matches no entry of the process list.
    return query.Eof() ? -1 : query.FieldValueByIndex(0).toLongLong();
}

void TDatabaseMaintenance::KillAllExceptOfId(qint64 connectionId) {
    TSqlQuery list(Connection());
    list.SetSQL(QStringLiteral("SHOW PROCESSLIST"));
    list.Open();
    // The ids are collected first and the kills follow, so the list has been read to its end
    // before the shared connection carries other statements.
    std::vector<qint64> victims;
    for (; !list.Eof(); list.Next()) {
        const qint64 id = list.FieldAsInt64(QStringLiteral("Id"));
        if (id != connectionId && list.FieldAsString(QStringLiteral("db")).compare(FSchema, Qt::CaseInsensitive) == 0)
            victims.push_back(id);
    }
    for (const qint64 id : victims)
        KillConnection(id);
}

// Error 1094 is announced to the query as expected and is still filtered below; any other refusal,
// such as a missing privilege, reaches the caller and ends the loop in KillAllExceptOfId.
void TDatabaseMaintenance::KillConnection(qint64 connectionId) {
    TSqlQuery kill(Connection());
    kill.SetSQL(QStringLiteral("KILL CONNECTION :ConnectionId"));
    kill.SetParamAsInt64(QStringLiteral("ConnectionId"), connectionId);
    kill.SetExpectedRefusal(kUnknownThreadId);
    try {
        kill.ExecSQL();
    } catch (const ESqlError& e) {
        // A connection that ended between the process list and its kill is what the kill was for.
        if (e.ErrorNumber() != kUnknownThreadId)
            throw;
    }
}
