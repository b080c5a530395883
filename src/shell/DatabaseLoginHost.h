#pragma once
// IDatabaseLoginHost: everything the database and program-user login (TDatabaseLogin) needs of the program around
// it: the two login dialogs, the connect, the schema restore and update, the application data, the navigation tree
// and the audit log. The main window implements it; tests give a double that records the calls.
#include "shell/DetailView.h"

#include <QtCore/QString>

class IUserInteraction;

class IDatabaseLoginHost {
public:
    virtual ~IDatabaseLoginHost() = default;

    virtual IUserInteraction& User() = 0;

    // The database login dialog ("MySQL-Anmeldung"); true at once while the options' AutoLogon is set; false when
    // the user cancelled.
    virtual bool AcquireDatabaseLogin() = 0;
    // The persistence framework's connect with the options' connection string and account, then the audit-log
    // writer renewed from the options (ErstelleDatenbankLog). Raises the connect's exceptions.
    virtual void ConnectDatabase() = 0;
    // Errors are ignored by the caller.
    virtual void DisconnectDatabase() = 0;
    // The restore command's work without taking the backup's users; false when it did not run.
    virtual bool DatenWiederherstellen() = 0;
    // The schema update from that version; false when it did not run.
    virtual bool UpdateDatabase(int major, int minor) = 0;

    // Right after the connection, before anything is read: a mark that an anonymised export left offers the
    // restore of the school's own data.
    virtual void PruefeAbgebrochenenExport() {}
    // After a connect: the application data are built; users put back after a restore lose their copies.
    virtual void UseAppData() = 0;
    // The key-catalogue import looks for its file in the folder of the running program.
    virtual void CheckImport() = 0;
    virtual void FreeAppData() = 0;
    virtual void PruefeStoredProcUndView() = 0;
    virtual void AktualisiereMainCaption() = 0;
    virtual void OpenNavTree() = 0;
    virtual void CloseNavTree() = 0;
    virtual bool CheckDetailViewModified() = 0;
    // False when the frame refused to give up its content.
    virtual bool CloseDetailView(TCloseDetailViewArt art) = 0;
    // The basic commands that need a logged-in user.
    virtual void GrundaktionenFreigeben(bool value) = 0;
    // The application is to end when control returns to its event loop.
    virtual void Terminate() = 0;
    // The program has begun to end: no login loop may go on (every dialog would return at once).
    virtual bool Beendet() const { return false; }

    // Program users.
    virtual void LeseBenutzerliste() = 0;
    // A new database whose users have no password yet: the first administrator gets one (asked here). Nothing
    // when some user has a password. False when the user declined to give one: no account could log in then.
    virtual bool ErsterAdministratorEinrichten() = 0;
    // The program-user login dialog ("Verko-Anmeldung"); false when the user cancelled.
    virtual bool AcquireBenutzerLogin() = 0;
    // The user's identifier (above 0), 0 (unknown user or wrong password) or -2 (the user has no password).
    virtual int ConnectBenutzer() = 0;
    // The notice for a user without a valid password.
    virtual void ZeigeKeinGueltigesPasswort() = 0;
    virtual bool CtrlGedrueckt() = 0;
    virtual void WriteLogBenutzerAnmeldung(const QString& benutzer, int benutzerId) = 0;
    virtual void WriteLogBenutzerAbmeldung() = 0;
    virtual void AktualisiereStatusleiste() = 0;
    virtual void SetzeRechte() = 0;
};
