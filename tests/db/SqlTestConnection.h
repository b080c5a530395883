#pragma once
// A TSqlConnection on a test case's own database of the test server.
#include "db/SqlConnection.h"
#include "support/TestDatabase.h"

namespace verko::test {

inline TSqlConnectionParams SqlParamsFor(const TestDatabase& db) {
    TSqlConnectionParams params;
    params.Host = db.Server().host;
    params.Port = db.Server().port;
    params.User = db.Server().user;
    params.Password = db.Server().password;
    params.Database = db.Name();
    params.ConnectTimeoutSeconds = 20;
    return params;
}

} // namespace verko::test
