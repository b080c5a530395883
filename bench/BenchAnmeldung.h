#pragma once
// The program's options pointed at a benchmark's test database, as the login would set them, so that the program's
// own connections (visitor runs, direct sessions) reach the school the benchmark built.
#include "model/Options.h"
#include "support/TestDatabase.h"

namespace verko::bench {

inline void OptionenAufTestdatenbank(const verko::test::TestDatabase& db) {
    TOptions& options = Options();
    options.SetServerName(db.Server().host);
    options.SetServerPort(db.Server().port);
    options.SetDatabaseName(db.Name());
    options.SetUserName(db.Server().user);
    options.SetUserPassword(db.Server().password);
}

} // namespace verko::bench
