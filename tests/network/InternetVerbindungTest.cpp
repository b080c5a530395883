// The internet connection against a server in the test: the probe by HEAD, the request headers, the refusal of a
// switched-off connection, the manual proxy with its login, the system's proxy from http_proxy, and failures that
// end in a text instead of waiting for ever.
#include "network/InternetVerbindung.h"
#include "support/QStringPrinter.h"
#include "support/TestHttpServer.h"

#include <QtNetwork/QNetworkRequest>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Checks the connection class from outside by running real HTTP requests against a server inside
// the test process. The helper below builds the proxy record whose kind picks the route: -1
// refuses, 0 goes direct, 1 takes http_proxy and 2 the proxy given by hand. The test server
// answers the paths registered with Antwort, gives 404 for others, and logs what arrives in
// Anfragen, where the tests read method, target and headers. The same server also plays the proxy,
// and then sees a whole URL as target instead of a path.
tProxyRec Satz(int art, const QString& ip = QString(), int port = 80, const QString& benutzer = QString(),
               const QString& passwort = QString()) {
    tProxyRec satz;
    satz.ProxyArt = art;
    satz.ProxyIP = ip;
    satz.ProxyPort = port;
    satz.ProxyBenutzer = benutzer;
    satz.ProxyPasswort = passwort;
    return satz;
}

// A port on which nobody listens: taken from a server that is closed again.
int FreierPort() {
    QTcpServer server;
    // Port 0 lets the system pick an unused port, which is then read back from the server.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TEST(InternetVerbindungTest, SwitchedOffConnectionRefusesEveryRequest) {
    try {
        // The refusal comes from the constructor, so a switched-off connection object never exists
        // and no request can be started on it.
        TInternetVerbindung verbindung(Satz(-1));
        FAIL() << "no refusal";
    } catch (const EInternetVerbindungDeaktiviert& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Verko-Internetverbindung ist deaktiviert!"));
    }
    // The same check is reachable without an object; kind 2 passes it even though the record has
    // no proxy address.
    EXPECT_THROW(TInternetVerbindung::PruefeFreigabe(Satz(-1)), EInternetVerbindungDeaktiviert);
    EXPECT_NO_THROW(TInternetVerbindung::PruefeFreigabe(Satz(2)));
}

TEST(InternetVerbindungTest, DirectProbeAsksByHeadWithTheProgramsHeaders) {
    TTestHttpServer server;
    server.Antwort(QStringLiteral("/verko/verkoSetup24.exe"), 200);
    // The record names a proxy port without a listener. If kind 0 used these data, the probe below
    // would fail instead of finding the file.
    TInternetVerbindung verbindung(Satz(0, QStringLiteral("127.0.0.1"), FreierPort()));

    EXPECT_TRUE(verbindung.Existiert(QUrl(server.Basis() + QStringLiteral("/verko/verkoSetup24.exe"))));
    // No answer is registered for verkoSetup25.exe, so the server says 404 and the probe turns
    // that into false, not an exception.
    EXPECT_FALSE(verbindung.Existiert(QUrl(server.Basis() + QStringLiteral("/verko/verkoSetup25.exe"))));
    // Two probes make exactly two requests, so a 404 to HEAD is not followed by a second try with
    // another method. The assertion also guards the index access below.
    ASSERT_EQ(server.Anfragen.size(), 2);
    const THttpAnfrage& erste = server.Anfragen[0];
    EXPECT_EQ(erste.methode, "HEAD");
    EXPECT_EQ(erste.ziel, "/verko/verkoSetup24.exe"); // not through the unused proxy data of kind 0
    EXPECT_EQ(erste.kopf.value("accept"), "text/html, */*");
    EXPECT_EQ(erste.kopf.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");

    try {
        // Unlike the probe, Head throws on an error status. The exception carries the number and a
        // text made of the server's reason and the status in brackets.
        verbindung.Head(QUrl(server.Basis() + QStringLiteral("/fehlt")));
        FAIL() << "no error for 404";
    } catch (const EInternetFehler& e) {
        EXPECT_EQ(e.Status(), 404);
        EXPECT_EQ(e.Message(), QStringLiteral("Not Found [404]"));
    }
}

TEST(InternetVerbindungTest, GetReturnsTheBodyAndFailsWithTheServersTextAndStatus) {
    TTestHttpServer server;
    server.Antwort(QStringLiteral("/daten.json"), 200);
    TInternetVerbindung verbindung(Satz(0));
    // A start value that differs from the expected 22 shows whether the progress callback ran.
    qint64 zuletzt = -2;
    EXPECT_EQ(verbindung.Get(QUrl(server.Basis() + QStringLiteral("/daten.json")),
                             [&](qint64 bisher, qint64) { zuletzt = bisher; }),
              "Inhalt von /daten.json");
    // The last progress report equals the body length: "Inhalt von " has 11 characters and
    // "/daten.json" another 11, together 22.
    EXPECT_EQ(zuletzt, 22);
    try {
        verbindung.Get(QUrl(server.Basis() + QStringLiteral("/nichts")));
        FAIL() << "no error for 404";
    } catch (const EInternetFehler& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not Found [404]"));
    }
}

TEST(InternetVerbindungTest, UnreachableServerAndSilentServerEndWithAnErrorText) {
    TInternetVerbindung verbindung(Satz(0));
    const QUrl niemand(QStringLiteral("http://127.0.0.1:%1/").arg(FreierPort()));
    EXPECT_FALSE(verbindung.Existiert(niemand));
    try {
        verbindung.Head(niemand);
        FAIL() << "no error";
    } catch (const EInternetFehler& e) {
        // Without an HTTP answer there is no status to report, so it stays 0 and the text alone
        // describes the failure.
        EXPECT_EQ(e.Status(), 0);
        EXPECT_FALSE(e.Message().isEmpty());
    }

    // A server that takes the connection and never answers: the time-out ends the wait.
    QTcpServer stumm;
    // The listening socket lets the connection succeed, so this case differs from the refused port
    // above: it can only end by the time limit.
    ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost, 0));
    // The second argument sets a short time limit for this connection, which keeps the test quick.
    TInternetVerbindung kurz(Satz(0), 300);
    EXPECT_FALSE(kurz.Existiert(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(stumm.serverPort()))));
}

