/*
 * Stores and checks a person's contact entries, creates the subclass for a stored kind and turns
 * bank details into an IBAN. The conversion goes through the VerkoIBAN service, which keeps the
 * bank code and account number as state until IBAN() is read.
 */
#include "model/Kontakt.h"
#include "model/TextLaengen.h"

#include "model/Person.h"
#include "model/VerkoIBAN.h"

TKontakt::TKontakt() = default;

TKontakt::~TKontakt() = default;

void TKontakt::SetAdresse(const QString& value) {
    FAdresse = value;
    SetDirty(true);
}

void TKontakt::SetNurIntern(bool value) {
    fNurIntern = value;
    SetDirty(true);
}

void TKontakt::SetBerichtsstufe(int value) {
    if (value < 0 || value > 9)
        throw Exception(QStringLiteral("Die Berichtsstufe muss zwischen 0 und 9 liegen."));
    fBerichtsstufe = value;
    SetDirty(true);
}

void TKontakt::SetHauptkontakt(bool value) {
    fHauptkontakt = value;
    SetDirty(true);
}

TPerson* TKontakt::Person() const {
    return TPerson::OfListItem(*this);
}

bool TKontakt::IsEmpty() const {
    return FAdresse.trimmed().isEmpty();
}

bool TKontakt::IsValid(TtiObjectErrors& errors) const {
    // Drops whatever the caller had collected before, so the result speaks for this contact alone.
    errors.Clear();
    if (!Deleted() && IsEmpty())
        errors.AddError(QStringLiteral("Adresse"),
                        QStringLiteral("Kontakt: Es wurden keine Kontaktinformationen angegeben."));
    if (!Deleted())
        TextLaengenPruefen(*this, QStringLiteral("Kontakt"), errors);
    return errors.IsEmpty();
}

QString TKontakt::BankToIBAN() const {
    if (Art() != kaBank)
        return QString();
    // Tested before the scan, so that the caller can tell a text that is already an IBAN
    // (exception) from one that is not recognised (empty result).
    if (TVerkoIBAN::CheckIBAN(FAdresse, false))
        throw ECantConvertIsIBAN(FAdresse + QStringLiteral(" ist bereits korrekte IBAN"));
    TVerkoIBAN& service = VerkoIBAN();
    if (service.Autoscan(FAdresse, true))
        return service.IBAN();
    return QString();
}

QString TKontakt::BankToIBAN(const QString& cBLZ, const QString& cKto) const {
    if (Art() != kaBank)
        return QString();
    TVerkoIBAN& service = VerkoIBAN();
    // Both values must be set before IBAN(), which takes no arguments and works from the service's
    // state.
    service.SetBLZ(cBLZ);
    service.SetKontonummer(cKto);
    return service.IBAN();
}

// The text is used only for the error message; the new contact comes back with an empty Adresse,
// which the caller has to fill.
std::unique_ptr<TKontakt> CreateKontakt(int art, const QString& adresse) {
    switch (art) {
    case kaTelefon:
        return std::make_unique<TTelefonKontakt>();
    case kaEMail:
        return std::make_unique<TEMailKontakt>();
    case kaBank:
        return std::make_unique<TBankKontakt>();
    case kaFax:
        return std::make_unique<TFaxKontakt>();
    default:
        throw Exception(QStringLiteral("Unbekannte Kontaktart %1 für Kontakt %2").arg(art).arg(adresse));
    }
}
