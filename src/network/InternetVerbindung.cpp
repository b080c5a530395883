/*
 * Sends HEAD and GET requests through one QNetworkAccessManager, whose proxy is fixed when the
 * object is built. Anfrage prepares a request, the manager starts it, and Warte turns the
 * asynchronous reply into a blocking call that either returns on a 2xx answer or throws
 * EInternetFehler. The calling method owns the reply and reads the body only after Warte has
 * returned. NetzwerkFehlerText supplies the message wherever the server gave no reason of its own.
 */
#include "network/InternetVerbindung.h"

#include <QtCore/QEventLoop>
#include <QtNetwork/QAuthenticator>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkProxyFactory>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace {

// Asks the system for every request, so a changed environment or desktop setting counts at once.
class TSystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

} // namespace

EInternetVerbindungDeaktiviert::EInternetVerbindungDeaktiviert()
    : Exception(QStringLiteral("Die Verko-Internetverbindung ist deaktiviert!")) {}

void TInternetVerbindung::PruefeFreigabe(const tProxyRec& proxy) {
    if (proxy.ProxyArt == -1)
        throw EInternetVerbindungDeaktiviert();
}

TInternetVerbindung::TInternetVerbindung(const tProxyRec& proxy, int zeitlimitMs)
    : FProxy(proxy), FZeitlimitMs(zeitlimitMs) {
    // Comes before the manager is created: for kind -1 the constructor throws, so no object exists
    // that could send anything.
    PruefeFreigabe(proxy);
    FManager = std::make_unique<QNetworkAccessManager>();
    switch (proxy.ProxyArt) {
    case 1:
        // The manager takes ownership of the factory.
        FManager->setProxyFactory(new TSystemProxyFactory);
        break;
    case 2:
        FManager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.ProxyIP, quint16(proxy.ProxyPort),
                                         proxy.ProxyBenutzer, proxy.ProxyPasswort));
        break;
    default:
        // Kind 0 and unknown kinds go direct. The explicit NoProxy also keeps a proxy set for the
        // whole application from applying.
        FManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    }
    // A proxy that asks for a login gets the configured one once; a refused login ends the request with the
    // proxy's error instead of asking the user.
    QObject::connect(FManager.get(), &QNetworkAccessManager::proxyAuthenticationRequired,
                     [this](const QNetworkProxy&, QAuthenticator* authenticator) {
                         if (FProxy.ProxyArt == 2 && !FProxy.ProxyBenutzer.isEmpty() &&
                             authenticator->user() != FProxy.ProxyBenutzer) {
                             authenticator->setUser(FProxy.ProxyBenutzer);
                             authenticator->setPassword(FProxy.ProxyPasswort);
                         }
                     });
}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
TInternetVerbindung::~TInternetVerbindung() = default;

QNetworkRequest TInternetVerbindung::Anfrage(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // Redirects may go from http to https but not from https back to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Limits the time without any transferred bytes, not the whole request: a slow but steady
    // download may take longer than FZeitlimitMs.
    request.setTransferTimeout(FZeitlimitMs);
    return request;
}

namespace {

// The network library's messages are English; the user reads the program's German text, the library's own only
// for an error without one.
QString NetzwerkFehlerText(const QNetworkReply& reply) {
    // After a redirect this is the host that was reached last, not necessarily the one asked for.
    const QString server = reply.url().host();
    switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(server);
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Der Server %1 hat die Verbindung abgelehnt.").arg(server);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server %1 hat die Verbindung vorzeitig beendet.").arg(server);
    case QNetworkReply::TimeoutError:
    // A request stopped by the transfer time-out can report itself as cancelled, hence the same
    // text for both.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Der Server %1 hat nicht rechtzeitig geantwortet.").arg(server);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Die gesicherte Verbindung zum Server %1 ist fehlgeschlagen.").arg(server);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Das Netzwerk ist nicht erreichbar.");
    case QNetworkReply::ProxyConnectionRefusedError:
        return QStringLiteral("Der Proxy-Server hat die Verbindung abgelehnt.");
    case QNetworkReply::ProxyConnectionClosedError:
        return QStringLiteral("Der Proxy-Server hat die Verbindung vorzeitig beendet.");
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("Der Proxy-Server wurde nicht gefunden.");
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("Der Proxy-Server hat nicht rechtzeitig geantwortet.");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("Der Proxy-Server verlangt eine Anmeldung.");
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("Der Server %1 verlangt eine Anmeldung.").arg(server);
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("Die Seite wurde auf dem Server %1 nicht gefunden.").arg(server);
    default:
        return QStringLiteral("Netzwerkfehler beim Zugriff auf %1 (%2)").arg(server, reply.errorString());
    }
}

} // namespace

void TInternetVerbindung::Warte(QNetworkReply& reply) {
    // A reply that has already finished emits no further signal, so the loop would never end.
    // Without an HTTP answer the status below becomes 0.
    if (!reply.isFinished()) {
        QEventLoop loop;
        QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() == QNetworkReply::NoError && status >= 200 && status < 300)
        return;
    // A 404 with the reason "Not Found" gives "Not Found [404]". HTTP/2 sends no reason phrase;
    // then the German text stands before the brackets.
    if (status >= 300) {
        const QString grund = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw EInternetFehler(QStringLiteral("%1 [%2]").arg(grund.isEmpty() ? NetzwerkFehlerText(reply) : grund).arg(status),
                              status);
    }
    // Also reached when the connection breaks off after a 200 header, so Status() can be 200 on a
    // failed request; callers must not take it alone as success.
    throw EInternetFehler(NetzwerkFehlerText(reply), status);
}

void TInternetVerbindung::Head(const QUrl& url) {
    std::unique_ptr<QNetworkReply> reply(FManager->head(Anfrage(url)));
    Warte(*reply);
}

bool TInternetVerbindung::Existiert(const QUrl& url) {
    try {
        Head(url);
        return true;
    } catch (const EInternetFehler&) {
        return false;
    }
}

QByteArray TInternetVerbindung::Get(const QUrl& url, const std::function<void(qint64, qint64)>& fortschritt) {
    std::unique_ptr<QNetworkReply> reply(FManager->get(Anfrage(url)));
    // Connecting after the start loses no progress, as the signals arrive while Warte runs its
    // event loop.
    if (fortschritt)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, fortschritt);
    Warte(*reply);
    return reply->readAll();
}

// Sends the request unchanged: one not built by Anfrage lacks the time limit and the redirect
// policy set there.
QByteArray TInternetVerbindung::Get(const QNetworkRequest& request) {
    std::unique_ptr<QNetworkReply> reply(FManager->get(request));
    Warte(*reply);
    return reply->readAll();
}
