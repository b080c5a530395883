#pragma once
// tVerkoLog: the audit log in table `log`. It records every program-user login and logout and every changing
// statement that runs outside the persistence visitors, with its SQL text and parameter values; saves through the
// visitors are not logged. The log object keeps a connection of its own, opened on first use.
//
// The current program user reaches the log through WriteLogBenutzerAnmeldung, which the application data call at
// every login: the name and identifier given there are written into every later entry until the next login.
#include "db/SqlConnection.h"

#include <QtCore/QString>
#include <memory>

class TSqlQuery;

class tVerkoLog {
public:
    // The database login of the options (MySQL user, database, port, server, password).
    tVerkoLog(const QString& userName, const QString& databaseName, int serverPort, const QString& serverName,
              const QString& userPassword);
    explicit tVerkoLog(const TSqlConnectionParams& params);
    ~tVerkoLog();
    tVerkoLog(const tVerkoLog&) = delete;
    tVerkoLog& operator=(const tVerkoLog&) = delete;

    // Remembers the user and writes the login entry; a failure propagates (the login fails with it).
    void WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId);
    // The logout entry of the remembered user. A failure closes the connection and tries once more on a new one;
    // a second failure propagates.
    void WriteLogBenutzerAbmeldung();
    // The entry of a changing statement the caller has just executed: the remembered user, the query's SQL text
    // and its parameters as "name := value" lines in the order of their first appearance.
    void WriteLog(const TSqlQuery& query);

    // 0 and an empty name until the first login entry of this object.
    const QString& Benutzer() const { return fBenutzer; }
    int BenutzerID() const { return fBenutzerID; }

private:
    void Insert(const QString& statment, const QString& params);

    TSqlConnectionParams FParams;
    std::unique_ptr<TSqlConnection> FConnection;
    QString fBenutzer;
    int fBenutzerID = 0;
};

// The process's log object. The main window replaces it after every successful database connect (the previous one
// is freed); VerkoLog raises when no connect has created one yet.
tVerkoLog& VerkoLog();
bool HasVerkoLog();
void SetVerkoLog(std::unique_ptr<tVerkoLog> log);
