/*
 * Plans a schema update from the script folder and carries it out. UpdateDatabase turns the
 * scripts into a tree rooted at the database's version and hands the best chain to RunUpdatePath,
 * which collects the user's consent and an account, marks the database and runs the chain script
 * by script. When the mark cannot be set because the version has moved on, RunUpdatePath may call
 * UpdateDatabase again with the version it read, so the two can alternate. The helpers at the top
 * compare the stored routines before and after a script, for cleaning up behind one that refused.
 */
#include "persistence/DatabaseUpdate.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "base/ProgramData.h"
#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "db/SqlScript.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/DatabaseMaintenance.h"

#include <QtCore/QDir>

namespace {

// The server's error for a SIGNAL of SQLSTATE '45000'.
constexpr int kSignalException = 1644;

// The stored routines of the schema, "PROCEDURE `name`" and "FUNCTION `name`", as DROP takes them.
QStringList Routinen(TSqlConnection& connection) {
    // The connection must have been opened with a schema, because DATABASE() selects whose
    // routines are listed. Backticks inside a name are doubled, so a procedure called a`b comes
    // back as "PROCEDURE `a``b`" and can follow DROP unchanged.
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT CONCAT(ROUTINE_TYPE, ' `', REPLACE(ROUTINE_NAME, '`', '``'), '`') AS r "
                                "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()"));
    query.Open();
    QStringList routinen;
    for (; !query.Eof(); query.Next())
        routinen << query.FieldAsString(QStringLiteral("r"));
    return routinen;
}

// A script that refuses stops at its check: the helper routines it created for that check are dropped, so the
// school's database holds nothing of the update that did not run.
void EigeneRoutinenEntfernen(const QStringList& vorher, const QString& userName, const QString& password,
                             const TOptions& options) {
    // A new connection is needed because the script's own one was local to RunUpdateScript and
    // went with the exception.
    TSqlConnection connection;
    connection.Open(ServerConnectionParams(options, userName, password, options.DatabaseName()));
    for (const QString& routine : Routinen(connection)) {
        // Whole entries are compared, type included, so a new function is dropped even when a
        // procedure of the same name was there before. A routine the script replaced under its old
        // name and type counts as old and stays.
        if (vorher.contains(routine))
            continue;
        TSqlQuery drop(connection);
        drop.SetSQL(QStringLiteral("DROP ") + routine);
        drop.ExecSQL();
    }
}

QStringList RoutinenVonHeute(const QString& userName, const QString& password, const TOptions& options) {
    TSqlConnection connection;
    connection.Open(ServerConnectionParams(options, userName, password, options.DatabaseName()));
    return Routinen(connection);
}

} // namespace