TEST(InternetVerbindungTest, ManualProxyGetsTheAbsoluteAddressAndItsLogin) {
    TTestHttpServer proxy;
    proxy.ProxyLogin("lehrer", "pr0xy-geheim");
    proxy.Antwort(QStringLiteral("/verko/verkoBerichte7.exe"), 200);
    // The host does not exist: only the proxy can answer.
    const QUrl adresse(QStringLiteral("http://updates.verko.invalid/verko/verkoBerichte7.exe"));

    TInternetVerbindung verbindung(
        Satz(2, QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("lehrer"), QStringLiteral("pr0xy-geheim")));
    EXPECT_TRUE(verbindung.Existiert(adresse));
    // The number of requests is left open, since a client may first ask without a login and repeat
    // the request after the proxy's challenge. The last one is the one that must carry the login.
    ASSERT_FALSE(proxy.Anfragen.isEmpty());
    const THttpAnfrage& letzte = proxy.Anfragen.last();
    EXPECT_EQ(letzte.ziel, "http://updates.verko.invalid/verko/verkoBerichte7.exe");
    // Basic login is the Base64 form of user, colon and password, here of "lehrer:pr0xy-geheim".
    EXPECT_EQ(letzte.kopf.value("proxy-authorization"), "Basic " + QByteArray("lehrer:pr0xy-geheim").toBase64());

    // A wrong login ends with the proxy's refusal, without asking anybody.
    TInternetVerbindung falsch(
        Satz(2, QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("lehrer"), QStringLiteral("falsch")));
    EXPECT_FALSE(falsch.Existiert(adresse));
}

TEST(InternetVerbindungTest, SystemSettingsTakeTheProxyFromHttpProxy) {
    TTestHttpServer proxy;
    proxy.Antwort(QStringLiteral("/verko/verkoSetup1.exe"), 200);
    const QByteArray vorher = qgetenv("http_proxy");
    // The variable is set before the connection is built and stays set until the probe has ended,
    // so it holds at whichever moment the settings are read.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toLatin1());
    TInternetVerbindung verbindung(Satz(1));
    const bool gefunden =
        verbindung.Existiert(QUrl(QStringLiteral("http://updates.verko.invalid/verko/verkoSetup1.exe")));
    // The old value is put back before the assertions, because a failing ASSERT leaves the test at
    // once and would pass the changed environment on to later tests.
    if (vorher.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", vorher);
    EXPECT_TRUE(gefunden);
    ASSERT_EQ(proxy.Anfragen.size(), 1);
    EXPECT_EQ(proxy.Anfragen[0].ziel, "http://updates.verko.invalid/verko/verkoSetup1.exe");
}

} // namespace
} // namespace verko::test
