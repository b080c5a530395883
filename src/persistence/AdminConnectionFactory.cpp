/*
 * Finds an account with administrator rights and prepares connections for it. Rights are tested by
 * logging in with the account and reading its own grants. GetConnection looks for a full
 * administrator first and, unless rootOnly is set, for a schema administrator next; both searches
 * try the options' account before the prompt.
 */
#include "persistence/AdminConnectionFactory.h"

#include "db/SqlQuery.h"
#include "model/DirectConnection.h"
#include "model/Options.h"

namespace {

// Returns a reference to the pointer, so SetDefaultLoginPrompt can assign through it.
IAdminLoginPrompt*& DefaultPrompt() {
    static IAdminLoginPrompt* prompt = nullptr;
    return prompt;
}

} // namespace

TSqlConnectionParams ServerConnectionParams(const TOptions& options, const QString& userName,
                                            const QString& password, const QString& database) {
    TSqlConnectionParams params = DirectConnectionParams(options);
    if (params.Host.isEmpty() || params.Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        params.Host = QStringLiteral("127.0.0.1");
    params.User = userName;
    params.Password = password;
    params.Database = database;
    return params;
}

TAdminConnectionFactory::TAdminConnectionFactory(const TOptions& options, IAdminLoginPrompt* prompt)
    : FOptions(options), FPrompt(prompt) {}

TAdminConnectionFactory& TAdminConnectionFactory::Default() {
    static TAdminConnectionFactory factory(Options(), nullptr);
    // Set on every call, so a prompt registered after the factory was made still takes effect. It
    // also replaces one set on this instance through SetPrompt.
    factory.SetPrompt(DefaultPrompt());
    return factory;
}

void TAdminConnectionFactory::SetDefaultLoginPrompt(IAdminLoginPrompt* prompt) {
    DefaultPrompt() = prompt;
}

bool TAdminConnectionFactory::GrantsContainAll(const QStringList& grants, const QString& schema) {
    // For the schema "shop" the text ends in ON `shop`.*, for "*" in ON *.*. The backquotes keep
    // "shop" from matching a grant on `shop2`. A full administrator's ON *.* line does not match a
    // named schema, which is why GetAuthorizedSubUser checks for both.
    const QString target = schema == QLatin1String("*") ? QStringLiteral("*") : '`' + schema + '`';
    const QString text = QStringLiteral("GRANT ALL PRIVILEGES ON %1.*").arg(target);
    for (const QString& line : grants) {
        if (line.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The connection lives only for this check. An unreachable server gives the same false as missing
// rights, so the callers then go on to the prompt.
bool TAdminConnectionFactory::AdminGrantsCheck(const QString& userName, const QString& password,
                                               const QString& schema) const {
    try {
        TSqlConnection connection;
        connection.Open(ServerConnectionParams(FOptions, userName, password, FOptions.DatabaseName()));
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SHOW GRANTS FOR CURRENT_USER()"));
        query.Open();
        QStringList grants;
        for (; !query.Eof(); query.Next())
            grants << query.FieldValueByIndex(0).toString();
        return GrantsContainAll(grants, schema);
    } catch (const std::exception&) {
        return false;
    }
}

bool TAdminConnectionFactory::CheckAdmin(const QString& userName, const QString& password) const {
    return AdminGrantsCheck(userName, password, QStringLiteral("*"));
}

bool TAdminConnectionFactory::CheckSubAdmin(const QString& userName, const QString& password,
                                            const QString& schema) const {
    return AdminGrantsCheck(userName, password, schema);
}

bool TAdminConnectionFactory::GetAuthorizedUser(QString& userName, QString& password) const {
    if (CheckAdmin(FOptions.UserName(), FOptions.UserPassword())) {
        userName = FOptions.UserName();
        password = FOptions.UserPassword();
        return true;
    }
    // Without a prompt the result is false and both arguments stay as the caller passed them.
    return FPrompt && FPrompt->AcquireLoginInformations(userName, QStringLiteral("*"), password);
}

bool TAdminConnectionFactory::GetAuthorizedSubUser(QString& userName, QString& password) const {
    // A full administrator administers the schema too, as the administrator login accepts either.
    if (CheckSubAdmin(FOptions.UserName(), FOptions.UserPassword(), FOptions.DatabaseName()) ||
        CheckAdmin(FOptions.UserName(), FOptions.UserPassword())) {
        userName = FOptions.UserName();
        password = FOptions.UserPassword();
        return true;
    }
    return FPrompt && FPrompt->AcquireLoginInformations(userName, FOptions.DatabaseName(), password);
}

std::unique_ptr<TSqlConnection> TAdminConnectionFactory::GetConnection(bool rootOnly) const {
    QString userName, password;
    bool found = GetAuthorizedUser(userName, password);
    // The user can be asked twice here: when the prompt for a full administrator yields no
    // account, GetAuthorizedSubUser may prompt again for the schema.
    if (!found && !rootOnly)
        found = GetAuthorizedSubUser(userName, password);
    if (!found)
        return nullptr;
    auto connection = std::make_unique<TSqlConnection>();
    // Only the parameters are filled in; the caller has to open the connection and handle a failed
    // login.
    connection->Params() = ServerConnectionParams(FOptions, userName, password, QStringLiteral("mysql"));
    return connection;
}
