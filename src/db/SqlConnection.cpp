#include "db/SqlConnection.h"

#include "base/Log.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QDateTime>
#include <QtCore/QLibrary>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>

namespace {

QAtomicInt gConnectionCounter;

constexpr int kUnknownTimeZone = 1298;
// Connector/C reports a refused TCP connect and a missing socket as CR_CONNECTION_ERROR; the classic number for
// "server not reachable" is CR_CONN_HOST_ERROR.
constexpr int kConnectionError = 2002;
constexpr int kConnHostError = 2003;

// The server's own text where there is one; the driver's ("Unable to connect") only as a fallback.
QString ServerText(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

int ErrorNumber(const QSqlError& error) {
    return error.nativeErrorCode().toInt();
}

// A transaction the server did not start or commit: the German sentence for the user, the server's text for the
// log.
ESqlError TransactionError(const QSqlError& error) {
    const QString serverText = ServerText(error);
    QString field;
    const QString reason = SqlRefusalReason(ErrorNumber(error), serverText, &field);
    const QString message = SqlRefusalMessage(QStringLiteral("Die Änderungen wurden nicht gespeichert"), reason);
    TLogger::Get(QStringLiteral("Main"))
        .Error(message + QStringLiteral("\r\n") + serverText +
               QStringLiteral(" (Fehlernummer %1)").arg(ErrorNumber(error)));
    return ESqlError(message, ErrorNumber(error), serverText, field, reason);
}

} // namespace

TSqlConnection::TSqlConnection()
    : FName(QStringLiteral("verko_sql_%1").arg(gConnectionCounter.fetchAndAddOrdered(1))),
      FDb(QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), FName)) {}

TSqlConnection::~TSqlConnection() {
    try {
        Close();
    } catch (...) {
        // A rollback on a broken connection must not escape a destructor.
    }
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

void TSqlConnection::Open(const TSqlConnectionParams& params) {
    FParams = params;
    Open();
}

void TSqlConnection::Open() {
    Close();
    if (!FDb.isValid())
        throw ESqlError(QStringLiteral("Qt's QMYSQL driver is not available."));
    FDb.setHostName(FParams.Host);
    FDb.setPort(FParams.Port);
    FDb.setDatabaseName(FParams.Database);
    FDb.setUserName(FParams.User);
    FDb.setPassword(FParams.Password);
    // Qt's driver always connects with CLIENT_MULTI_STATEMENTS (and warns about it as an unknown option), so it is
    // not named here.
    QStringList options{QStringLiteral("CLIENT_FOUND_ROWS=1"),
                        QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(FParams.ConnectTimeoutSeconds)};
    if (!FParams.Socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=") + FParams.Socket;
    FDb.setConnectOptions(options.join(';'));
    if (!FDb.open()) {
        const QSqlError error = FDb.lastError();
        const int number = ErrorNumber(error);
        throw ESqlError(ServerText(error), number == kConnectionError ? kConnHostError : number);
    }
    try {
        SetUpSession();
    } catch (...) {
        FDb.close();
        throw;
    }
}

void TSqlConnection::SetUpSession() {
    // Strict: a value that does not fit its column (a text too long, a text into a number) is refused, never cut.
    Exec(QStringLiteral("SET SESSION sql_mode='STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"));
    Exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_german2_ci"));
    Exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    // The machine's zone by name follows daylight saving within a long session; a server without time zone tables
    // knows no names, and then the current offset is the best there is.
    QSqlField zone(QStringLiteral("zone"), QMetaType(QMetaType::QString));
    zone.setValue(QString::fromLatin1(QTimeZone::systemTimeZoneId()));
    QSqlQuery query(FDb);
    if (query.exec(QStringLiteral("SET time_zone = ") + FDb.driver()->formatValue(zone)))
        return;
    if (ErrorNumber(query.lastError()) != kUnknownTimeZone)
        throw ESqlError(ServerText(query.lastError()), ErrorNumber(query.lastError()));
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    zone.setValue(QStringLiteral("%1%2:%3")
                      .arg(offset < 0 ? '-' : '+')
                      .arg(minutes / 60, 2, 10, QChar('0'))
                      .arg(minutes % 60, 2, 10, QChar('0')));
    Exec(QStringLiteral("SET time_zone = ") + FDb.driver()->formatValue(zone));
}

void TSqlConnection::EndStream() const {
    if (TSqlQuery* streaming = FStreaming)
        streaming->ReadRest();
}

void TSqlConnection::EndStreamQuietly() const noexcept {
    try {
        EndStream();
    } catch (...) {
        // The read has ended with its failure (see TSqlQuery::ReadRest); the caller's own work goes on.
    }
}

void TSqlConnection::Exec(const QString& sql) {
    EndStream();
    QSqlQuery query(FDb);
    if (!query.exec(sql))
        throw ESqlError(ServerText(query.lastError()), ErrorNumber(query.lastError()));
}

void TSqlConnection::Close() {
    EndStreamQuietly();
    if (FInTransaction) {
        FInTransaction = false;
        if (FDb.isOpen())
            FDb.rollback();
    }
    if (FDb.isOpen())
        FDb.close();
}

bool TSqlConnection::IsOpen() const {
    return FDb.isOpen();
}

void TSqlConnection::StartTransaction() {
    if (FInTransaction)
        throw ESqlError(QStringLiteral("Attempt to start a transaction but transaction already exists."));
    EndStream();
    if (!FDb.transaction())
        throw TransactionError(FDb.lastError());
    FInTransaction = true;
}

void TSqlConnection::Commit() {
    if (!FInTransaction)
        throw ESqlError(QStringLiteral("Attempt to commit but not in a transaction."));
    EndStream();
    FInTransaction = false;
    if (!FDb.commit()) {
        const QSqlError error = FDb.lastError();
        // Whatever the server kept of the transaction goes; the caller sees the failure.
        FDb.rollback();
        throw TransactionError(error);
    }
}

void TSqlConnection::Rollback() {
    if (!FInTransaction)
        return;
    FInTransaction = false;
    EndStreamQuietly();
    // Not checked: rollbacks run on the way out of a failure, whose exception must not be replaced, and a
    // ROLLBACK only fails when the connection is gone, which ends the transaction on the server anyway.
    FDb.rollback();
}

QString TSqlConnection::ServerVersion() const {
    EndStream();
    QSqlQuery query(FDb);
    if (!query.exec(QStringLiteral("SELECT VERSION()")) || !query.next())
        throw ESqlError(ServerText(query.lastError()), ErrorNumber(query.lastError()));
    return query.value(0).toString();
}

QString TSqlConnection::ClientVersion() const {
    // Qt does not pass the client library's version on; the driver plugin has loaded the library already.
    QLibrary library(QStringLiteral("mariadb"), 3);
    using TGetClientInfo = const char* (*)();
    if (const auto getClientInfo = reinterpret_cast<TGetClientInfo>(library.resolve("mysql_get_client_info")))
        return QString::fromLatin1(getClientInfo());
    return QString();
}

qint64 TSqlConnection::ConnectionId() const {
    EndStream();
    QSqlQuery query(FDb);
    if (!query.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !query.next())
        throw ESqlError(ServerText(query.lastError()), ErrorNumber(query.lastError()));
    return query.value(0).toLongLong();
}
