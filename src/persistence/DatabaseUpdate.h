#pragma once
// The schema update: when the database is older than the program expects, the scripts of the update folder bring
// it up to date. The chain to the highest version with the fewest scripts runs after the user agreed, with an
// account that administers the schema, optionally after a backup, with the database marked -1.-1 (update in
// progress) and every other connection to the schema ended. Each script writes the version it reaches into
// `info`; a script that fails leaves the database marked -1.-1.
#include "base/Exception.h"
#include "persistence/FileNode.h"

#include <QtCore/QString>
#include <functional>

class IUserInteraction;
class TAdminConnectionFactory;
class TOptions;

class EVerkoDBUpdateException : public Exception {
public:
    EVerkoDBUpdateException(const QString& message, QString script)
        : Exception(message), FScript(std::move(script)) {}
    const QString& Script() const { return FScript; }

private:
    QString FScript;
};

struct TDatabaseUpdateServices {
    TOptions& Options;
    IUserInteraction& User;
    const TAdminConnectionFactory& Admin;
    // The backup offered before the update, run with the account given (bdmDevart, no last-backup stamp); none:
    // the question is still asked and Yes does nothing.
    std::function<void(const QString& userName, const QString& password)> Backup;
    // The scripts' folder; empty: db/update of the program's data.
    QString UpdateFolder;
};

// The scripts of the folder that match the name pattern, sorted by from-version (names alphabetically before,
// so the order does not depend on the file system).
TFileEntryList FindUpdateScripts(const QString& folder);

// True when an update ran to its end; false when there is no script, no chain leads higher, the user declines or
// no administrator account is given. A failing script raises EVerkoDBUpdateException. The mark -1.-1 is set only
// on the version the chain starts from: when another workstation changed it meanwhile, the user is told, nothing
// runs, and the road goes on from the version read again (true when that is the program's own).
bool UpdateDatabase(int major, int minor, TDatabaseUpdateServices& services);

bool RunUpdatePath(const QString& folder, const TFileEntryList& path, TDatabaseUpdateServices& services);
// The whole file on a new connection to the options' database with that account.
void RunUpdateScript(const QString& fileName, const QString& userName, const QString& password,
                     const TOptions& options);
