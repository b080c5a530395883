#include "persistence/DatabaseUpdate.h"

#include "base/Log.h"
#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlScript.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/DatabaseMaintenance.h"
#include "base/ProgramData.h"

#include <QtCore/QDir>

TFileEntryList FindUpdateScripts(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("ver*.sql")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    TFileEntryList entries;
    for (const QString& name : dir.entryList()) {
        TVersionRec from, to;
        if (TFileEntry::ParseFileName(name, from, to))
            entries.emplace_back(name, from, to);
    }
    entries.Sort();
    return entries;
}

bool UpdateDatabase(int major, int minor, TDatabaseUpdateServices& services) {
    const QString folder =
        services.UpdateFolder.isEmpty() ? FindProgramData(QStringLiteral("db/update")) : services.UpdateFolder;
    const TFileEntryList entries = FindUpdateScripts(folder);
    if (entries.empty())
        return false;
    TFileNode root(TVersionRec{major, minor});
    root.Assign(entries);
    TFileEntryList path;
    root.FindBestPath(path);
    return RunUpdatePath(folder, path, services);
}

bool RunUpdatePath(const QString& folder, const TFileEntryList& path, TDatabaseUpdateServices& services) {
    if (path.empty())
        return false;
    const TVersionRec from = path.front().VersionFrom();
    const TVersionRec to = path.back().VersionTo();
    if (services.User.Ask(QString(),
                          QStringLiteral("Eine Aktualisierung der Datenbank von Version %1.%2 auf Version %3.%4 steht "
                                         "für Sie zur Verfügung.\r\n\r\nWollen Sie die Datenbank jetzt "
                                         "aktualisieren?")
                              .arg(from.Major)
                              .arg(from.Minor)
                              .arg(to.Major)
                              .arg(to.Minor),
                          TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
        return false;

    QString userName, password;
    if (!services.Admin.GetAuthorizedSubUser(userName, password)) {
        services.User.Warn(QString(), QStringLiteral("Da die Eingabe von Benutzername und Passwort abgebrochen "
                                                     "wurde,\r\nkann keine Aktualisierung durchgeführt werden."));
        return false;
    }

    if (services.User.Ask(QString(),
                          QStringLiteral("Es ist dringend zu empfehlen, vorher eine Datensicherung "
                                         "durchzuführen.\r\n\r\nSoll die Datensicherung jetzt durchgeführt werden?"),
                          TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes &&
        services.Backup)
        services.Backup(userName, password);

    const TOptions& options = services.Options;
    const TSqlConnectionParams params = ServerConnectionParams(options, userName, password, QString());
    TDatabaseMaintenance maintenance;
    maintenance.SetServer(params.Host);
    maintenance.SetPort(params.Port);
    maintenance.SetSchema(options.DatabaseName());
    maintenance.SetUsername(userName);
    maintenance.SetPassword(password);
    maintenance.SetDBVersion(-1, -1);
    maintenance.KillAllExceptOfId(maintenance.GetConnectionId());

    for (const TFileEntry& entry : path) {
        try {
            RunUpdateScript(QDir(folder).filePath(entry.Filename()), userName, password, options);
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            // The scripts run outside a transaction: whatever version the failing one may have written already,
            // the database is half way and must stay marked as interrupted.
            try {
                maintenance.SetDBVersion(-1, -1);
            } catch (const std::exception& mark) {
                TLogger::Get(QStringLiteral("Main")).Error(QString::fromUtf8(mark.what()));
            }
            throw EVerkoDBUpdateException(message + QStringLiteral("\r\n\r\nSkript: ") + entry.Filename(),
                                          entry.Filename());
        }
    }
    return true;
}

void RunUpdateScript(const QString& fileName, const QString& userName, const QString& password,
                     const TOptions& options) {
    TSqlConnection connection;
    connection.Open(ServerConnectionParams(options, userName, password, options.DatabaseName()));
    TSqlScript script(connection);
    script.ExecuteFile(fileName);
    connection.Close();
}
