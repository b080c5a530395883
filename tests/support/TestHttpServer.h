#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the internet connection: it answers by the request's path with
// the status given for it (404 for every other path), and as a proxy it takes requests for absolute addresses of
// any host, optionally insisting on a proxy login (407 until the request brings it). Every request is written
// down. It runs on the test's thread; the waiting of the requests under test serves it. Nothing reaches the
// internet.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>

namespace verko::test {

struct THttpAnfrage {
    QByteArray methode;
    QByteArray ziel;                    // the request target: a path, or the absolute address sent to a proxy
    QHash<QByteArray, QByteArray> kopf; // header names in lower case
};

class TTestHttpServer : public QObject {
public:
    TTestHttpServer() {
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] { NeueVerbindung(); });
        EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost, 0)) << FServer.errorString().toStdString();
    }

    int Port() const { return FServer.serverPort(); }
    QString Basis() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }
    void Antwort(const QString& pfad, int status) { FStatus.insert(pfad, status); }
    // The same with a body of its own; `abgebrochen` announces more bytes than it sends and closes.
    void Antwort(const QString& pfad, int status, const QByteArray& koerper, bool abgebrochen = false) {
        FStatus.insert(pfad, status);
        FKoerper.insert(pfad, koerper);
        if (abgebrochen)
            FAbgebrochen.insert(pfad, true);
    }
    // As a proxy: requests without this login get 407 (empty: no login needed).
    void ProxyLogin(const QByteArray& benutzer, const QByteArray& passwort) {
        FLogin = "Basic " + (benutzer + ':' + passwort).toBase64();
    }

    QList<THttpAnfrage> Anfragen;

private:
    void NeueVerbindung() {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Lesen(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Lesen(QTcpSocket* socket) {
        QByteArray& puffer = FPuffer[socket];
        puffer += socket->readAll();
        const qsizetype ende = puffer.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
        puffer.clear();
        THttpAnfrage anfrage;
        const QList<QByteArray> teile = zeilen.value(0).trimmed().split(' ');
        anfrage.methode = teile.value(0);
        anfrage.ziel = teile.value(1);
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            const qsizetype doppelpunkt = zeilen[i].indexOf(':');
            if (doppelpunkt > 0)
                anfrage.kopf.insert(zeilen[i].left(doppelpunkt).trimmed().toLower(),
                                    zeilen[i].mid(doppelpunkt + 1).trimmed());
        }
        Anfragen << anfrage;

        const bool anProxy = anfrage.ziel.startsWith("http://");
        int status = 0;
        QByteArray extra;
        QString pfad;
        if (anProxy && !FLogin.isEmpty() && anfrage.kopf.value("proxy-authorization") != FLogin) {
            status = 407;
            extra = "Proxy-Authenticate: Basic realm=\"test\"\r\n";
        } else {
            pfad = anProxy ? QUrl(QString::fromLatin1(anfrage.ziel)).path()
                           : QString::fromLatin1(anfrage.ziel).section(u'?', 0, 0);
            status = FStatus.value(pfad, 404);
        }
        const QByteArray grund = status == 200 ? "OK" : status == 407 ? "Proxy Authentication Required" : "Not Found";
        const QByteArray koerper = anfrage.methode == "HEAD" ? QByteArray()
                                   : FKoerper.contains(pfad) ? FKoerper.value(pfad)
                                                             : "Inhalt von " + anfrage.ziel;
        const qsizetype laenge = koerper.size() + (FAbgebrochen.contains(pfad) ? 100 : 0);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + grund + "\r\n" + extra +
                      "Content-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(anfrage.methode == "HEAD" ? 0 : laenge) + "\r\nConnection: close\r\n\r\n" +
                      koerper);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer FServer;
    QHash<QString, int> FStatus;
    QHash<QString, QByteArray> FKoerper;
    QHash<QString, bool> FAbgebrochen;
    QHash<QTcpSocket*, QByteArray> FPuffer;
    QByteArray FLogin;
};

} // namespace verko::test
