#pragma once
// TWebDownload: a window's download of one address into memory (the school data of the state school register):
// one GET through the proxy of the settings, with the certificate checks of Qt Network left on and the extra
// header "Content-Type: application/x-www-form-urlencoded". The completion handler gets the body and the result
// code: 0 only for a complete answer with a success status, else the HTTP status of an error answer, or -1 when
// there was none (no address, the connection switched off, refused, timed out, broken off). Go returns after the
// handler ran; meanwhile pending events are processed, but no user input.
#include "network/ProxyEinstellungen.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>

class TWebDownload {
public:
    using TProxyQuelle = std::function<tProxyRec()>;
    // (stream, result code)
    using TStreamComplete = std::function<void(const QByteArray&, int)>;

    static constexpr int kKeineAntwort = -1;

    explicit TWebDownload(TProxyQuelle proxy = AktuelleProxyEinstellungen);

    void SetZeitlimitMs(int value) { FZeitlimitMs = value; }
    // Downloads the address and calls the completion handler.
    void Go(const QString& url);

    TStreamComplete OnStreamComplete;

private:
    TProxyQuelle FProxy;
    int FZeitlimitMs;
};
