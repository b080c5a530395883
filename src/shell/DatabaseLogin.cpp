/*
 * Takes the program through log-on and log-off in two stages, first the database, then the user.
 * SetActive2 repeats LoginAttempt until it is done or given up; LoginAttempt connects, applies the
 * version rules, loads the application data and lets SetBenutzerActive log the user in. Failures
 * travel as exceptions to LoginAttempt, which shows the message and chooses between another try
 * and the end of the program. FActive and FBenutzerActive hold the state of the stages, and the
 * host does the actual work and shows the dialogs.
 */
#include "shell/DatabaseLogin.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlError.h"
#include "model/Options.h"
#include "model/PruefeDBFunktion.h"
#include "opf/OpfException.h"
#include "persistence/DBVersionException.h"
#include "persistence/DatabaseUpdate.h"
#include "shell/DatabaseLoginHost.h"

namespace {

// Clears the unreachable flag when the login ends, also after an exception.
class TClearUnreachable {
public:
    explicit TClearUnreachable(TOptions& options) : FOptions(options) {}
    ~TClearUnreachable() { FOptions.SetSocketError(false); }

private:
    TOptions& FOptions;
};

const QString& CaptionUnvollstaendig() {
    static const QString caption = QStringLiteral("Fehler bei vorheriger Datenwiederherstellung oder -aktualisierung");
    return caption;
}

const QString& TextUnvollstaendig() {
    static const QString text =
        QStringLiteral("Eine Datenwiederherstellung oder -aktualisierung wurde unvollständig durchgeführt.\r\n"
                       "Nur mit einer fehlerfreien Datenbank ist die Arbeit mit Verko möglich.");
    return text;
}

// The minor number counts only when the major numbers are equal: 5.9 is older than 6.0, but 6.2 is
// not older than 6.0.
bool IsOlder(int major, int minor, int expectedMajor, int expectedMinor) {
    return major < expectedMajor || (major == expectedMajor && minor < expectedMinor);
}

} // namespace

const QString& TDatabaseLogin::CaptionVerbindungFehlgeschlagen() {
    static const QString caption = QStringLiteral("Datenbankverbindung fehlgeschlagen");
    return caption;
}

// Returns an empty string when the exception is no connection failure, so a caller can tell the
// two cases apart. The framework's exception is tested first, then the client's error number.
QString TDatabaseLogin::VerbindungsfehlerText(const std::exception& e) {
    static const QString text = QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden.\r\n");
    // The connection details of the framework's message say nothing to the user; the client's text may help.
    if (const auto* connect = dynamic_cast<const EtiOPFDBExceptionCanNotConnect*>(&e))
        return text + connect->DbMessage();
    // The client library's numbers for a server that cannot be reached or went away.
    if (const auto* sql = dynamic_cast<const ESqlError*>(&e)) {
        switch (sql->ErrorNumber()) {
        case 2002:
        case 2003:
        case 2006:
        case 2013:
        case 2055:
            return text + sql->Message();
        default:
            break;
        }
    }
    return QString();
}

TDatabaseLogin::TDatabaseLogin(IDatabaseLoginHost& host, TOptions& options) : FHost(host), FOptions(options) {}

// Asking for the state that already holds does nothing. A log-off first asks the host about
// changes in the detail view, and a refusal leaves everything as it was.
void TDatabaseLogin::SetActive2(bool value, bool reconnect) {
    if (value == FActive)
        return;
    if (!value && !FHost.CheckDetailViewModified())
        return;
    // Placed after the early returns, so the flag is cleared only by a call that really logs on or
    // off.
    TClearUnreachable clear(FOptions);
    if (!value) {
        LogOff();
        return;
    }
    bool retry = false;
    bool reconnectNow = reconnect;
    int lastConnectionError = 0;
    do {
        // Without this a failed automatic logon would repeat the same data in every turn and never
        // let the user correct it.
        if (retry && FOptions.AutoLogon()) {
            // The dialog is shown this time; a refused connection disables the account fields there.
            FOptions.SetAutoLogon(false);
            if (lastConnectionError == cConnectErrorServerUnreachable)
                FOptions.SetSocketError(true);
        }
        retry = LoginAttempt(reconnectNow, lastConnectionError) == TAttempt::Retry;
        // A reconnect skips the login dialog, but only for the first attempt; after a failure the
        // next turn calls AcquireDatabaseLogin.
        if (retry && reconnectNow)
            reconnectNow = false;
        // The program may have been ended during the attempt; the loop must then stop instead of
        // opening the dialog again.
        if (retry && FHost.Beendet()) {
            GiveUpDatabaseLogin();
            retry = false;
        }
    } while (retry);
}

