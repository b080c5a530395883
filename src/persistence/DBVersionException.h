#pragma once
// The two version failures of a database connect, and the last connection error that the main window reads after
// a failed login.
#include "base/Exception.h"

// The schema version in `info` is not the one the program expects; carries the database's version (-1.-1 while a
// restore or a schema update is unfinished).
class EVerkoDBVersionDifferent : public Exception {
public:
    EVerkoDBVersionDifferent(const QString& message, int verMajor, int verMinor)
        : Exception(message), FVerMajor(verMajor), FVerMinor(verMinor) {}
    int VerMajor() const { return FVerMajor; }
    int VerMinor() const { return FVerMinor; }

private:
    int FVerMajor;
    int FVerMinor;
};

// A newer program has used the database; carries the program version stored in `infoprogramm`.
class EVerkoExeVersionDifferent : public Exception {
public:
    EVerkoExeVersionDifferent(const QString& message, int verHaupt, int verNeben, int verAusgabe)
        : Exception(message), FVerHaupt(verHaupt), FVerNeben(verNeben), FVerAusgabe(verAusgabe) {}
    int VerHaupt() const { return FVerHaupt; }
    int VerNeben() const { return FVerNeben; }
    int VerAusgabe() const { return FVerAusgabe; }

private:
    int FVerHaupt;
    int FVerNeben;
    int FVerAusgabe;
};

// The value ConnectErrorCode takes when a connect failed because the server could not be reached.
inline constexpr int cConnectErrorServerUnreachable = 10061;

// 0 at program start; cConnectErrorServerUnreachable after a connect found no server. The main window reads it
// after a failed login and sets it back to 0. UI thread only, as every connect.
inline int ConnectErrorCode = 0;
