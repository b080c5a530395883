#pragma once
// The options with which the program logs in on its own as the school's administrator: the test server's database,
// the server login, automatic logon as "Admin" with the password kAdminKennwort, no school year chosen and every
// school year shown. A case adds what it needs beyond that (filter, leavers, folders).
#include "base/TextEncryption.h"
#include "model/Options.h"
#include "support/TestDatabase.h"

#include <QtCore/QString>

namespace verko::test {

inline const QString kAdminKennwort = QStringLiteral("geheim12");

inline void AdminAnmeldungEinstellen(TOptions& options, const TestServer& server, const QString& database) {
    options.SetServerName(server.host);
    options.SetServerPort(server.port);
    options.SetDatabaseName(database);
    options.SetUserName(server.user);
    options.SetUserPassword(server.password);
    options.SetDatabaseIsService(true);
    options.SetAutoLogon(true);
    options.SetBenutzerName(QStringLiteral("Admin"));
    options.SetBenutzerPassword(kAdminKennwort);
    options.SetBenutzerAutoLogon(true);
    options.SetSchuljahr(QString());
    options.SetNurLaufendesSchuljahr(false);
}

// The statement that gives the administrator (user 1) kAdminKennwort, in the user table named.
inline QString AdminKennwortSQL(const QString& tabelle = QStringLiteral("benutzer")) {
    return QStringLiteral("UPDATE %1 SET Passwort = '%2' WHERE Id = 1").arg(tabelle, EncryptString(kAdminKennwort));
}

} // namespace verko::test
