// The school-data download against a server in the test: one GET with the header the register expects, the result
// code for an answer, an error status, a refused connection, an answer broken off, a missing address and the
// switched-off connection, and the way through the manual proxy. Nothing leaves the machine.
#include "network/WebDownload.h"
#include "support/TestHttpServer.h"

#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Drives the download object through each of its outcomes and checks what its completion callback
// delivers. A download gets its proxy settings from a function, Go starts the request, and
// OnStreamComplete receives the body and a result code. The tests read these values directly after
// Go, so they rely on the callback having run before Go returns. The test server registers answers
// by path and logs the requests, which shows whether a case reached the network at all.
int UnbelegterPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The address is filled in for each kind, also where it is not used, so the kind alone decides
// about the route.
tProxyRec Proxy(int art, int port = 80) {
    tProxyRec satz;
    satz.ProxyArt = art;
    satz.ProxyIP = QStringLiteral("127.0.0.1");
    satz.ProxyPort = port;
    return satz;
}

TEST(WebDownloadTest, ResultCodeAndStreamOfEachOutcome) {
    TTestHttpServer server;
    server.Antwort(QStringLiteral("/db/schulen/schule_json.php"), 200, QByteArray("{\"success\":true}\r\n"));
    server.Antwort(QStringLiteral("/fehler"), 500, QByteArray("kaputt"));
    // The last argument makes the server break off this answer, so the client holds part of a body
    // but no complete reply.
    server.Antwort(QStringLiteral("/halb"), 200, QByteArray("{\"succ"), true);
    const QString basis = server.Basis();
    const QString abgewiesen = QStringLiteral("http://127.0.0.1:%1/db/schulen/schule_json.php").arg(UnbelegterPort());
    // The expected result is 0 for a complete good answer, the HTTP status for an error answer and
    // kKeineAntwort where no complete answer came. The stream is empty in each failed case, even
    // for /fehler, which sends "kaputt", and /halb, which sends a first piece.
    struct Case {
        const char* name;
        QString url;
        int proxyArt;
        int ergebnis;
        QByteArray stream;
        int anfragen; // requests the server saw
    };
    const Case cases[] = {
        {"an answer", basis + "/db/schulen/schule_json.php?schulnr=00123", 0, 0, "{\"success\":true}\r\n", 1},
        {"not found", basis + "/fehlt", 0, 404, {}, 1},
        {"an error status", basis + "/fehler", 0, 500, {}, 1},
        {"broken off", basis + "/halb", 0, TWebDownload::kKeineAntwort, {}, 1},
        {"refused", abgewiesen, 0, TWebDownload::kKeineAntwort, {}, 0},
        {"no address", QString(), 0, TWebDownload::kKeineAntwort, {}, 0},
        {"the connection switched off", basis + "/db/schulen/schule_json.php", -1, TWebDownload::kKeineAntwort, {}, 0},
    };
    for (const Case& c : cases) {
        // The server is shared by the cases, so its log is emptied to count the requests of one
        // case.
        server.Anfragen.clear();
        TWebDownload download([&c] { return Proxy(c.proxyArt); });
        download.SetZeitlimitMs(5000);
        int aufrufe = 0;
        // 99 is none of 0, 404 and 500, so a callback that did not run cannot look like one of
        // these results.
        int ergebnis = 99;
        QByteArray stream;
        download.OnStreamComplete = [&](const QByteArray& s, int r) {
            ++aufrufe;
            stream = s;
            ergebnis = r;
        };
        download.Go(c.url);
        EXPECT_EQ(aufrufe, 1) << c.name;
        EXPECT_EQ(ergebnis, c.ergebnis) << c.name;
        EXPECT_EQ(stream, c.stream) << c.name;
        EXPECT_EQ(server.Anfragen.size(), c.anfragen) << c.name;
    }

    // The last case of the table sends no request, so one more download is made to look at the
    // request itself.
    server.Anfragen.clear();
    TWebDownload download([] { return Proxy(0); });
    download.OnStreamComplete = [](const QByteArray&, int) {};
    download.Go(basis + "/db/schulen/schule_json.php?schulnr=00123");
    ASSERT_EQ(server.Anfragen.size(), 1);
    EXPECT_EQ(server.Anfragen[0].methode, "GET");
    // The query string goes out unchanged, while the server finds its answer by the path alone.
    EXPECT_EQ(server.Anfragen[0].ziel, "/db/schulen/schule_json.php?schulnr=00123");
    EXPECT_EQ(server.Anfragen[0].kopf.value("content-type"), "application/x-www-form-urlencoded");
}

TEST(WebDownloadTest, GoesThroughTheManualProxyOfTheSettings) {
    TTestHttpServer proxy;
    proxy.Antwort(QStringLiteral("/db/schulen/schule_json.php"), 200, QByteArray("{}"));
    TWebDownload download([&proxy] { return Proxy(2, proxy.Port()); });
    int ergebnis = 99;
    download.OnStreamComplete = [&ergebnis](const QByteArray&, int r) { ergebnis = r; };
    // The host name ends in .invalid, which is reserved and does not resolve; a result of 0 can
    // therefore come from the proxy alone.
    download.Go(QStringLiteral("http://register.verko.invalid/db/schulen/schule_json.php?schulnr=00123"));
    EXPECT_EQ(ergebnis, 0);
    ASSERT_EQ(proxy.Anfragen.size(), 1);
    EXPECT_EQ(proxy.Anfragen[0].ziel, "http://register.verko.invalid/db/schulen/schule_json.php?schulnr=00123");
}

} // namespace
} // namespace verko::test
