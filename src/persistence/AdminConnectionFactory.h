#pragma once
// TAdminConnectionFactory decides whether a MariaDB account holds administrative rights, asks for another account
// when the options' one lacks them, and makes administrator connections. A full administrator holds
// "GRANT ALL PRIVILEGES ON *.*", a schema administrator "GRANT ALL PRIVILEGES ON `<schema>`.*" in one line of
// SHOW GRANTS for the account. Accounts obtained from the prompt go back to the caller and are not stored.
#include "db/SqlConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class TOptions;

// Asks the user for an administrator account (the shell's administrator login dialog; scripted in tests).
// `schema` is "*" for a full administrator, else the schema whose administrator is accepted as well. True when an
// account was entered and accepted.
class IAdminLoginPrompt {
public:
    virtual ~IAdminLoginPrompt() = default;
    virtual bool AcquireLoginInformations(QString& userName, const QString& schema, QString& password) = 0;
};

// The options' server, port and `database` with that account. For "localhost" (and an empty name) the connection
// goes over TCP to 127.0.0.1, so the options' port counts as on the other platform and a local server of the
// program's own is reached, not the system's default socket.
TSqlConnectionParams ServerConnectionParams(const TOptions& options, const QString& userName,
                                            const QString& password, const QString& database);

class TAdminConnectionFactory {
public:
    // `prompt` may be null: then no one is asked and only the options' account can be authorised.
    TAdminConnectionFactory(const TOptions& options, IAdminLoginPrompt* prompt);

    // The process-wide options with the prompt the shell registered.
    static TAdminConnectionFactory& Default();
    static void SetDefaultLoginPrompt(IAdminLoginPrompt* prompt);

    IAdminLoginPrompt* Prompt() const { return FPrompt; }
    void SetPrompt(IAdminLoginPrompt* prompt) { FPrompt = prompt; }

    // Never raise: a failed connect or statement counts as missing rights.
    bool CheckAdmin(const QString& userName, const QString& password) const;
    bool CheckSubAdmin(const QString& userName, const QString& password, const QString& schema) const;
    bool AdminGrantsCheck(const QString& userName, const QString& password, const QString& schema) const;

    // The options' account when it qualifies, else the prompt's; true when an account was obtained.
    bool GetAuthorizedUser(QString& userName, QString& password) const;
    bool GetAuthorizedSubUser(QString& userName, QString& password) const;

    // An unconnected connection to the schema "mysql" with an administrator account (full only with `rootOnly`,
    // else a schema administrator will do); none when no account was obtained. The caller owns it.
    std::unique_ptr<TSqlConnection> GetConnection(bool rootOnly) const;

    // Whether one of the lines of SHOW GRANTS gives every right on `schema` ("*": on every schema).
    static bool GrantsContainAll(const QStringList& grants, const QString& schema);

private:
    const TOptions& FOptions;
    IAdminLoginPrompt* FPrompt;
};
