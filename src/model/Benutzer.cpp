/*
 * Keeps a user's name, password and role, together with an owned list of rights. The role is held
 * as an identifier and looked up at each use, and a lookup that fails counts as no role.
 */
#include "model/Benutzer.h"

#include "model/ApplicationData.h"
#include "model/RechteListe.h"
#include "model/RollenListe.h"
#include "model/TextLaengen.h"

tBenutzer::tBenutzer() : fRechte(MakeOwned<tRechteListe>()) {}

tBenutzer::~tBenutzer() = default;

void tBenutzer::SetName(const QString& value) {
    fName = value;
    SetDirty(true);
}

void tBenutzer::SetPasswort(const QString& value) {
    fPasswort = value;
    SetDirty(true);
}

void tBenutzer::SetLastLogin(TDateTime value) {
    fLastLogin = value;
    SetDirty(true);
}

tRolle* tBenutzer::Rolle() const {
    if (fRolleOID.IsNull())
        return nullptr;
    try {
        return AppData().Rollen()->Find(fRolleOID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void tBenutzer::SetRolle(tRolle* value) {
    fRolleOID = value ? value->OID() : TOID();
    SetDirty(true);
    // Runs at each call, even when the same role is set again, so rights that are to stay must be
    // added after the role.
    fRechte->Clear();
}

void tBenutzer::SetDeleted(bool value) {
    // A user is itself a list, and the list rule for deletion leaves a list's own state alone.
    // Calling TtiObject's version directly marks the user itself.
    TtiObject::SetDeleted(value);
}

bool tBenutzer::IsEmpty() const {
    return fName.trimmed().isEmpty();
}

bool tBenutzer::IsValid(TtiObjectErrors& errors) const {
    // The result is not needed here, because the final return looks at the whole error list.
    // Errors already in it also give false, so callers should pass an empty one.
    TBaseBenutzerList::IsValid(errors);
    if (!Deleted() && fName.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Name"), QStringLiteral("Benutzer: Es wurde kein Name definiert."));
    if (fPasswort.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Passwort"), QStringLiteral("Benutzer: Es wurde kein Passwort definiert."));
    if (fPasswort.trimmed() != fPasswortWdh.trimmed())
        errors.AddError(QStringLiteral("Passwort"),
                        QStringLiteral("Benutzer: Die eingegebenen Passwörter stimmen nicht überein."));
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Benutzer"), {"Name"}), errors);
    return errors.IsEmpty();
}

void tBenutzer::AssignClassProps(const TtiObject& source) {
    TBaseBenutzerList::AssignClassProps(source);
    const auto* benutzer = qobject_cast<const tBenutzer*>(&source);
    if (!benutzer)
        return;
    // IsValid compares this repetition with the password, so the copy has to take it along.
    fPasswortWdh = benutzer->fPasswortWdh;
    fRolleOID = benutzer->fRolleOID;
    fRechte->Assign(*benutzer->fRechte);
    // The framework's copy takes the source's owner when that is a list, and a user is one.
    fRechte->SetOwner(this);
}
