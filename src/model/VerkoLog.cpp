/*
 * Writes audit entries through a database connection that belongs to the log object and is opened
 * by the first entry. The login entry stores the user whose identifier Insert puts into every row,
 * so it has to come before the other entries. The process-wide object has to be placed with
 * SetVerkoLog before VerkoLog() is called; HasVerkoLog lets callers ask first.
 */
#include "model/VerkoLog.h"

#include "base/Exception.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

namespace {

std::unique_ptr<tVerkoLog> gVerkoLog;

TSqlConnectionParams LoginParams(const QString& userName, const QString& databaseName, int serverPort,
                                 const QString& serverName, const QString& userPassword) {
    TSqlConnectionParams params;
    params.Host = serverName;
    params.Port = serverPort;
    params.Database = databaseName;
    params.User = userName;
    params.Password = userPassword;
    return params;
}

} // namespace

tVerkoLog::tVerkoLog(const QString& userName, const QString& databaseName, int serverPort, const QString& serverName,
                     const QString& userPassword)
    : tVerkoLog(LoginParams(userName, databaseName, serverPort, serverName, userPassword)) {}

tVerkoLog::tVerkoLog(const TSqlConnectionParams& params) : FParams(params) {}

tVerkoLog::~tVerkoLog() = default;

void tVerkoLog::WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId) {
    // Set before Insert, which reads the identifier from the field. If the insert fails, the new
    // user stays remembered.
    fBenutzer = benutzer;
    fBenutzerID = benutzerId;
    Insert(QStringLiteral("Verko-Anmeldung Benutzer \"%1\"").arg(fBenutzer), QString());
}

void tVerkoLog::WriteLogBenutzerAbmeldung() {
    const QString statment = QStringLiteral("Verko-Abmeldung Benutzer \"%1\"").arg(fBenutzer);
    // Closing the connection makes the second Insert open it again with the same parameters. Only
    // ESqlError leads to this retry; other exceptions pass straight through.
    try {
        Insert(statment, QString());
    } catch (const ESqlError&) {
        // At log-off the connection has often been idle for hours and the server has dropped it.
        if (FConnection)
            FConnection->Close();
        Insert(statment, QString());
    }
}

void tVerkoLog::WriteLog(const TSqlQuery& query) {
    // The SQL text is appended after the placeholders are filled, so percent signs in it stay as
    // they are.
    const QString statment =
        QStringLiteral("Benutzer: %1 [ID=%2]\r\n").arg(fBenutzer, QString::number(fBenutzerID)) + query.SQL();
    Insert(statment, query.ParamsAsText());
}

void tVerkoLog::Insert(const QString& statment, const QString& params) {
    if (!FConnection)
        FConnection = std::make_unique<TSqlConnection>();
    // Tested apart from the creation above, because the connection object stays in place after a
    // Close.
    if (!FConnection->IsOpen())
        FConnection->Open(FParams);
    TSqlQuery query(*FConnection);
    query.SetSQL(QStringLiteral(
        "Insert into log ( BenutzerId, Statment, Params ) Values ( :BenutzerID, :Statment, :Params ) ;"));
    query.SetParamAsInteger(QStringLiteral("BenutzerID"), fBenutzerID);
    query.SetParamAsString(QStringLiteral("Statment"), statment);
    query.SetParamAsString(QStringLiteral("Params"), params);
    query.ExecSQL();
}

tVerkoLog& VerkoLog() {
    if (!gVerkoLog)
        throw Exception(QStringLiteral("tVerkoLog: no audit log before the first database connect"));
    return *gVerkoLog;
}

bool HasVerkoLog() {
    return gVerkoLog != nullptr;
}

void SetVerkoLog(std::unique_ptr<tVerkoLog> log) {
    // Frees the previous log object, so references from an earlier VerkoLog() end here.
    gVerkoLog = std::move(log);
}
