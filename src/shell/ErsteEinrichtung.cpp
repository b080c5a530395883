/*
 * Fills empty login options with a local-server default and a random password and writes them;
 * options that already name a server, database or user are left untouched.
 */
#include "shell/ErsteEinrichtung.h"

#include "model/Options.h"
#include "persistence/LocalServerFolder.h"

#include <QtCore/QRandomGenerator>

bool TErsteEinrichtung::IstUnkonfiguriert(const TOptions& options) {
    return options.ServerName().isEmpty() && options.DatabaseName().isEmpty() && options.UserName().isEmpty();
}

bool TErsteEinrichtung::Einrichten(TOptions& options) {
    if (!IstUnkonfiguriert(options))
        return false;
    static const char kZeichen[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString passwort;
    // The array has 56 characters and a closing null; sizeof minus 1 leaves the null out, so
    // bounded gives an index from 0 to 55. Look-alikes such as l, I, O, 0 and 1 are not in the
    // set.
    for (int i = 0; i < 24; ++i)
        passwort += QLatin1Char(kZeichen[QRandomGenerator::system()->bounded(int(sizeof(kZeichen) - 1))]);
    options.SetServerName(QStringLiteral("localhost"));
    // Each user's server has a port of its own: a second user of this machine must not reach the first one's.
    const int port = TLocalServerFolder::FreierPort();
    options.SetServerPort(port > 0 ? port : cPort);
    options.SetDatabaseName(QStringLiteral("verko"));
    options.SetUserName(QStringLiteral("verko"));
    options.SetUserPassword(passwort);
    options.SetDatabaseIsService(false);
    options.SetAutoLogon(true);
    options.Write();
    return true;
}