// Makes one try. The handlers that return Retry cover errors another try may cure, such as a wrong
// password or database name; those without a return fall through to the end of the method and give
// up.
TDatabaseLogin::TAttempt TDatabaseLogin::LoginAttempt(bool reconnect, int& lastConnectionError) {
    IUserInteraction& user = FHost.User();
    const QString& failed = CaptionVerbindungFehlgeschlagen();
    try {
        if (!reconnect && !FHost.AcquireDatabaseLogin()) {
            user.Warn(QStringLiteral("Programm nicht angemeldet"),
                      QStringLiteral("Sie haben die Anmeldung an die Datenbank abgebrochen.\r\nDas Programm wird "
                                     "nun beendet."));
            GiveUpDatabaseLogin();
            return TAttempt::GiveUp;
        }
        FOptions.SetSocketError(false);
        ConnectWithVersionRules();

        FHost.PruefeAbgebrochenenExport();
        FHost.UseAppData();
        FHost.CheckImport();
        // SetBenutzerActive returns nothing, so GiveUpBenutzerLogin reports through this flag. It
        // is reset here so that an earlier attempt cannot count.
        FBenutzerGaveUp = false;
        SetBenutzerActive(true, reconnect);
        if (FBenutzerGaveUp)
            return TAttempt::GiveUp;
        FHost.AktualisiereMainCaption();
        if (FlBenutzerID <= 0)
            FHost.CloseNavTree();
        else
            FHost.OpenNavTree();
        // Set only after both stages have succeeded; until then SetActive2(true) can still run a
        // login.
        FActive = true;
        FNormalDestroy = true;
        FHost.PruefeStoredProcUndView();
        return TAttempt::Done;
    } catch (const EVerkoDBFunctionNotExist& e) {
        user.Warn(QStringLiteral("Datenbank nicht fehlerfrei"),
                  e.Message() + QStringLiteral("\r\n\r\nBitte kontaktieren sie den Verko-Support unter Angabe "
                                               "dieser Fehlermeldung."));
    } catch (const EVerkoDBVersionDifferent& e) {
        // Version -1.-1 marks a database whose restore or update was not finished. It arrives here
        // when the restore was declined, did not run or left the same state.
        if (e.VerMajor() == -1 && e.VerMinor() == -1)
            // An unfinished database needs a restore, not a newer program.
            user.Warn(CaptionUnvollstaendig(),
                      TextUnvollstaendig() + QStringLiteral("\r\n\r\nDas Programm wird nun beendet."));
        else
            user.Warn(failed, e.Message() + QStringLiteral("\r\n\r\nBitte aktualisieren Sie Ihre Version von Verko."));
    } catch (const EVerkoExeVersionDifferent& e) {
        user.Warn(failed, e.Message() + QStringLiteral("\r\n\r\nBitte aktualisieren Sie Ihre Version von Verko."));
    } catch (const EtiOPFDBExceptionUserNamePassword&) {
        user.Warn(failed, QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden,\r\nda der "
                                         "Benutzername oder das Passwort falsch waren.\r\n\r\nGeben Sie bitte den "
                                         "korrekten Benutzernamen und das richtige Passwort an."));
        return TAttempt::Retry;
    } catch (const EtiOPDDBCanNotFindException&) {
        user.Warn(failed, QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden,\r\nda die "
                                         "Datenbank nicht gefunden werden konnte.\r\n\r\nGeben Sie bitte im "
                                         "Anmeldedialog unter \"Erweitert...\" \r\nden korrekten Datenbanknamen "
                                         "an."));
        return TAttempt::Retry;
    } catch (const EtiOPFDBExceptionCanNotConnect& e) {
        // Handed to SetActive2, which uses it to set the unreachable flag for the next dialog. The
        // global is reset so that a later failure does not read the old code.
        lastConnectionError = ConnectErrorCode;
        ConnectErrorCode = 0;
        user.Warn(failed, VerbindungsfehlerText(e));
        return TAttempt::Retry;
    } catch (const EVerkoDBUpdateException& e) {
        user.Warn(failed, QStringLiteral("Es ist ein Fehler beim Update der Datenbank aufgetreten.\r\n") + e.Message());
        return TAttempt::Retry;
    } catch (const std::exception& e) {
        user.Warn(failed, QStringLiteral("Es ist ein Fehler bei der Verbindung zur Datenbank aufgetreten.\r\n") +
                              ExceptionText(e));
        return TAttempt::Retry;
    }
    // Reached only from the handlers for a missing database function or an unsuitable version,
    // where logging in again would change nothing.
    GiveUpDatabaseLogin();
    return TAttempt::GiveUp;
}

