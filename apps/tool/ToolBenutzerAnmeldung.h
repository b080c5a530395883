#pragma once
// TToolBenutzerAnmeldung: the tool's program-user login, at most three attempts. Automatic login goes without the
// dialog; after a failed attempt it is switched off for the rest of the run (the tool's options write no file),
// and the Ctrl key held at an attempt shows the dialog all the same. A cancelled dialog or three failed attempts
// end the program.
class IUserInteraction;
class TOptions;

class IToolAnmeldungHost {
public:
    virtual ~IToolAnmeldungHost() = default;
    virtual IUserInteraction& User() = 0;
    // The program-user login dialog in its tool view (it keeps name and password in the options); true when it
    // was cancelled.
    virtual bool BenutzerLoginAbgebrochen() = 0;
    // TToolDatenModul::ConnectBenutzer.
    virtual int ConnectBenutzer() = 0;
    virtual bool CtrlGedrueckt() = 0;
    // The notice for an account that has no password yet.
    virtual void ZeigeKeinGueltigesPasswort() = 0;
    // The program is to end.
    virtual void Terminate() = 0;
};

class TToolBenutzerAnmeldung {
public:
    TToolBenutzerAnmeldung(IToolAnmeldungHost& host, TOptions& options);

    // `ohneDialog`: the first attempt goes without the dialog.
    void SetBenutzerActive(bool value, bool ohneDialog);

    bool BenutzerActive() const { return FBenutzerActive; }
    // 0 while nobody is logged in, -1 after an unknown name or a wrong password, else the user's identifier.
    int BenutzerID() const { return FlBenutzerID; }

    static constexpr int cMaxVersuche = 3;

private:
    void Abmelden();

    IToolAnmeldungHost& FHost;
    TOptions& FOptions;
    bool FBenutzerActive = false;
    int FlBenutzerID = 0;
};
