#pragma once
// TBenutzerDaten: the program users with their roles, the logged-in user with the cached numbers of his rights, the
// answers to every rights question, and the settings stores that depend on who is logged in. TApplicationData owns
// one, is the program's rights provider through it, and offers its functions under the same names.
#include "model/RechteProvider.h"
#include "opf/Oid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class tBenutzer;
class tBenutzerListe;
class tConfig;
class tRechteListe;
class tRollenListe;

class TBenutzerDaten : public IRechteProvider {
public:
    TBenutzerDaten();
    ~TBenutzerDaten() override;
    TBenutzerDaten(const TBenutzerDaten&) = delete;
    TBenutzerDaten& operator=(const TBenutzerDaten&) = delete;

    // The user list and the roles read through "BenutzerTask_Read"; the roles once, when the list is still unread.
    tBenutzerListe* Benutzerliste() { return FBenutzerliste.get(); }
    tRollenListe* Rollen();
    // Reads the roles when they are unread, reads the user list again and lets the rights be read again.
    void LeseBenutzerliste();
    // Logs in the program user named in the options (BenutzerName, the name without regard to case, and
    // BenutzerPassword, compared exactly): the user's identifier; 0 when no user has that name or the password
    // differs; -2 when the user's stored password is empty (such a user never logs in). The login stamps LastLogin
    // and saves the user first; only when that succeeded is he the logged-in user, with his identifier in the
    // options' BenutzerID.
    int ConnectBenutzer();
    // The logged-in user of the user list; nullptr while nobody is logged in.
    tBenutzer* Benutzer() const;
    const TOID& BenutzerOID() const { return FBenutzerOID; }
    // The logged-in user's password, set at login and when he changes it (kept in memory only).
    const QString& BenutzerPasswort() const { return FBenutzerPasswort; }
    void SetBenutzerPasswort(const QString& value) { FBenutzerPasswort = value; }
    // The logged-in user's rights, read when unread, and now the cached right numbers; nullptr without a logged-in
    // user.
    tRechteListe* Rechte();
    // Whether the logged-in user holds the right with exactly this number (right 1 is not all rights here); false
    // while nobody is logged in. Answers from the cached numbers once they are read.
    bool HatRecht(int recht) const override;
    // The rule by which commands, frames and dialogs are gated (::RechtErlaubt with this provider).
    bool RechtErlaubt(int tag) const;

    // The settings stores: the global one; the logged-in user's; the one of his role. The last two are the global
    // store while nobody is logged in.
    tConfig& Config();
    tConfig& ConfigMitarbeiter();
    tConfig& ConfigRolle();

    // Forgets the cached rights; with users also empties the user list and the roles (unread again).
    void Leeren(bool mitBenutzern);

private:
    std::unique_ptr<tBenutzerListe> FBenutzerliste;
    std::unique_ptr<tRollenListe> FRollen;
    TOID FBenutzerOID;
    QString FBenutzerPasswort;
    // The decimal identifiers of the logged-in user's rights, once read.
    QStringList FRechteCache;
    bool FRechteGelesen = false;
};