// Handles only a differing database version; other exceptions pass on to LoginAttempt.
void TDatabaseLogin::ConnectWithVersionRules() {
    try {
        FHost.ConnectDatabase();
    } catch (const EVerkoDBVersionDifferent& e) {
        HandleVersion(e);
    }
}

// Offers a restore for an unfinished database and leaves every other difference to
// UpdateOlderVersion. Returning normally means the database is connected; otherwise an exception
// leaves the method.
void TDatabaseLogin::HandleVersion(const EVerkoDBVersionDifferent& error) {
    if (error.VerMajor() == -1 && error.VerMinor() == -1) {
        const TUserAnswer answer = FHost.User().Ask(
            CaptionUnvollstaendig(),
            TextUnvollstaendig() + QStringLiteral("\r\n\r\nWollen Sie eine Datenwiederherstellung durchführen?"),
            TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Confirmation);
        // A restore that was declined or did not run leaves the database unfinished: the login road ends here,
        // without an update of a "version -1.-1".
        if (answer != TUserAnswer::Yes || !FHost.DatenWiederherstellen())
            throw EVerkoDBVersionDifferent(error);
        try {
            FHost.ConnectDatabase();
        } catch (const EVerkoDBVersionDifferent& again) {
            // Still unfinished after the restore: thrown on rather than asked again, so the user
            // is not caught in a circle of restores.
            if (again.VerMajor() == -1 && again.VerMinor() == -1)
                throw;
            // The restored database is looked at by the update rule only; a newer one is refused there.
            UpdateOlderVersion(again);
        }
        return;
    }
    UpdateOlderVersion(error);
}

// Updates only a database older than the program. With program version 7.3, a 7.1 database is
// updated and connected again, while 7.4 is thrown back and LoginAttempt tells the user to update
// the program.
void TDatabaseLogin::UpdateOlderVersion(const EVerkoDBVersionDifferent& error) {
    const int major = error.VerMajor();
    const int minor = error.VerMinor();
    if (!IsOlder(major, minor, FOptions.DBVersionMajor(), FOptions.DBVersionMinor()))
        throw EVerkoDBVersionDifferent(error);
    FHost.User().Inform(QStringLiteral("Datenbankaktualisierung durchführen"),
                        QStringLiteral("Die Version %1.%2 der Datenbank ist für das Programm nicht verwendbar.\r\n"
                                       "Eine Aktualisierung der Datenbank ist erforderlich.")
                            .arg(major)
                            .arg(minor));
    if (!FHost.UpdateDatabase(major, minor))
        throw EVerkoDBVersionDifferent(error);
    // A version difference raised by this connect is not handled here again, so there is at most
    // one update per attempt.
    FHost.ConnectDatabase();
}

