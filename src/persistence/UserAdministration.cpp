/*
 * Manages the server's accounts over one administration connection that is obtained on first need
 * and opened for each operation. The changing methods share a path: OpenConnection makes sure
 * there is a connection, a TOpenForOperation block opens it, Run binds and executes the
 * statements, and after the block LeseBenutzerliste rebuilds FUserList from the server.
 * IstGeschuetzt decides which accounts are protected, from the configured name and from
 * FCurrentUser, which Verbinden fills. ChangeOwnPassword stands apart: it is static and logs in on
 * a connection of its own.
 */
#include "persistence/UserAdministration.h"

#include "base/Helper.h"
#include "db/SqlQuery.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"

#include <QtCore/QCryptographicHash>
#include <algorithm>
#include <utility>

namespace {

// The parameter names an account statement binds.
const QString kUser = QStringLiteral("UserName");
const QString kHost = QStringLiteral("HostName");
const QString kPassword = QStringLiteral("Password");

// Closes the administration connection again when an operation ends, however it ends.
class TOpenForOperation {
public:
    // The connection may already be open when the guard is made; it is then used as it is.
    explicit TOpenForOperation(TSqlConnection& connection) : FConnection(connection) {
        if (!FConnection.IsOpen())
            FConnection.Open();
    }
    // Closes the connection even if it was open before the guard existed. Guards on the same
    // connection must therefore not be nested: the inner one would close it under the outer one.
    // This is why the methods below end their block before they call LeseBenutzerliste, which
    // makes its own guard.
    ~TOpenForOperation() { FConnection.Close(); }
    // A copy would close the connection when the first of the two guards ends, while the other
    // still counts on it.
    TOpenForOperation(const TOpenForOperation&) = delete;
    TOpenForOperation& operator=(const TOpenForOperation&) = delete;

private:
    // Only borrowed, so the connection must outlive the guard; BenutzerAendern drops FConnection
    // only after its block has ended.
    TSqlConnection& FConnection;
};

// The stored form of the server's standard password method: "*" and the SHA-1 of the SHA-1 of the password's
// UTF-8 bytes, in upper-case hexadecimal.
QString NativePasswordHash(const QString& password) {
    const QByteArray inner = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    // The second round hashes the 20 raw bytes of the first, not their hexadecimal text, which
    // would give a different value. With the asterisk the result is 41 characters long.
    const QByteArray outer = QCryptographicHash::hash(inner, QCryptographicHash::Sha1);
    return QLatin1Char('*') + QString::fromLatin1(outer.toHex().toUpper());
}

// The account of the administration connection, as the server names it in CURRENT_USER.
bool IstVerbindungsKonto(const QString& userName, const QString& hostName, const QString& currentAccount) {
    // The first test needs the same name and host. The second ignores the given host when the
    // server matched the login to a host pattern beginning with "%": with "anna@%" as the current
    // account, anna@localhost counts as the connection's account too.
    return currentAccount == userName + QLatin1Char('@') + hostName ||
           currentAccount.startsWith(userName + QStringLiteral("@%"));
}

bool StartsWithPercent(const QString& host) {
    return host.startsWith(QLatin1Char('%'));
}

} // namespace

// Options and factory are kept as references, so both must outlive this object.
TUserAdministration::TUserAdministration(TOptions& options, const TAdminConnectionFactory& factory)
    : FOptions(options), FFactory(factory) {}

TUserAdministration::~TUserAdministration() = default;

bool TUserAdministration::Verbinden() {
    if (FConnection)
        return true;
    FConnection = FFactory.GetConnection(true);
    if (!FConnection)
        return false;
    // Declared before the query, so that the query is destroyed first and the connection closed
    // after it. The same order is kept in the other methods.
    TOpenForOperation open(*FConnection);
    TSqlQuery query(*FConnection);
    query.SetSQL(QStringLiteral("SELECT CURRENT_USER;"));
    query.Open();
    FCurrentUser = query.Eof() ? QString() : query.FieldValueByIndex(0).toString();
    return true;
}

// Turns a missing connection into an ESqlError, so callers need no null check. It does not open
// the connection for the caller's statements; each caller does that with a TOpenForOperation.
TSqlConnection& TUserAdministration::OpenConnection() {
    if (!Verbinden())
        throw ESqlError(QStringLiteral("Es konnte keine Verbindung zur Datenbank hergestellt werden."));
    return *FConnection;
}

