#include "model/BenutzerDaten.h"

#include "model/BenutzerListe.h"
#include "model/ConfigStores.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/RechteListe.h"
#include "model/RollenListe.h"

TBenutzerDaten::TBenutzerDaten()
    : FBenutzerliste(std::make_unique<tBenutzerListe>()), FRollen(std::make_unique<tRollenListe>()) {}

TBenutzerDaten::~TBenutzerDaten() = default;

tConfig& TBenutzerDaten::Config() {
    return GlobalConfig();
}

tConfig& TBenutzerDaten::ConfigMitarbeiter() {
    const tBenutzer* benutzer = Benutzer();
    return benutzer ? MitarbeiterConfig(int(benutzer->OID().AsInteger())) : GlobalConfig();
}

tConfig& TBenutzerDaten::ConfigRolle() {
    const tBenutzer* benutzer = Benutzer();
    return benutzer ? RolleConfig(int(benutzer->RolleOID().AsInteger())) : GlobalConfig();
}

tRollenListe* TBenutzerDaten::Rollen() {
    ReadIfEmpty(*FRollen);
    return FRollen.get();
}

void TBenutzerDaten::LeseBenutzerliste() {
    Rollen();
    FBenutzerliste->Clear();
    FBenutzerliste->Read();
    FRechteGelesen = false;
}

int TBenutzerDaten::ConnectBenutzer() {
    LeseBenutzerliste();
    tBenutzer* benutzer = FBenutzerliste->FindByName(Options().BenutzerName());
    if (!benutzer)
        return 0;
    if (benutzer->Passwort().isEmpty())
        return -2;
    if (benutzer->Passwort() != Options().BenutzerPassword())
        return 0;
    // Saved before the user counts as logged in: a failed save reaches the caller with nobody logged in, instead of
    // an exception after which the rights of the user would still be granted.
    benutzer->SetLastLogin(TDateTime::Now());
    benutzer->Save();
    FBenutzerOID = benutzer->OID();
    FRechteCache.clear();
    FRechteGelesen = false;
    const int id = int(FBenutzerOID.AsInteger());
    Options().SetBenutzerID(id);
    FBenutzerPasswort = benutzer->Passwort();
    return id;
}

tBenutzer* TBenutzerDaten::Benutzer() const {
    return FBenutzerliste->Find(FBenutzerOID);
}

tRechteListe* TBenutzerDaten::Rechte() {
    tBenutzer* benutzer = Benutzer();
    if (!benutzer)
        return nullptr;
    tRechteListe* rechte = benutzer->Rechte();
    if (ReadIfIncomplete(*rechte)) {
        // A user that was never saved has no row the rights could be joined through.
        if (benutzer->ObjectState() == posCreate)
            rechte->Clear();
    }
    FRechteCache.clear();
    for (const tRecht* recht : *rechte)
        FRechteCache << recht->OID().AsString();
    FRechteGelesen = true;
    return rechte;
}

bool TBenutzerDaten::HatRecht(int recht) const {
    if (!FRechteGelesen) {
        // The rights are read on the first question; the cache is what the const question fills.
        tRechteListe* rechte = const_cast<TBenutzerDaten*>(this)->Rechte();
        if (!rechte)
            return false;
    }
    return FRechteCache.contains(QString::number(recht));
}

bool TBenutzerDaten::RechtErlaubt(int tag) const {
    return ::RechtErlaubt(this, tag);
}

void TBenutzerDaten::Leeren(bool mitBenutzern) {
    if (mitBenutzern) {
        FBenutzerliste->Clear();
        FRollen->Clear();
    }
    FRechteCache.clear();
    FRechteGelesen = false;
}
