#pragma once
// The options' database login points at a test database while a case runs, for the code that opens its own
// direct connection from the options (the teacher's check, the pupil counts of the exports).
#include "db/SqlTestConnection.h"
#include "model/DirectConnection.h"
#include "model/Options.h"

namespace verko::test {

class OptionsLogin {
public:
    explicit OptionsLogin(const TestDatabase& db) : FVorher(CurrentDirectConnectionParams()) { Set(SqlParamsFor(db)); }
    ~OptionsLogin() { Set(FVorher); }
    OptionsLogin(const OptionsLogin&) = delete;
    OptionsLogin& operator=(const OptionsLogin&) = delete;

private:
    static void Set(const TSqlConnectionParams& p) {
        Options().SetServerName(p.Host);
        Options().SetServerPort(p.Port);
        Options().SetDatabaseName(p.Database);
        Options().SetUserName(p.User);
        Options().SetUserPassword(p.Password);
    }
    TSqlConnectionParams FVorher;
};

} // namespace verko::test
