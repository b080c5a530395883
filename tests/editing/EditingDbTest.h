#pragma once
// The editing tests on the test server: the framework connected with every visitor and the write right (the
// catalogue fixture), and the options naming the same database for the direct connections of counts and purges.
#include "persistence/CatalogueDbTest.h"

#include "model/Options.h"

namespace verko::test {

class EditingDbTest : public CatalogueDbTest {
protected:
    EditingDbTest() { OptionenAufTestdatenbank(); }

    // Also after a test read other options (a school number of its own) that name no database.
    void OptionenAufTestdatenbank() {
        const TestServer& server = Db().Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
    }
};

} // namespace verko::test
