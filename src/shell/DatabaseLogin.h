#pragma once
// TDatabaseLogin: the main window's login to the database and of the program user, and the log-off. Two logins
// follow each other: the database login with a MySQL account (retried with the dialog after every failure that is
// not fatal), then the program user from the program's own user table. A database whose schema differs from the
// program's is restored (after an incomplete restore or update), updated (older) or refused (newer).
//
// Giving up either login ends the program: the host is told to terminate, the window stays inactive. When the
// program-user login is given up, nothing more happens after it: no data repairs, no purge, no layout settings.
#include <QtCore/QString>
#include <exception>

class IDatabaseLoginHost;
class TOptions;
class EVerkoDBVersionDifferent;

class TDatabaseLogin {
public:
    TDatabaseLogin(IDatabaseLoginHost& host, TOptions& options);

    bool Active() const { return FActive; }
    void SetActive(bool value) { SetActive2(value, false); }
    // With `reconnect` the first attempt shows neither the database login dialog nor the program-user dialog.
    void SetActive2(bool value, bool reconnect);
    // Logs the program user in: with `reconnect` the first attempt goes without the dialog.
    void SetBenutzerActive(bool value, bool reconnect);

    // After a fatal error at start: neither logged in nor connected.
    void Abbrechen() {
        FActive = false;
        FBenutzerActive = false;
    }

    bool BenutzerActive() const { return FBenutzerActive; }
    // 0 while a login runs, -1 after a failed or abandoned one, the identifier of the logged-in user.
    int BenutzerID() const { return FlBenutzerID; }
    // A database login succeeded (with a program user); only then are the layout settings written at the end.
    bool NormalDestroy() const { return FNormalDestroy; }

    // The texts of the exception table: the message box of a failed attempt.
    static const QString& CaptionVerbindungFehlgeschlagen();
    // "Die Verbindung zur Datenbank konnte nicht hergestellt werden.\r\n" with the client's own text of a failure
    // to reach the server (a refused or lost connection, from the framework or a direct statement); an empty text
    // for any other error.
    static QString VerbindungsfehlerText(const std::exception& e);

private:
    enum class TAttempt { Done, Retry, GiveUp };
    TAttempt LoginAttempt(bool reconnect, int& lastConnectionError);
    void ConnectWithVersionRules();
    void HandleVersion(const EVerkoDBVersionDifferent& error);
    void UpdateOlderVersion(const EVerkoDBVersionDifferent& error);
    void LogOff();
    void GiveUpDatabaseLogin();
    void GiveUpBenutzerLogin();

    IDatabaseLoginHost& FHost;
    TOptions& FOptions;
    bool FActive = false;
    bool FBenutzerActive = false;
    bool FNormalDestroy = false;
    bool FBenutzerGaveUp = false;
    int FlBenutzerID = 0;
};
