#include "model/DirectConnection.h"

#include "model/Options.h"

TSqlConnectionParams DirectConnectionParams(const TOptions& options) {
    TSqlConnectionParams params;
    params.Host = options.ServerName();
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
