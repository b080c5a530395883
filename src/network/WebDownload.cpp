/*
 * Fetches one address with a connection built for that call and reports every outcome it handles,
 * good or bad, through a single call of OnStreamComplete.
 */
#include "network/WebDownload.h"

#include "network/InternetVerbindung.h"

#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

TWebDownload::TWebDownload(TProxyQuelle proxy)
    : FProxy(std::move(proxy)), FZeitlimitMs(TInternetVerbindung::kStandardZeitlimitMs) {}

void TWebDownload::Go(const QString& url) {
    QByteArray stream;
    int ergebnis = kKeineAntwort;
    // An address without a scheme, such as "www/x", parses as a path without host and ends as
    // kKeineAntwort.
    const QUrl adresse(url, QUrl::StrictMode);
    if (!url.isEmpty() && adresse.isValid() && !adresse.host().isEmpty()) {
        try {
            TInternetVerbindung verbindung(FProxy(), FZeitlimitMs);
            QNetworkRequest anfrage = verbindung.Anfrage(adresse);
            anfrage.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
            stream = verbindung.Get(anfrage);
            ergebnis = 0;
        } catch (const EInternetFehler& e) {
            // A transfer broken off after a 200 header carries status 200, which must not pass for
            // an HTTP error code.
            ergebnis = e.Status() >= 300 ? e.Status() : kKeineAntwort;
        } catch (const EInternetVerbindungDeaktiviert&) {
            ergebnis = kKeineAntwort;
        }
    }
    if (OnStreamComplete)
        OnStreamComplete(ergebnis == 0 ? stream : QByteArray(), ergebnis);
}
