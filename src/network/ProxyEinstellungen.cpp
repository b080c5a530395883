/*
 * Moves the proxy settings between the configuration stores and a tProxyRec. Reading either takes
 * one store alone or lays the role's rows over the global ones, and the password is encrypted in
 * the store and clear in the record. The key names are shared by reading and writing, so both
 * sides stay in step.
 */
#include "network/ProxyEinstellungen.h"

#include "base/TextEncryption.h"
#include "model/ApplicationData.h"
#include "model/Config.h"

namespace {

const QString kArt = QStringLiteral("Proxy.Art");
const QString kIP = QStringLiteral("ProxyManuell.ProxyIP");
const QString kPort = QStringLiteral("ProxyManuell.ProxyPort");
const QString kBenutzer = QStringLiteral("ProxyManuell.ProxyBenutzername");
const QString kPasswort = QStringLiteral("ProxyManuell.ProxyPasswort");

} // namespace

bool operator==(const tProxyRec& a, const tProxyRec& b) {
    return a.ProxyArt == b.ProxyArt && a.ProxyIP == b.ProxyIP && a.ProxyPort == b.ProxyPort &&
           a.ProxyBenutzer == b.ProxyBenutzer && a.ProxyPasswort == b.ProxyPasswort;
}

tProxyRec LeseProxySatz(tConfig& store) {
    tProxyRec satz;
    satz.ProxyArt = store.Read(kArt, 0);
    satz.ProxyIP = store.Read(kIP, QString());
    satz.ProxyPort = store.Read(kPort, 80);
    satz.ProxyBenutzer = store.Read(kBenutzer, QString());
    satz.ProxyPasswort = DecryptString(store.Read(kPasswort, QString()));
    return satz;
}

tProxyRec LeseProxyEinstellungen(tConfig& rolle, tConfig& global) {
    tProxyRec satz;
    // Each key falls back by itself: a role without "Proxy.Art" takes a global 2, while a role
    // holding 0 stays at 0 even then.
    satz.ProxyArt = rolle.Read(kArt, global.Read(kArt, 0));
    satz.ProxyIP = rolle.Read(kIP, global.Read(kIP, QString()));
    satz.ProxyPort = rolle.Read(kPort, global.Read(kPort, 80));
    satz.ProxyBenutzer = rolle.Read(kBenutzer, global.Read(kBenutzer, QString()));
    // Decrypted once after the choice, since either store holds the encrypted form.
    satz.ProxyPasswort = DecryptString(rolle.Read(kPasswort, global.Read(kPasswort, QString())));
    return satz;
}

tProxyRec AktuelleProxyEinstellungen() {
    return LeseProxyEinstellungen(AppData().ConfigRolle(), AppData().Config());
}

void SchreibeProxySatz(tConfig& store, const tProxyRec& satz) {
    store.SetAsInteger(kArt, satz.ProxyArt);
    store.SetAsString(kIP, satz.ProxyIP);
    store.SetAsInteger(kPort, satz.ProxyPort);
    store.SetAsString(kBenutzer, satz.ProxyBenutzer);
    // Saving with another kind drops a stored password, whereas host, port and user are kept.
    store.SetAsString(kPasswort, satz.ProxyArt == 2 ? EncryptString(satz.ProxyPasswort) : QString());
}

bool InternetVerbindungDeaktiviert(tConfig& rolle, tConfig& global) {
    return rolle.Read(kArt, global.Read(kArt, 0)) == -1;
}
