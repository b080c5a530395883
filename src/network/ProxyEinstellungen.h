#pragma once
// The proxy settings of the program's internet connection, one set per settings store: "Proxy.Art" (-1 the
// connection switched off, 0 no proxy, 1 the system's settings, 2 a manual HTTP proxy) and the manual proxy's
// "ProxyManuell.*" rows, its password stored encrypted. The set for all users lives in the global rows, the
// administrators' set in the rows of the administrators' role.
#include <QtCore/QString>

class tConfig;

struct tProxyRec {
    int ProxyArt = 0;
    QString ProxyIP;
    int ProxyPort = 80;
    QString ProxyBenutzer;
    QString ProxyPasswort; // clear text while in memory
};

bool operator==(const tProxyRec& a, const tProxyRec& b);

// The set of one store, each key with its own default; the password decrypted.
tProxyRec LeseProxySatz(tConfig& store);
// The set that requests use: each key from `rolle` with the value of `global` as default.
tProxyRec LeseProxyEinstellungen(tConfig& rolle, tConfig& global);
// The set of the logged-in user's role over the global rows (AppData's stores).
tProxyRec AktuelleProxyEinstellungen();
// Writes the set; the password encrypted only for a manual proxy (kind 2), else an empty text.
void SchreibeProxySatz(tConfig& store, const tProxyRec& satz);
// "Proxy.Art" of the role with the global value as default is -1.
bool InternetVerbindungDeaktiviert(tConfig& rolle, tConfig& global);
