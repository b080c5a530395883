#pragma once
// TUpdaterModul: the search for the next program installer and the next report installer on the update server,
// the check whether that server can be reached (the proxy test, the school-data comparison), and the schedule of
// the automatic search at start: monthly with messages, weekly without. The requests go through the proxy of the
// settings (TInternetVerbindung). The installers are Windows programs: a new version is announced, nothing is
// downloaded or started, and the searches report False for "an installer was started".
//
// Messages: the informing messages of the program search and the failure of its connection check show in a
// manual search and in the monthly one, never in the weekly silent one. The report search shows its three
// messages in every kind.
#include "network/ProxyEinstellungen.h"
#include "shell/UpdaterZeitplan.h"

#include <QtCore/QString>
#include <functional>

class IUserInteraction;
class TOptions;

enum TUpdaterComp : int { ucIndy, ucIE, ucVcl };

class TUpdaterModul {
public:
    using TProxyQuelle = std::function<tProxyRec()>;

    // `proxy` gives the settings before every request (default: the logged-in user's role over the global rows).
    TUpdaterModul(TOptions& options, IUserInteraction& ui, TProxyQuelle proxy = AktuelleProxyEinstellungen);

    // The transport the settings chose last: ucIE for the system's settings (kind 1), else ucIndy.
    TUpdaterComp UpdaterComp() const { return fUpdaterComp; }
    void SetUpdaterComp(TUpdaterComp value) { fUpdaterComp = value; }
    // The kind set by the schedule, kept for the rest of the run; usaKeine at creation.
    TUpdateSucheArt UpdateSucheArt() const { return fUpdateSucheArt; }
    void SetUpdateSucheArt(TUpdateSucheArt value) { fUpdateSucheArt = value; }
    // How long a request may wait for an answer.
    void SetZeitlimitMs(int value) { FZeitlimitMs = value; }

    // The program search; `adresse` gets the probed installer address. Raises "Die Verko-Internetverbindung ist
    // deaktiviert!" while the connection is switched off.
    bool AktualisierungMelden(bool updateRecht, QString& adresse, bool automatisch, bool test);
    // The same with the address of the logging download script.
    bool AktualisierungMeldenMitLog(bool updateRecht, QString& adresse, bool automatisch, bool test);
    // The report search; raises as the program search does.
    bool AktualisierungBerichteMelden(bool updateRecht, QString& adresse, bool automatisch);
    // Announces the report installer with that number; nothing is downloaded.
    bool AktualisierungBerichteInstallieren(int nummer, const QString& adresse);

    // The search due at a start on `heute`: none without update server or with the connection switched off.
    TUpdateSucheArt AutoAktualisierung(TDateTime heute = TDateTime::Today());
    // The automatic search of the start; the report search's result.
    bool AutoSuche(bool updateRecht, TDateTime heute = TDateTime::Today());
    // Advance the schedule after a monthly search that found everything up to date, after a weekly search.
    void UpdateAutoAktualisierung(TDateTime heute = TDateTime::Today());
    void UpdateAutoAktualisierungSilent(TDateTime heute = TDateTime::Today());

    // The connection check with its messages ("Proxy-Test OK" with `test`; the failure as the program search's
    // messages go).
    bool PruefeInternetVerbindung(bool test);
    // The check without messages: `ergebnis` is "OK." or the error text. `satz` (may be null) is tested instead of
    // the stored settings.
    bool PruefeInternetVerbindung(QString& ergebnis, const tProxyRec* satz = nullptr);
    bool PruefeInternetVerbindungFuerSchuldatenAbgleich();

    // The update server's host name, shown in the connection messages.
    QString ServerName() const;
    // Whether the options name an update server at all; without one every search says so instead of trying a
    // connection to an empty host.
    bool ServerEingerichtet() const { return !ServerName().isEmpty(); }
    static QString KeinServerText();

private:
    bool ProgrammSuche(bool updateRecht, QString& adresse, bool automatisch, bool test, bool mitLog);
    bool PruefeVerbindung(bool test, bool mitMeldung);
    bool Existiert(const QString& adresse);
    // The settings of this request; raises for a switched-off connection and sets the transport.
    tProxyRec Verbindungsaufbau();
    bool MitInfo(bool automatisch) const { return !automatisch || fUpdateSucheArt == usaMonatMitInfo; }
    void Info(bool automatisch, const QString& text);
    void AngebotProgramm();

    TOptions& FOptions;
    IUserInteraction& FUi;
    TProxyQuelle FProxy;
    int FZeitlimitMs;
    TUpdaterComp fUpdaterComp = ucIE;
    TUpdateSucheArt fUpdateSucheArt = usaKeine;
    bool FbProgrammAktuell = false;
    bool fbBerichteAktuell = false;
};

// The program's updater: the one the main window registered, else one of its own on the process options with
// message boxes, created on first use.
TUpdaterModul& UpdaterModul();
// The main window registers the updater it owns (null when it goes).
void SetUpdaterModul(TUpdaterModul* modul);
