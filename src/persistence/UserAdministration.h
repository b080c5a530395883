#pragma once
// TUserAdministration: the MariaDB accounts of the database server as the school office manages them (list, add,
// edit, remove), and the change of the configured account's own password. Only account statements are used
// (CREATE USER, GRANT, REVOKE, ALTER USER, RENAME USER, DROP USER); names, hosts and passwords travel as bound
// values that the driver quotes, the school schema as a quoted identifier. Roles and the server's own system
// account are never listed, so they can be neither edited nor removed.
//
// The administration connection comes from TAdminConnectionFactory::GetConnection (full administrators only), is
// taken on first need and kept; each operation opens it, runs its statements and closes it again.
#include "base/Exception.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"

#include <QtCore/QString>
#include <memory>
#include <vector>

class TAdminConnectionFactory;
class TOptions;

// One row of the account list. FSuper: the account holds the server-shutdown privilege.
class TUser {
public:
    TUser(const QString& userName, const QString& hostName, bool super)
        : FUserName(userName), FHostName(hostName), FSuper(super) {}
    const QString& UserName() const { return FUserName; }
    const QString& HostName() const { return FHostName; }
    bool Super() const { return FSuper; }
    // "name@host"
    QString Account() const { return FUserName + QLatin1Char('@') + FHostName; }

private:
    QString FUserName;
    QString FHostName;
    bool FSuper;
};

// Reading the account list failed.
class EAccquireUserList : public ESqlError {
public:
    using ESqlError::ESqlError;
};

// What an edit changes; name and host are the new ones (equal to the old ones when unchanged).
struct TUserAenderung {
    QString UserName;
    QString HostName;
    bool PasswordReset = false;
    QString Password; // used only with PasswordReset
    bool Administrative = false;
};

class TUserAdministration {
public:
    TUserAdministration(TOptions& options, const TAdminConnectionFactory& factory);
    ~TUserAdministration();

    // Obtains the administration connection when there is none yet (asking for an administrator when the options'
    // account is none) and reads the current account; false when no account was obtained. Connect failures of the
    // current-account query propagate as ESqlError.
    bool Verbinden();
    bool HasConnection() const { return FConnection != nullptr; }
    // The account of the administration connection as the server names it ("name@host").
    const QString& CurrentUser() const { return FCurrentUser; }

    // Reads the accounts, sorted by name and host; EAccquireUserList when that fails (no connection included).
    void LeseBenutzerliste();
    const std::vector<std::unique_ptr<TUser>>& Users() const { return FUserList; }

    // The protection rule: root at localhost or at a host beginning with "%", the configured account name at a
    // host beginning with "%", and the account of the administration connection. Such an account cannot be
    // removed, and its name, host and administrative flag cannot be edited (its password can).
    static bool IstGeschuetzt(const QString& userName, const QString& hostName, const QString& configuredUser,
                              const QString& currentAccount);
    bool IstEntfernbar(const TUser& user) const;

    // A listed account with the same name (case ignored) whose host equals `hostName` (case ignored) or is "%",
    // not counting `except`; null when there is none.
    const TUser* FindeVorhandenen(const QString& userName, const QString& hostName, const TUser* except) const;

    // The password rules; the warning text, or an empty text when the password is fine.
    static QString PasswordFehler(const QString& password);

    // Each raises ESqlError when a statement fails, ESqlError(0) without a connection, and refreshes the list after
    // it has run.
    void BenutzerAnlegen(const QString& userName, const QString& hostName, const QString& password,
                         bool administrative);
    void BenutzerEntfernen(const TUser& user);
    // Renames, re-hosts or gives a new password, then changes the rights when the flag changed; takes the changes
    // of the configured account into the options and writes them. Nothing runs when nothing changed.
    void BenutzerAendern(const TUser& user, const TUserAenderung& aenderung);

    // The configured account's own password: connects with the options' user name and `oldPassword` (no schema)
    // and sets `newPassword`. Raises Exception with "Das angegebene alte Passwort ist nicht korrekt. " or "Es ist
    // ein Fehler beim Ändern des Kennworts aufgetreten. " before the cause. The options are not changed.
    static void ChangeOwnPassword(const TOptions& options, const QString& oldPassword, const QString& newPassword);

private:
    TSqlConnection& OpenConnection();
    void Run(const QString& sql, const QString& userName, const QString& hostName, const QString& password = QString());
    void GrantAdministrative(const QString& userName, const QString& hostName);
    void GrantSchemaAdministrator(const QString& userName, const QString& hostName);
    void RevokeAll(const QString& userName, const QString& hostName);
    QString SchemaIdentifier() const;

    TOptions& FOptions;
    const TAdminConnectionFactory& FFactory;
    std::unique_ptr<TSqlConnection> FConnection;
    QString FCurrentUser;
    std::vector<std::unique_ptr<TUser>> FUserList;
};