// A schema name cannot be a bound value in a GRANT, so it is quoted here and placed into the
// statement text with arg().
QString TUserAdministration::SchemaIdentifier() const {
    return TSqlQuery::QuoteIdentifier(FOptions.DatabaseName());
}

void TUserAdministration::LeseBenutzerliste() {
    // Destroys the TUser objects of the last read, so pointers and references taken from Users()
    // or FindeVorhandenen are invalid after this call, and so after every method that ends with
    // it.
    FUserList.clear();
    try {
        // Inside the try block, so that a missing connection also reaches the caller as
        // EAccquireUserList.
        TSqlConnection& connection = OpenConnection();
        TOpenForOperation open(connection);
        TSqlQuery query(connection);
        // Roles (is_role) and the server's own account that its views run as are not accounts to manage.
        query.SetSQL(QStringLiteral(R"(SELECT u.User, u.Host, u.Shutdown_priv FROM mysql.user u
WHERE u.is_role <> 'Y' AND u.User <> 'mariadb.sys'
ORDER BY u.User, u.Host;)"));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            FUserList.push_back(std::make_unique<TUser>(
                query.FieldAsString(QStringLiteral("User")), query.FieldAsString(QStringLiteral("Host")),
                query.FieldAsString(QStringLiteral("Shutdown_priv")).compare(QLatin1String("Y"), Qt::CaseInsensitive) ==
                    0));
        }
    } catch (const ESqlError& e) {
        // A failure in the middle of the loop would otherwise leave the first part of the accounts
        // looking like a full list.
        FUserList.clear();
        throw EAccquireUserList(e.Message(), e.ErrorNumber());
    }
}

bool TUserAdministration::IstGeschuetzt(const QString& userName, const QString& hostName, const QString& configuredUser,
                                        const QString& currentAccount) {
    if (userName.compare(QLatin1String("root"), Qt::CaseInsensitive) == 0 &&
        (hostName == QLatin1String("localhost") || StartsWithPercent(hostName)))
        return true;
    // The configured name must match in exact case, unlike root above. With "buero" configured,
    // buero@% is protected by this rule, while buero@pc1 is protected only if it is the
    // connection's account.
    if (userName == configuredUser && StartsWithPercent(hostName))
        return true;
    return IstVerbindungsKonto(userName, hostName, currentAccount);
}

bool TUserAdministration::IstEntfernbar(const TUser& user) const {
    return !IstGeschuetzt(user.UserName(), user.HostName(), FOptions.UserName(), FCurrentUser);
}

// Searches the list as last read and sends no query. An edit passes the account being edited as
// `except`, which is compared by address, so that it does not clash with itself.
const TUser* TUserAdministration::FindeVorhandenen(const QString& userName, const QString& hostName,
                                                   const TUser* except) const {
    for (const auto& user : FUserList) {
        if (user.get() == except || user->UserName().compare(userName, Qt::CaseInsensitive) != 0)
            continue;
        // A listed "%" covers any host: with Anna@% in the list, a search for anna@pc1 finds it.
        // The reverse does not hold: with only Anna@pc1 listed, a search for anna@% finds nothing.
        if (user->HostName().compare(hostName, Qt::CaseInsensitive) == 0 || user->HostName() == QLatin1String("%"))
            return user.get();
    }
    return nullptr;
}

QString TUserAdministration::PasswordFehler(const QString& password) {
    if (password.size() < 6)
        return QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein");
    // front() needs a text that is not empty, which the length check above has ensured. "aaaaaa"
    // passes that check and is refused here; "aaaaab" passes both.
    if (std::all_of(password.begin(), password.end(), [&](QChar c) { return c == password.front(); }))
        return QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein.");
    if (HatSonderzeichen(password))
        return QStringLiteral("Das Passwort darf keine Sonderzeichen(äöüÄÖÜß§%) enthalten.");
    return QString();
}

