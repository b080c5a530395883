#include "model/DirectConnection.h"

#include "model/Options.h"

TSqlConnectionParams DirectConnectionParams(const TOptions& options) {
    TSqlConnectionParams params;
    // "localhost" would make the client library take its default socket, which belongs to the system's server,
    // not to the one the options' port names (a local server of the program's own); TCP reaches the right one.
    params.Host = options.ServerName();
    if (params.Host.isEmpty() || params.Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        params.Host = QStringLiteral("127.0.0.1");
    params.Port = options.ServerPort();
    params.Database = options.DatabaseName();
    params.User = options.UserName();
    params.Password = options.UserPassword();
    return params;
}

TSqlConnectionParams CurrentDirectConnectionParams() {
    return DirectConnectionParams(Options());
}

std::unique_ptr<TSqlConnection> OpenDirectConnection(const TSqlConnectionParams& params) {
    auto connection = std::make_unique<TSqlConnection>();
    connection->Open(params);
    return connection;
}
