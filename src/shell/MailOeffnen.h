#pragma once
// Opening the user's mail program with a new mail.
#include <QtCore/QString>
#include <QtCore/QUrl>

// "mailto:" with the recipient, "subject=" and, when there is a body, "body=". An empty recipient becomes
// "WICHTIG: Mail-Empfänger eintragen", which shows the user where to enter one. The parts are percent-encoded, so
// a "?", "&", "#" or line break in a contact's data cannot add recipients or header fields.
QUrl MailLink(const QString& recipient, const QString& subject, const QString& body);
// Opens the link; when no mail program takes it, nothing is reported.
void MailOeffnen(const QString& recipient, const QString& subject, const QString& body);
