#pragma once
// The database folder of a local server that the program runs itself: "Verko.ini" (the server's option file,
// handed to mariadbd with --defaults-file) and, for a folder the program set up, the data folder "data" with the
// socket, pid and log files beside it. An installation's own "Verko.ini" is used as it stands.
#include <QtCore/QString>

class TSqlConnection;

class TLocalServerFolder {
public:
    explicit TLocalServerFolder(QString folder) : FFolder(std::move(folder)) {}

    const QString& Folder() const { return FFolder; }
    QString IniFile() const;
    QString DataFolder() const;
    QString SocketFile() const;
    bool HasIniFile() const;
    // The data folder does not exist or is empty.
    bool DataFolderIsNew() const;

    // The option file of a new folder: the data folder, `port`, only 127.0.0.1, lower_case_table_names=1 (so dumps
    // of Windows installations restore unchanged), utf8mb4; as root also user=root, which mariadbd needs to run.
    static QString IniText(const QString& folder, int port, bool runAsRoot);
    // The server's pid file as its option file names it (default: the host name's in the data folder).
    QString PidFile() const;
    // The process of this folder's server on `port` while it runs: the option file names that port, and the pid
    // file a live process of this system user that was started with this option file; else 0. Only such a server
    // is this folder's own.
    qint64 OwnServerPid(int port) const;
    // A TCP port on 127.0.0.1 that nothing listens on right now, picked at random from a range above the
    // system server's 3306, so that two users setting up at the same moment hardly ever meet; 0 when none is free.
    static int FreierPort();
    // Whether `server` names this machine (the only case in which a server's ownership can be told).
    static bool IstLokal(const QString& server);

    // Creates the folder when needed and writes IniText; raises Exception when it cannot.
    void WriteIniFile(int port) const;
    // Runs mariadb-install-db on the option file: the system tables, with root (and the user running it) allowed
    // in through the Unix socket only. Raises Exception with the program's output when it fails.
    void InstallDatabase() const;
    // On the running new server, through its socket as the system user running the program: creates `database`
    // from the schema file and gives the options' account its password (root) or creates it as an administrator
    // of the server, reachable from this machine. Raises on failure.
    void LoadSchema(const QString& database, const QString& schemaFile, const QString& userName,
                    const QString& password) const;

private:
    QString FFolder;
};
