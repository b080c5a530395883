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

#include <pwd.h>
#include <unistd.h>

namespace {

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

bool TLocalServerFolder::HasIniFile() const {
    return QFileInfo(IniFile()).isFile();
}

bool TLocalServerFolder::DataFolderIsNew() const {
    const QDir data(DataFolder());
    return !data.exists() || data.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString TLocalServerFolder::IniText(const QString& folder, int port, bool runAsRoot) {
    const QDir dir(folder);
    auto path = [&dir](const char* name) {
        return TClientOptionFile::QuoteValue(QDir::cleanPath(dir.absoluteFilePath(QLatin1String(name))));
    };
    QString text = QStringLiteral("# Local database server of Verko.\n[mysqld]\n");
    text += QStringLiteral("datadir=") + path("data") + '\n';
    text += QStringLiteral("port=%1\n").arg(port);
    text += QStringLiteral("bind-address=127.0.0.1\n");
    text += QStringLiteral("lower_case_table_names=1\n");
    text += QStringLiteral("socket=") + path("mysqld.sock") + '\n';
    text += QStringLiteral("pid-file=") + path("mariadbd.pid") + '\n';
    text += QStringLiteral("log-error=") + path("mariadbd.err") + '\n';
    text += QStringLiteral("character-set-server=utf8mb4\ncollation-server=utf8mb4_unicode_ci\n");
    if (runAsRoot)
        text += QStringLiteral("user=root\n");
    return text;
}

void TLocalServerFolder::WriteIniFile(int port) const {
    if (!QDir().mkpath(FFolder))
        throw Exception(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden.").arg(FFolder));
    QFile file(IniFile());
    const QByteArray bytes = IniText(FFolder, port, ::geteuid() == 0).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw Exception(
            QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(IniFile(), file.errorString()));
}

void TLocalServerFolder::InstallDatabase() const {
    const QString program = FindServerProgram({QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db")},
                                              FFolder);
    if (program.isEmpty())
        throw Exception(QStringLiteral("Das Programm mariadb-install-db wurde nicht gefunden."));
    ExecuteCommand(program,
                   {QStringLiteral("--defaults-file=") + IniFile(), QStringLiteral("--auth-root-authentication-method=socket"),
                    QStringLiteral("--skip-test-db")},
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
    quoted.replace('`', QLatin1String("``"));
    query.SetSQL(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4").arg(quoted));
    query.ExecSQL();

    if (!userName.isEmpty()) {
        if (userName == QLatin1String("root")) {
            // Root keeps the socket login of the system's root and gains the options' password for TCP.
            query.SetSQL(QStringLiteral("ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR "
                                        "mysql_native_password USING PASSWORD(:Password)"));
            query.SetParamAsString(QStringLiteral("Password"), password);
            query.ExecSQL();
        } else {
            query.SetSQL(QStringLiteral("CREATE USER IF NOT EXISTS :User@'localhost' IDENTIFIED BY :Password"));
            query.SetParamAsString(QStringLiteral("User"), userName);
            query.SetParamAsString(QStringLiteral("Password"), password);
            query.ExecSQL();
            query.SetSQL(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO :User@'localhost' WITH GRANT OPTION"));
            query.SetParamAsString(QStringLiteral("User"), userName);
            query.ExecSQL();
        }
    }

    TSqlConnection schema;
    params.Database = database;
    schema.Open(params);
    TSqlScript script(schema);
    script.ExecuteFile(schemaFile);
}
