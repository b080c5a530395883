/*
 * Manages a folder that holds a local database server: its option file, data, socket and process
 * id. The order of setup is WriteIniFile, then InstallDatabase, which reads that file, and then
 * LoadSchema, which needs the server already running because it connects through the folder's
 * socket. The path methods derive everything from the folder, while PidFile and OwnServerPid read
 * the option file, so they also follow settings that differ from what IniText writes.
 */
#include "persistence/LocalServerFolder.h"

#include "base/CommandExec.h"
#include "base/Exception.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlScript.h"
#include "persistence/ClientOptionFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "base/IniFile.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QSysInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// LoadSchema logs in over the socket under this name, so the effective user counts; the
// environment is only the fallback.
QString SystemUserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

} // namespace

QString TLocalServerFolder::IniFile() const {
    return QDir(FFolder).filePath(QStringLiteral("Verko.ini"));
}

QString TLocalServerFolder::DataFolder() const {
    return QDir(FFolder).filePath(QStringLiteral("data"));
}

QString TLocalServerFolder::SocketFile() const {
    return QDir(FFolder).filePath(QStringLiteral("mysqld.sock"));
}

QString TLocalServerFolder::PidFile() const {
    TIniFile ini(IniFile());
    const QString named = ini.ReadString(QStringLiteral("mysqld"), QStringLiteral("pid-file"), QString());
    const QString dataFolder = ini.ReadString(QStringLiteral("mysqld"), QStringLiteral("datadir"), DataFolder());
    // Without a pid-file entry the server names the file after the host and puts it into its data
    // folder.
    if (named.isEmpty())
        return QDir(dataFolder).filePath(QSysInfo::machineHostName() + QStringLiteral(".pid"));
    // A relative name is the server's: inside its data folder.
    return QDir::isAbsolutePath(named) ? named : QDir(dataFolder).filePath(named);
}

