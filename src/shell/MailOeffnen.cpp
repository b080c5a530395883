/*
 * Builds a mailto link and hands it to the desktop. The address goes in as decoded text, which
 * QUrl escapes itself, while subject and body are percent-encoded beforehand, because StrictMode
 * takes a query as already encoded.
 */
#include "shell/MailOeffnen.h"

#include <QtGui/QDesktopServices>

QUrl MailLink(const QString& recipient, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(recipient.isEmpty() ? QStringLiteral("WICHTIG: Mail-Empfänger eintragen") : recipient,
                QUrl::DecodedMode);
    QString query = QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty())
        query += QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

void MailOeffnen(const QString& recipient, const QString& subject, const QString& body) {
    QDesktopServices::openUrl(MailLink(recipient, subject, body));
}
