#pragma once
#include "base/Exception.h"

#include <QtCore/QString>

// A failed connect or statement; ErrorNumber is the server's (or client library's) error number, 0 when unknown.
// A statement the server refused carries, besides the German message the user reads, what only the log gets: the
// server's own text (which may quote a stored value) and the column it named.
class ESqlError : public Exception {
public:
    ESqlError(const QString& message, int errorNumber = 0) : Exception(message), FErrorNumber(errorNumber) {}
    ESqlError(const QString& message, int errorNumber, QString serverText, QString field, QString reason)
        : Exception(message), FErrorNumber(errorNumber), FServerText(std::move(serverText)), FField(std::move(field)),
          FReason(std::move(reason)) {}
    int ErrorNumber() const { return FErrorNumber; }
    // The server's text of a refused statement; empty for a failure of the program's own.
    const QString& ServerText() const { return FServerText; }
    // The column (or key, or check) the server named; empty when it named none.
    const QString& Field() const { return FField; }
    // Why the server refused, as the German clause after the colon of the message ("der Wert für Feld "PLZ" ist zu
    // lang"): a caller that knows which record it was about names it before. Empty when the server refused nothing.
    const QString& Reason() const { return FReason; }

private:
    int FErrorNumber;
    QString FServerText;
    QString FField;
    QString FReason;
};

// What the server's refusal means, as a German clause that holds no value and no statement: the column, key or
// check the server's text names goes into field (empty when it names none). Numbers without a clause of their own
// get a general one with the number.
QString SqlRefusalReason(int errorNumber, const QString& serverText, QString* field = nullptr);

// The German sentence for a refused statement: what was not done (a subject and its verb, "Die Daten wurden nicht
// gespeichert"), a colon and the reason.
QString SqlRefusalMessage(const QString& notDone, const QString& reason);
