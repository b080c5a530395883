#pragma once
// Program users on the test server for the accounts editor and the proxy frame: the framework connected, the
// built-in "Admin" and users of every role with the password "geheim12":
// Anna (1), Sofia and Sven (2), Bert (3), Lea (4), Hanna (5). Login logs one of them in as the program would.
#include "persistence/MySQLTestSupport.h"
#include "support/QStringPrinter.h"

#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/ConfigStores.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "persistence/RegVisitors.h"

#include <gtest/gtest.h>

namespace verko::test {

class ProgrammBenutzerDbTest : public ::testing::Test {
protected:
    ProgrammBenutzerDbTest() {
        SetRechteProvider(nullptr);
        FreeAppData();
        FreeConfigs();
        RegisterVisitors();
        Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, LastLogin, RolleID) VALUES "
                            "(101, 0, 'Anna', '%1', NULL, 1), (102, 0, 'Sofia', '%1', NULL, 2), "
                            "(103, 0, 'Sven', '%1', NULL, 2), (104, 0, 'Bert', '%1', NULL, 3), "
                            "(105, 0, 'Lea', '%1', NULL, 4), (106, 0, 'Hanna', '%1', NULL, 5)")
                 .arg(EncryptString(QStringLiteral("geheim12"))));
        Exec(QStringLiteral("UPDATE benutzer SET Passwort = '%1' WHERE Id = 1")
                 .arg(EncryptString(QStringLiteral("geheim12"))));
        const TestServer& server = FDb.Db().Server();
        Options().SetServerName(server.host);
        Options().SetServerPort(server.port);
        Options().SetDatabaseName(FDb.Db().Name());
        Options().SetUserName(server.user);
        Options().SetUserPassword(server.password);
    }
    ~ProgrammBenutzerDbTest() override {
        FreeConfigs();
        FreeAppData();
        Options().SetBenutzerName(QString());
        Options().SetBenutzerPassword(QString());
        Options().SetBenutzerID(-1);
    }

    void Exec(const QString& sql) const { FDb.Db().Exec(sql); }
    QString Scalar(const QString& sql) const { return FDb.Db().Scalar(sql).toString(); }
    static void Login(const QString& name, const QString& passwort = QStringLiteral("geheim12")) {
        FreeConfigs();
        FreeAppData();
        Options().SetBenutzerName(name);
        Options().SetBenutzerPassword(passwort);
        ASSERT_GT(AppData().ConnectBenutzer(), 0) << name.toStdString();
    }

    MySQLTestDatabase FDb;
};

} // namespace verko::test
