/*
 * Runs the login as a loop of dialog, account check and message, while the host carries out each
 * of these steps. An identifier of 1 or more ends the loop with the user logged in. The other ways
 * out reset the state and ask the host to terminate.
 */
#include "tool/ToolBenutzerAnmeldung.h"

#include "base/UserInteraction.h"
#include "model/Options.h"

TToolBenutzerAnmeldung::TToolBenutzerAnmeldung(IToolAnmeldungHost& host, TOptions& options)
    : FHost(host), FOptions(options) {}

void TToolBenutzerAnmeldung::Abmelden() {
    FBenutzerActive = false;
    FlBenutzerID = 0;
}

void TToolBenutzerAnmeldung::SetBenutzerActive(bool value, bool ohneDialog) {
    if (value == FBenutzerActive)
        return;
    FlBenutzerID = 0;
    if (!value) {
        Abmelden();
        return;
    }
    bool autoLogin = FOptions.BenutzerAutoLogon();
    for (int versuch = 1; versuch <= cMaxVersuche; ++versuch) {
        if (versuch > 1 && autoLogin) {
            FHost.User().Inform(QString(), QStringLiteral("Die automatische Verko-Tool-Anmeldung wurde aufgrund des "
                                                          "unkorrekten Benutzernamen bzw. Passwortes deaktiviert."));
            FOptions.SetBenutzerAutoLogon(false);
            FOptions.Write();
            autoLogin = false;
        }
        const bool dialogUeberspringen = versuch == 1 && ohneDialog;
        // The dialog call stands last, so it opens only when it is needed. With automatic login on
        // and Ctrl not held, attempt 1 skips it; after a failure autoLogin is false and attempt 2
        // shows it.
        if (!dialogUeberspringen && (!autoLogin || FHost.CtrlGedrueckt()) && FHost.BenutzerLoginAbgebrochen()) {
            Abmelden();
            FHost.Terminate();
            return;
        }
        const int id = FHost.ConnectBenutzer();
        if (id == -1) {
            FlBenutzerID = -1;
            FHost.User().Warn(QString(), QStringLiteral("Der Verko-Benutzername existiert nicht oder das Passwort ist "
                                                        "falsch!"));
        } else if (id == -2) {
            FHost.ZeigeKeinGueltigesPasswort();
        }
        if (id >= 1) {
            FlBenutzerID = id;
            FBenutzerActive = true;
            return;
        }
    }
    FHost.User().Inform(QString(), QStringLiteral("Verko-Tool wird beendet, da die Anmeldung fehlgesschlagen ist."));
    // Also turns the -1 of a failed attempt back into 0.
    Abmelden();
    FHost.Terminate();
}