// The order of the result matters to TFileNode::Assign, which can hang a script only below nodes
// that are already in the tree.
TFileEntryList FindUpdateScripts(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("ver*.sql")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    TFileEntryList entries;
    for (const QString& name : dir.entryList()) {
        TVersionRec from, to;
        // The wildcard above is only a coarse filter; a name such as "version.sql" passes it and
        // is dropped here.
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
    // With the database at 2.5 and scripts 2.4 to 2.5, 2.5 to 2.6 and 2.6 to 2.7, the first finds
    // no node to hang on and the other two form the chain.
    root.Assign(entries);
    TFileEntryList path;
    root.FindBestPath(path);
    return RunUpdatePath(folder, path, services);
}

// The entries must join end to start, since the first one's from-version and the last one's
// to-version stand for the whole chain, both in the question and in the check before the mark.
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
    // This one account serves the backup, the maintenance calls and every script. Nothing has been
    // changed up to here, so giving up leaves the database as it was.
    if (!services.Admin.GetAuthorizedSubUser(userName, password)) {
        services.User.Warn(QString(), QStringLiteral("Da die Eingabe von Benutzername und Passwort abgebrochen "
                                                     "wurde,\r\nkann keine Aktualisierung durchgeführt werden."));
        return false;
    }

    // The backup comes before the mark, so it is taken while the database still carries its real
    // version. An exception from it leaves this function before anything is marked.
    if (services.User.Ask(QString(),
                          QStringLiteral("Es ist dringend zu empfehlen, vorher eine Datensicherung "
                                         "durchzuführen.\r\n\r\nSoll die Datensicherung jetzt durchgeführt werden?"),
                          TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes &&
        services.Backup)
        services.Backup(userName, password);

    const TOptions& options = services.Options;
    // Only the host and port are taken from these parameters; the schema is set separately below.
    const TSqlConnectionParams params = ServerConnectionParams(options, userName, password, QString());
    TDatabaseMaintenance maintenance;
    maintenance.SetServer(params.Host);
    maintenance.SetPort(params.Port);
    maintenance.SetSchema(options.DatabaseName());
    maintenance.SetUsername(userName);
    maintenance.SetPassword(password);
    // The mark is set only on the version this update was planned from: when another workstation updated (or is
    // updating) meanwhile, its scripts must not run a second time over the result.
    if (!maintenance.SetDBVersionIf(from.Major, from.Minor, -1, -1)) {
        int major = 0, minor = 0;
        maintenance.GetDBVersion(major, minor);
        // The pair -1.-1 is the mark itself, so there is no version from which a new chain could
        // be planned.
        if (major == -1 && minor == -1) {
            services.User.Warn(QString(),
                               QStringLiteral("Die Datenbank wird gerade an einem anderen Arbeitsplatz aktualisiert "
                                              "oder wiederhergestellt.\r\nDie Aktualisierung von Version %1.%2 wird "
                                              "hier nicht ausgeführt.")
                                   .arg(from.Major)
                                   .arg(from.Minor));
            return false;
        }
        services.User.Inform(QString(), QStringLiteral("Die Datenbank wurde inzwischen an einem anderen Arbeitsplatz "
                                                       "von Version %1.%2 auf Version %3.%4 aktualisiert.\r\nDie "
                                                       "Aktualisierung wird hier nicht noch einmal ausgeführt.")
                                            .arg(from.Major)
                                            .arg(from.Minor)
                                            .arg(major)
                                            .arg(minor));
        // Nothing ran here, yet the caller gets true because the database already has the version
        // the program needs.
        if (major == options.DBVersionMajor() && minor == options.DBVersionMinor())
            return true;
        // Starts over from the version just read, questions included. If the chain was planned
        // from 2.5, the other workstation reached 2.6 and the program expects 2.7, the new chain
        // begins at 2.6.
        return UpdateDatabase(major, minor, services);
    }
    // This must follow the mark: a program that loses its connection here and tries again fails
    // the version check on connecting, as -1.-1 matches no expected version. Our own connection is
    // spared because the maintenance object still needs it.
    maintenance.KillAllExceptOfId(maintenance.GetConnectionId());

    for (const TFileEntry& entry : path) {
        QStringList routinenVorher;
        try {
            // Read anew before each script, so routines that earlier scripts of the chain created
            // count as existing and survive a later refusal. It stands inside the try, so a
            // failure to read them is handled like a failed script.
            routinenVorher = RoutinenVonHeute(userName, password, options);
            RunUpdateScript(QDir(folder).filePath(entry.Filename()), userName, password, options);
        } catch (const std::exception& e) {
            const QString message = ExceptionText(e);
            // The scripts run outside a transaction: whatever version the failing one may have written already,
            // the database is half way and must stay marked as interrupted. A script's own refusal (SIGNAL
            // SQLSTATE '45000' from the checks it runs before its first change) leaves the database as the chain
            // had brought it, so the version that script started from is put back.
            const auto* sql = dynamic_cast<const ESqlError*>(&e);
            // An exception that is not an ESqlError, such as one about the script file, never
            // counts as a refusal and leads to the mark.
            const bool refused = sql && sql->ErrorNumber() == kSignalException;
            try {
                if (refused) {
                    // The version is that of this script, not of the chain: if 2.5 to 2.6
                    // succeeded and 2.6 to 2.7 refuses, 2.6 is written. It comes before the
                    // routines are dropped, so a failing DROP cannot keep the version from being
                    // restored.
                    maintenance.SetDBVersion(entry.VersionFrom().Major, entry.VersionFrom().Minor);
                    EigeneRoutinenEntfernen(routinenVorher, userName, password, options);
                } else {
                    maintenance.SetDBVersion(-1, -1);
                }
            } catch (const std::exception& mark) {
                // Only logged, so that the caller still receives the script's own error and not
                // the one from tidying up.
                TLogger::Get(QStringLiteral("Main")).Error(ExceptionText(mark));
            }
            // Leaving the loop here keeps the later scripts from running on a version they were
            // not written for.
            throw EVerkoDBUpdateException(message + QStringLiteral("\r\n\r\nSkript: ") + entry.Filename(),
                                          entry.Filename());
        }
    }
    return true;
}

void RunUpdateScript(const QString& fileName, const QString& userName, const QString& password,
                     const TOptions& options) {
    // Each script gets its own session, so user variables and session settings made by one do not
    // reach the next.
    TSqlConnection connection;
    connection.Open(ServerConnectionParams(options, userName, password, options.DatabaseName()));
    TSqlScript script(connection);
    script.ExecuteFile(fileName);
    connection.Close();
}