// Returns 0 unless every check holds. The pid file alone proves little: it can outlive its server,
// and the system may have given the number to another process since.
qint64 TLocalServerFolder::OwnServerPid(int port) const {
    // A file without a port entry stands for the server's default, 3306.
    if (!HasIniFile() ||
        TIniFile(IniFile()).ReadInteger(QStringLiteral("mysqld"), QStringLiteral("port"), 3306) != port)
        return 0;
    QFile pidFile(PidFile());
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return 0;
    const QByteArray proc = QByteArray("/proc/") + QByteArray::number(pid);
    struct stat info {};
    // The owner of the /proc entry must be the current effective user; a process that has ended
    // has no entry and fails here as well.
    if (::stat(proc.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return 0;
    QFile cmdline(QString::fromLatin1(proc + "/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return 0;
    // The kernel separates the arguments by null bytes. One of them must equal the option exactly,
    // so a server started with another spelling of the same path is not recognised.
    const QList<QByteArray> arguments = cmdline.readAll().split('\0');
    const QByteArray expected = (QStringLiteral("--defaults-file=") + IniFile()).toLocal8Bit();
    return arguments.contains(expected) ? pid : 0;
}

// Tries the ports 3307 to 4306 once each from a random start, wrapping at the end: a start of 998
// gives 4305, 4306, 3307 and so on. The result is 0 when none is free or no socket can be made.
// The port is released again after the test, so it is known to be free only at that moment.
int TLocalServerFolder::FreierPort() {
    constexpr int kErster = 3307;
    constexpr int kAnzahl = 1000;
    const int start = int(QRandomGenerator::system()->bounded(kAnzahl));
    for (int i = 0; i < kAnzahl; ++i) {
        const int port = kErster + (start + i) % kAnzahl;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Tested on the loopback address because that is the one IniText binds the server to.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(port));
        const bool frei = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (frei)
            return port;
    }
    return 0;
}

bool TLocalServerFolder::IstLokal(const QString& server) {
    const QString name = server.trimmed().toLower();
    // An empty name counts as this machine, and so does its own host name in any case.
    return name.isEmpty() || name == QLatin1String("localhost") || name == QLatin1String("127.0.0.1") ||
           name == QLatin1String("::1") || name == QSysInfo::machineHostName().toLower();
}

bool TLocalServerFolder::HasIniFile() const {
    return QFileInfo(IniFile()).isFile();
}

bool TLocalServerFolder::DataFolderIsNew() const {
    const QDir data(DataFolder());
    // Hidden files count as content, so a folder holding only those is not new.
    return !data.exists() || data.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Builds the text without touching the disk. Paths are made absolute, because the server does not
// resolve relative ones against this folder, and are quoted for the option file.
QString TLocalServerFolder::IniText(const QString& folder, int port, bool runAsRoot) {
    const QDir dir(folder);
    auto path = [&dir](const char* name) {
        return TClientOptionFile::QuoteValue(QDir::cleanPath(dir.absoluteFilePath(QLatin1String(name))));
    };
    QString text = QStringLiteral("# Local database server of Verko.\n[mysqld]\n");
    text += QStringLiteral("datadir=") + path("data") + '\n';
    text += QStringLiteral("port=%1\n").arg(port);
    text += QStringLiteral("bind-address=127.0.0.1\n");
    // Table names are stored in lower case and compared regardless of case. Changing this once
    // tables exist can make those with capitals in their names unreachable.
    text += QStringLiteral("lower_case_table_names=1\n");
    text += QStringLiteral("socket=") + path("mysqld.sock") + '\n';
    text += QStringLiteral("pid-file=") + path("mariadbd.pid") + '\n';
    text += QStringLiteral("log-error=") + path("mariadbd.err") + '\n';
    // Temporary tables of its own: bootstraps and servers of other folders run in the shared /tmp with the same
    // file names and remove each other's.
    text += QStringLiteral("tmpdir=") + path("tmp") + '\n';
    text += QStringLiteral("character-set-server=utf8mb4\ncollation-server=utf8mb4_german2_ci\n");
    // The server refuses to run as root unless this is stated explicitly.
    if (runAsRoot)
        text += QStringLiteral("user=root\n");
    return text;
}

void TLocalServerFolder::WriteIniFile(int port) const {
    // The tmp folder is made here because the option file names it as tmpdir and the server does
    // not create it.
    if (!QDir().mkpath(FFolder) || !QDir(FFolder).mkpath(QStringLiteral("tmp")))
        throw Exception(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden.").arg(FFolder));
    QFile file(IniFile());
    const QByteArray bytes = IniText(FFolder, port, ::geteuid() == 0).toUtf8();
    // The flush belongs to the check: writing only fills Qt's buffer, so a full disk may show up
    // only there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(
            QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(IniFile(), file.errorString()));
}

void TLocalServerFolder::InstallDatabase() const {
    const QString program =
        FindServerProgram({QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db")}, FFolder);
    if (program.isEmpty())
        throw Exception(QStringLiteral("Das Programm mariadb-install-db wurde nicht gefunden."));
    // The defaults file has to be the first argument, or the database programs do not accept it.
    // Socket authentication lets the system user in without a password, which LoadSchema relies
    // on.
    ExecuteCommand(program,
                   {QStringLiteral("--defaults-file=") + IniFile(),
                    QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db")},
                   true);
}

void TLocalServerFolder::LoadSchema(const QString& database, const QString& schemaFile, const QString& userName,
                                    const QString& password) const {
    TSqlConnectionParams params;
    params.Host = QStringLiteral("localhost");
    params.Socket = SocketFile();
    params.User = SystemUserName();
    TSqlConnection admin;
    admin.Open(params);
    TSqlQuery query(admin);
    QString quoted = database;
    // An identifier cannot be passed as a query parameter, so its backticks are doubled by hand.
    quoted.replace('`', QLatin1String("``"));
    query.SetSQL(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci")
                     .arg(quoted));
    query.ExecSQL();

    // Without a user name no account is touched, and only the database and its schema are set up.
    if (!userName.isEmpty()) {
        // The installation has already created root, so that account is altered and not created.
        if (userName == QLatin1String("root")) {
            // Root keeps the socket login of the system's root and gains the options' password for TCP.
            query.SetSQL(QStringLiteral("ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR "
                                        "mysql_native_password USING PASSWORD(:Password)"));
            query.SetParamAsString(QStringLiteral("Password"), password);
            query.ExecSQL();
        } else {
            // An account that already exists keeps its password; only the rights below are granted
            // to it again.
            query.SetSQL(QStringLiteral("CREATE USER IF NOT EXISTS :User@'localhost' IDENTIFIED BY :Password"));
            query.SetParamAsString(QStringLiteral("User"), userName);
            query.SetParamAsString(QStringLiteral("Password"), password);
            query.ExecSQL();
            query.SetSQL(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO :User@'localhost' WITH GRANT OPTION"));
            query.SetParamAsString(QStringLiteral("User"), userName);
            query.ExecSQL();
        }
    }

    // The second connection names the database, which exists only since the statement above, so
    // that the script's unqualified table names land in it.
    TSqlConnection schema;
    params.Database = database;
    schema.Open(params);
    TSqlScript script(schema);
    script.ExecuteFile(schemaFile);
}