// Needs FConnection to exist and be open, so it is called only within a TOpenForOperation block.
void TUserAdministration::Run(const QString& sql, const QString& userName, const QString& hostName,
                              const QString& password) {
    TSqlQuery query(*FConnection);
    query.SetSQL(sql);
    query.SetParamAsString(kUser, userName);
    query.SetParamAsString(kHost, hostName);
    // Only CREATE USER and ALTER USER carry :Password; for the other statements the default empty
    // password is left unused.
    if (query.HasParam(kPassword))
        query.SetParamAsString(kPassword, password);
    query.ExecSQL();
}

// The grant on *.* includes the shutdown privilege, which is what LeseBenutzerliste reads back as
// the administrative flag.
void TUserAdministration::GrantAdministrative(const QString& userName, const QString& hostName) {
    Run(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO :UserName@:HostName WITH GRANT OPTION;"), userName, hostName);
}

// Gives full rights on the school schema only. The global shutdown privilege is not among them, so
// the account is listed as not administrative.
void TUserAdministration::GrantSchemaAdministrator(const QString& userName, const QString& hostName) {
    Run(QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO :UserName@:HostName WITH GRANT OPTION;")
            .arg(SchemaIdentifier()),
        userName, hostName);
}

void TUserAdministration::RevokeAll(const QString& userName, const QString& hostName) {
    Run(QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM :UserName@:HostName;"), userName, hostName);
}

void TUserAdministration::BenutzerAnlegen(const QString& userName, const QString& hostName, const QString& password,
                                          bool administrative) {
    TSqlConnection& connection = OpenConnection();
    {
        TOpenForOperation open(connection);
        Run(QStringLiteral("CREATE USER :UserName@:HostName IDENTIFIED BY :Password;"), userName, hostName, password);
        try {
            // The plain set holds neither DROP nor GRANT OPTION and is thus smaller than what
            // GrantSchemaAdministrator gives to an account that loses its flag.
            if (administrative)
                GrantAdministrative(userName, hostName);
            else
                Run(QStringLiteral("GRANT SELECT, INDEX, EXECUTE, INSERT, UPDATE, DELETE, ALTER, CREATE, CREATE "
                                   "TEMPORARY TABLES, SHOW VIEW ON %1.* TO :UserName@:HostName;")
                        .arg(SchemaIdentifier()),
                    userName, hostName);
        } catch (const ESqlError&) {
            // An account without its rights would be listed as if it had been made; take it away again.
            try {
                Run(QStringLiteral("DROP USER :UserName@:HostName;"), userName, hostName);
            } catch (const ESqlError&) {
            }
            // The inner handler has ended by now, so this passes on the error of the failed GRANT,
            // not one from the DROP.
            throw;
        }
    }
    LeseBenutzerliste();
}

void TUserAdministration::BenutzerEntfernen(const TUser& user) {
    const QString userName = user.UserName();
    const QString hostName = user.HostName();
    if (IstGeschuetzt(userName, hostName, FOptions.UserName(), FCurrentUser))
        throw ESqlError(QStringLiteral("Der Benutzer %1@%2 kann nicht entfernt werden.").arg(userName, hostName));
    TSqlConnection& connection = OpenConnection();
    {
        TOpenForOperation open(connection);
        // Has to come before the DROP, since REVOKE fails for an account that no longer exists.
        RevokeAll(userName, hostName);
        Run(QStringLiteral("DROP USER :UserName@:HostName;"), userName, hostName);
    }
    LeseBenutzerliste();
}

void TUserAdministration::BenutzerAendern(const TUser& user, const TUserAenderung& aenderung) {
    const QString oldName = user.UserName();
    const QString oldHost = user.HostName();
    const bool wasAdministrative = user.Super();
    const bool geschuetzt = IstGeschuetzt(oldName, oldHost, FOptions.UserName(), FCurrentUser);
    // Compared in exact case, so a change from "anna" to "Anna" is a rename as well.
    const bool renamed = aenderung.UserName != oldName || aenderung.HostName != oldHost;
    const bool flagChanged = aenderung.Administrative != wasAdministrative;
    if (!renamed && !aenderung.PasswordReset && !flagChanged)
        return;
    // A protected account gets past this point only with a pure password change.
    if (geschuetzt && (renamed || flagChanged))
        throw ESqlError(
            QStringLiteral("Beim Benutzer %1@%2 kann nur das Kennwort geändert werden.").arg(oldName, oldHost));

    TSqlConnection& connection = OpenConnection();
    {
        TOpenForOperation open(connection);
        if (renamed) {
            // Not done through Run, which binds one name and host, while a rename needs the old
            // and the new pair.
            TSqlQuery query(connection);
            query.SetSQL(QStringLiteral("RENAME USER :OldName@:OldHost TO :UserName@:HostName;"));
            query.SetParamAsString(QStringLiteral("OldName"), oldName);
            query.SetParamAsString(QStringLiteral("OldHost"), oldHost);
            query.SetParamAsString(kUser, aenderung.UserName);
            query.SetParamAsString(kHost, aenderung.HostName);
            query.ExecSQL();
        }
        if (aenderung.PasswordReset) {
            try {
                // The rename has already taken effect, so from here on the account is addressed by
                // its new name and host.
                Run(QStringLiteral("ALTER USER :UserName@:HostName IDENTIFIED BY :Password;"), aenderung.UserName,
                    aenderung.HostName, aenderung.Password);
            } catch (const ESqlError&) {
                // Account statements commit by themselves: undo the rename so that the edit fails as a whole.
                if (renamed) {
                    try {
                        TSqlQuery query(connection);
                        query.SetSQL(QStringLiteral("RENAME USER :UserName@:HostName TO :OldName@:OldHost;"));
                        query.SetParamAsString(QStringLiteral("OldName"), oldName);
                        query.SetParamAsString(QStringLiteral("OldHost"), oldHost);
                        query.SetParamAsString(kUser, aenderung.UserName);
                        query.SetParamAsString(kHost, aenderung.HostName);
                        query.ExecSQL();
                    } catch (const ESqlError&) {
                    }
                }
                // Reports the failed password change, even if renaming back failed too.
                throw;
            }
        }
        if (flagChanged) {
            // GRANT only adds rights. Without this step an account losing the flag would keep its
            // global privileges next to the new schema rights.
            RevokeAll(aenderung.UserName, aenderung.HostName);
            if (aenderung.Administrative)
                GrantAdministrative(aenderung.UserName, aenderung.HostName);
            else
                GrantSchemaAdministrator(aenderung.UserName, aenderung.HostName);
        }
    }

    // The configured account follows its new name and password. Its host is the client's host and stays out of
    // the options: the server name there says where the database runs.
    const bool configured = oldName == FOptions.UserName();
    if (configured) {
        bool changed = false;
        if (oldHost.compare(FOptions.ServerName(), Qt::CaseInsensitive) == 0 && aenderung.UserName != oldName) {
            FOptions.SetUserName(aenderung.UserName);
            changed = true;
        }
        if (aenderung.PasswordReset) {
            FOptions.SetUserPassword(aenderung.Password);
            changed = true;
        }
        if (changed)
            FOptions.Write();
    }
    // The administration connection's account has a new password now: connect anew next time.
    if (aenderung.PasswordReset && IstVerbindungsKonto(oldName, oldHost, FCurrentUser))
        FConnection.reset();
    // If the connection was dropped just above, this call already obtains the new one through
    // Verbinden, which also reads FCurrentUser again.
    LeseBenutzerliste();
}

void TUserAdministration::ChangeOwnPassword(const TOptions& options, const QString& oldPassword,
                                            const QString& newPassword) {
    try {
        TSqlConnection connection;
        // Logging in with the old password is the check of that password; the server refuses a
        // wrong one before anything is changed.
        connection.Open(ServerConnectionParams(options, options.UserName(), oldPassword, QString()));
        TSqlQuery query(connection);
        // ALTER USER needs the CREATE USER right even for one's own account; SET PASSWORD without FOR does not,
        // and takes the server's stored form of the password, computed here instead of by the server function.
        query.SetSQL(QStringLiteral("SET PASSWORD = :Password;"));
        query.SetParamAsString(kPassword, NativePasswordHash(newPassword));
        query.ExecSQL();
    } catch (const ESqlError& e) {
        throw Exception(QStringLiteral("Das angegebene alte Passwort ist nicht korrekt. ") + e.Message());
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Es ist ein Fehler beim Ändern des Kennworts aufgetreten. ") + e.Message());
    }
}