// When the detail view does not close, the method returns with FActive still true and the session
// goes on. Otherwise both flags end up false, even if the log entry or the disconnect fails.
void TDatabaseLogin::LogOff() {
    if (!FHost.CloseDetailView(cdvOther))
        return;
    FHost.CloseNavTree();
    FHost.FreeAppData();
    // Written before the disconnect, while the connection is still there to take the entry.
    try {
        FHost.WriteLogBenutzerAbmeldung();
    } catch (...) {
        // The database may no longer answer; the log-off goes on.
    }
    try {
        FHost.DisconnectDatabase();
    } catch (...) {
    }
    FActive = false;
    FBenutzerActive = false;
}

// Ends the program from the database stage. With FActive false, a later SetActive2(false) returns
// at once and does not log off a second time.
void TDatabaseLogin::GiveUpDatabaseLogin() {
    FHost.CloseNavTree();
    FHost.FreeAppData();
    FActive = false;
    FBenutzerActive = false;
    FHost.Terminate();
}

// Ends the program from the user stage, where the database is already connected and has to be
// disconnected. An error in that is swallowed so that Terminate and the flag for LoginAttempt are
// still reached.
void TDatabaseLogin::GiveUpBenutzerLogin() {
    FHost.CloseNavTree();
    FHost.FreeAppData();
    try {
        FHost.DisconnectDatabase();
    } catch (...) {
    }
    FActive = false;
    FBenutzerActive = false;
    FHost.Terminate();
    FlBenutzerID = -1;
    FBenutzerGaveUp = true;
}

// Asks for the user's name and password until the login succeeds or is given up. On success
// FlBenutzerID holds the positive id; on every way of giving up, GiveUpBenutzerLogin has already
// cleaned up.
void TDatabaseLogin::SetBenutzerActive(bool value, bool reconnect) {
    FHost.GrundaktionenFreigeben(reconnect);
    FHost.LeseBenutzerliste();
    if (value == FBenutzerActive)
        return;
    FlBenutzerID = 0;
    bool failed = false;
    bool reconnectNow = reconnect;
    // Skipped on a reconnect; otherwise a false result ends the login before any user is asked
    // for.
    if (!reconnectNow && !FHost.ErsterAdministratorEinrichten()) {
        GiveUpBenutzerLogin();
        return;
    }
    IUserInteraction& user = FHost.User();
    while (true) {
        // Tested in every turn, because the program may be ended while a message or dialog is
        // open.
        if (FHost.Beendet()) {
            GiveUpBenutzerLogin();
            return;
        }
        // A stored password that was refused would be refused in each turn, so the automatic logon
        // is switched off and saved, and the dialog comes up next.
        if (failed && FOptions.BenutzerAutoLogon()) {
            user.Inform(QString(),
                        QStringLiteral("Die automatische Verko-Anmeldung wurde aufgrund des unkorrekten Passwortes "
                                       "deaktiviert."));
            FOptions.SetBenutzerAutoLogon(false);
            FOptions.Write();
        }
        // The dialog appears when automatic logon is off or Ctrl is held down, but not in the
        // first turn of a reconnect. Cancelling it gives up the login.
        if ((!FOptions.BenutzerAutoLogon() || FHost.CtrlGedrueckt()) && !reconnectNow &&
            !FHost.AcquireBenutzerLogin()) {
            GiveUpBenutzerLogin();
            return;
        }
        // A positive result is the user's id, -2 ends the login at once, and anything else counts
        // as a wrong name or password and leads to another turn.
        const int id = FHost.ConnectBenutzer();
        if (id == -2) {
            FlBenutzerID = -2;
            FHost.ZeigeKeinGueltigesPasswort();
            GiveUpBenutzerLogin();
            return;
        }
        if (id > 0) {
            FlBenutzerID = id;
            FBenutzerActive = true;
            // The log entry, status bar and rights follow only after the id and the active flag
            // are set.
            FHost.WriteLogBenutzerAnmeldung(FOptions.BenutzerName(), id);
            FHost.AktualisiereStatusleiste();
            FHost.SetzeRechte();
            return;
        }
        FlBenutzerID = -1;
        user.Warn(QString(), QStringLiteral("Der Verko-Benutzername existiert nicht oder das Passwort ist falsch!"));
        // The reconnect used the existing login data; once that is refused the user must be able
        // to enter new data.
        reconnectNow = false;
        failed = true;
    }
}
