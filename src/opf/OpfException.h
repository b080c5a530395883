#pragma once
// Exceptions of the persistence framework. Their texts are the framework's own (English), as callers and logs
// expect them; the user-facing German texts belong to the model and the persistence layer.
#include "base/Exception.h"

// Base of every exception the framework raises itself.
class EtiOPFException : public Exception {
public:
    using Exception::Exception;
};

// The framework was used against its rules (transaction misuse, an unknown visitor group, a visitor that lacks
// an operation it must override, an incompatible Assign).
class EtiOPFProgrammerException : public EtiOPFException {
public:
    using EtiOPFException::EtiOPFException;
};

// The framework found its own state broken (a transaction started twice, a commit without a transaction).
class EtiOPFInternalException : public EtiOPFException {
public:
    using EtiOPFException::EtiOPFException;
};

// A failed connect of a persistence layer. The message names the layer, the database and the user, never the
// password: the error boxes and logs that show it are seen by others.
class EtiOPFDBException : public EtiOPFException {
public:
    // The password is taken as the layers hand it over, and dropped.
    EtiOPFDBException(const QString& layerName, const QString& databaseName, const QString& userName,
                      const QString& password, const QString& message)
        : EtiOPFException(ComposeMessage(layerName, databaseName, userName, password, message)), FDbMessage(message) {}
    // The message of the failure alone, without the connection details.
    const QString& DbMessage() const { return FDbMessage; }

private:
    static QString ComposeMessage(const QString& layerName, const QString& databaseName, const QString& userName,
                                  const QString&, const QString& message) {
        return message + QStringLiteral("\r\n\r\nPersistence layer: ") + layerName + QStringLiteral("\r\nDatabase: ") +
               databaseName + QStringLiteral("\r\nUser name: ") + userName +
               QStringLiteral("\r\nPassword: Password masked from view");
    }
    QString FDbMessage;
};

// The server could not be reached, or the connection failed for a reason without a class of its own.
class EtiOPFDBExceptionCanNotConnect : public EtiOPFDBException {
public:
    using EtiOPFDBException::EtiOPFDBException;
};

// The server refused the account.
class EtiOPFDBExceptionUserNamePassword : public EtiOPFDBException {
public:
    using EtiOPFDBException::EtiOPFDBException;
};

// The database does not exist on the server.
class EtiOPDDBCanNotFindException : public EtiOPFDBException {
public:
    using EtiOPFDBException::EtiOPFDBException;
};
