#pragma once
// TInternetVerbindung: the program's requests to the internet (update server, school register) over Qt Network,
// through the proxy that the settings choose: kind -1 refuses every request with "Die Verko-Internetverbindung ist
// deaktiviert!", 0 goes direct, 1 takes the system's configuration (on Linux http_proxy, https_proxy and no_proxy,
// or the desktop's settings), 2 an HTTP proxy with host, port and, when given, user and password. Every request
// carries the same headers, follows redirects and ends after a finite time without answer. The calls wait for the
// answer and process pending events meanwhile, but no user input, so the window repaints and nothing is started
// twice.
#include "base/Exception.h"
#include "network/ProxyEinstellungen.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The internet connection is switched off in the settings ("Proxy.Art" -1).
class EInternetVerbindungDeaktiviert : public Exception {
public:
    EInternetVerbindungDeaktiviert();
};

// A request without answer (no connection, refused, time-out, proxy failure), or with an error status.
class EInternetFehler : public Exception {
public:
    EInternetFehler(const QString& message, int status) : Exception(message), FStatus(status) {}
    // The HTTP status of the answer, 0 when there was none.
    int Status() const { return FStatus; }

private:
    int FStatus;
};

class TInternetVerbindung {
public:
    static constexpr int kStandardZeitlimitMs = 30000;

    // Raises EInternetVerbindungDeaktiviert for kind -1.
    explicit TInternetVerbindung(const tProxyRec& proxy, int zeitlimitMs = kStandardZeitlimitMs);
    ~TInternetVerbindung();
    TInternetVerbindung(const TInternetVerbindung&) = delete;
    TInternetVerbindung& operator=(const TInternetVerbindung&) = delete;

    // Raises EInternetVerbindungDeaktiviert for kind -1, else does nothing.
    static void PruefeFreigabe(const tProxyRec& proxy);

    // A HEAD request; returns for a success answer (2xx after redirects), raises EInternetFehler otherwise with the
    // request's error text.
    void Head(const QUrl& url);
    // The file exists: HEAD gets a success answer. Any failure answers false.
    bool Existiert(const QUrl& url);
    // A GET request: the body of a success answer; EInternetFehler otherwise, for an error status with the
    // server's text followed by the status in square brackets. `fortschritt` (may be empty) gets the bytes so far
    // and the expected size (-1 when unknown).
    QByteArray Get(const QUrl& url, const std::function<void(qint64, qint64)>& fortschritt = {});
    // The same for a request built from Anfrage with headers of its own.
    QByteArray Get(const QNetworkRequest& request);

    // The request as every call sends it (headers, redirects, time-out).
    QNetworkRequest Anfrage(const QUrl& url) const;
    QNetworkAccessManager& Manager() { return *FManager; }
    const tProxyRec& Proxy() const { return FProxy; }

private:
    // Waits for the reply; raises EInternetFehler unless it answered with success.
    void Warte(QNetworkReply& reply);

    tProxyRec FProxy;
    int FZeitlimitMs;
    std::unique_ptr<QNetworkAccessManager> FManager;
};
