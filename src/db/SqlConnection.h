#pragma once
// A direct MySQL connection on Qt SQL's QMYSQL driver. Every connection sets the session as the whole program
// expects it: sql_mode 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION' (a value that does not fit is refused, not
// cut), utf8mb4, the machine's time zone, CLIENT_FOUND_ROWS (so "rows
// affected" counts rows matched) and multi-statement texts.
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

class QSqlDriver;
class TSqlQuery;

struct TSqlConnectionParams {
    QString Host = QStringLiteral("localhost");
    int Port = 3306;
    QString Database; // may be empty: connected to no schema
    QString User;
    QString Password;
    int ConnectTimeoutSeconds = 120;
    QString Socket; // Unix socket; empty: the client library's default, which it takes for "localhost"
};

class TSqlConnection {
public:
    TSqlConnection();
    ~TSqlConnection(); // closes and removes the Qt connection
    TSqlConnection(const TSqlConnection&) = delete;
    TSqlConnection& operator=(const TSqlConnection&) = delete;

    TSqlConnectionParams& Params() { return FParams; }
    const TSqlConnectionParams& Params() const { return FParams; }

    // Raises ESqlError (with the server's error number) when the connection cannot be opened: 1045 wrong user or
    // password, 1049 unknown database, 2003 server not reachable (the client library's 2002 for a refused TCP
    // connect or a missing socket is reported as 2003, the number callers know for an unreachable server).
    void Open();
    void Open(const TSqlConnectionParams& params);
    void Close();
    bool IsOpen() const;

    void StartTransaction(); // ESqlError when one is already running
    void Commit();           // ESqlError without a transaction and when the commit fails
    void Rollback();         // no-op without a transaction; never raises
    bool InTransaction() const { return FInTransaction; }

    // How many statement texts have been sent on this connection: a caller can tell whether anything of its own
    // work reached the server before a failure.
    quint64 SentTexts() const { return FSentTexts; }
    void CountSentText() { ++FSentTexts; }

    QString ServerVersion() const;
    QString ClientVersion() const;
    qint64 ConnectionId() const; // the server's thread id of this session

    // The Qt connection, for sending statements on it: a streamed read still open on the connection (see
    // TSqlQuery::OpenStreamed) first takes the rest of its rows, so that the connection is free for them.
    QSqlDatabase& Database() {
        EndStream();
        return FDb;
    }
    // The driver, for its escaping alone (which sends nothing and leaves a streamed read open).
    const QSqlDriver* Driver() const { return FDb.driver(); }

private:
    friend class TSqlQuery;
    void SetUpSession();
    void Exec(const QString& sql);
    // The streamed read open on this connection takes the rest of its rows (ESqlError when that fails).
    void EndStream() const;
    // EndStream where a failure must not escape (closing, rolling back): the failure ends the read all the same.
    void EndStreamQuietly() const noexcept;

    TSqlConnectionParams FParams;
    QString FName;
    QSqlDatabase FDb;
    bool FInTransaction = false;
    quint64 FSentTexts = 0;
    // The query whose streamed read has rows still to come, if any; it registers and unregisters itself.
    mutable TSqlQuery* FStreaming = nullptr;
};
