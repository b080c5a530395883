#pragma once
// TDBControl runs the school's database server on this machine when it is not a system service: getting the
// instance starts mariadbd unless a server already answers, closing it shuts down a server this program started.
// The server's own programs are used: mariadbd with --defaults-file naming "Verko.ini" in the database folder,
// mariadb-admin to ping and stop it ("bin" of the database folder when it holds them, else the system's). A new
// database folder is set up first (TLocalServerFolder). Every wait processes pending events, so the window stays
// responsive.
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <memory>

class IUserInteraction;
class TAdminConnectionFactory;
class TOptions;

class EDBStartException : public Exception {
public:
    using Exception::Exception;
};

class EDBEndException : public Exception {
public:
    using Exception::Exception;
};

// The small status window while the server starts or stops (the shell's TDBStatusForm).
class IDBStatusDisplay {
public:
    virtual ~IDBStatusDisplay() = default;
    virtual void ShowDBStatus(const QString& text) = 0;
    virtual void HideDBStatus() = 0;
};

class TDBControl {
public:
    // The start as the program does it (unless the server is a service): status window, a ping of 2 seconds,
    // else StartServer; a failed start raises "Die Datenbank konnte nicht gestartet werden.". A local server that
    // answers is used only when it is this user's own (the folder's option file and pid file name it); a new
    // folder whose port is busy gets a free one (kept in the options); any other server on the port is reported.
    TDBControl(TOptions& options, IUserInteraction& user, TAdminConnectionFactory& admin,
               IDBStatusDisplay* status = nullptr);
    // Stops a server this program started, without asking (StopServer forced).
    ~TDBControl();
    TDBControl(const TDBControl&) = delete;
    TDBControl& operator=(const TDBControl&) = delete;

    // The process's instance, created on the first call with the process-wide options and administrator
    // factory; later calls return it as it is.
    static TDBControl& GetInstance(IUserInteraction& user, IDBStatusDisplay* status = nullptr);
    // Without an instance true; else StopServer (`forced`: without any question): false keeps the program open.
    static bool CloseDBControl(bool forced = false);
    // At the program's very end: frees the instance, which stops the server without asking.
    static void FreeInstance();

    bool ServerGestartet() const { return FServerGestartet; }
    // The server also set up a new database folder on its start.
    bool NewDatabaseCreated() const { return FNewDatabase; }

    // A new folder (no "Verko.ini") is set up first: option file, system tables and, once the server answers,
    // the school database from the schema file. Raises EDBStartException with the details when the server does not
    // answer within 30 seconds or the set-up fails.
    void StartServer(const QString& folder, const QString& server, int port);
    // Whether the program may end. A server whose process has gone needs no stop. Forced, nobody is asked: without
    // an administrator account of the options the server process of this program is told to end by signal.
    bool StopServer(bool forced);
    // Runs mariadb-admin once with `command`; the account goes through an option file when it has a password.
    // Raises when the program cannot be started.
    void RunMySQLAdmin(const QString& folder, const QStringList& command, int port, const QString& server,
                       const QString& password, const QString& user, int& exitCode, QString& output);
    // One ping, then up to seconds x 5 more, 200 ms apart; true when the last one answered.
    bool PingServer(const QString& folder, const QString& server, int seconds, int& exitCode, QString& output,
                    int port);
    void ShutdownServer(const QString& folder, const QString& user, int port, const QString& server,
                        const QString& password);

    // The options' database folder; when none is set, "Verko/Datenbank" in the user's data folder
    // ($XDG_DATA_HOME, ~/.local/share), where a new installation's server lives.
    QString DatabaseFolder() const;
    static QString DatabaseFolder(const TOptions& options);

    // The file that a new database folder's school database is created from.
    void SetSchemaFile(const QString& fileName) { FSchemaFile = fileName; }

private:
    bool ServerProcessRunning() const;
    // A server answers on the options' port before the start: false when it is this user's own (or not local);
    // true when the start is to go on with a new free port (a new folder); raises for a foreign one.
    bool FremderServerAntwortet();
    void EndServerProcess();
    QString ServerOutput() const;
    void ShowStatus(const QString& text);
    void HideStatus();

    TOptions& FOptions;
    IUserInteraction& FUser;
    TAdminConnectionFactory& FAdmin;
    IDBStatusDisplay* FStatus;
    bool FServerGestartet = false;
    bool FNewDatabase = false;
    qint64 FServerPid = 0;
    // mariadbd's output goes to a file in here rather than a pipe, which nobody reads once the server runs.
    QTemporaryDir FOutputDir;
    QString FSchemaFile;
};
