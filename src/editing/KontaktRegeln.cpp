/*
 * Holds the rules that contact views share: two sort orders, the single main contact, the
 * conversion of a bank contact to an IBAN, and the class and image for each kind. The methods keep
 * no state; they work on the contacts passed in and report through the given IUserInteraction.
 */
#include "editing/KontaktRegeln.h"

#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/VerkoIBAN.h"
#include "shell/ResDataModule.h"

int TKontaktRegeln::VergleichSchuelerGrid(const TKontakt& a, bool aEigen, const TKontakt& b, bool bEigen) {
    if (const int stufe = AnsiCompareText(QString::number(a.Berichtsstufe()), QString::number(b.Berichtsstufe())))
        return stufe;
    // At equal level the contact flagged as own comes first; the address decides only when both
    // flags agree.
    if (aEigen != bEigen)
        return aEigen ? -1 : 1;
    return AnsiCompareText(a.Adresse(), b.Adresse());
}

int TKontaktRegeln::VergleichPersonBaum(const TKontakt& a, const TKontakt& b) {
    if (a.Hauptkontakt() != b.Hauptkontakt())
        return a.Hauptkontakt() ? -1 : 1;
    // Levels 1 and 3 give -2, so the lower level leads among contacts with the same main flag.
    return a.Berichtsstufe() - b.Berichtsstufe();
}

bool TKontaktRegeln::EinzigerHauptkontakt(TKontakteListe& kontakte, const TKontakt& kontakt, IUserInteraction& user) {
    // A result of 0 ends silently; otherwise the user is told and true is returned.
    if (kontakte.SetzeEinzigenHauptkontakt(&kontakt) == 0)
        return false;
    user.Inform(QString(), QStringLiteral("Bisheriger Hauptkontakt der gleichen Art ist kein Hauptkontakt mehr"));
    return true;
}

// Returns true only when an address was set. Two of the caught errors go on to the dialog for
// manual entry; ECantConvertIsIBAN ends with a notice and no change.
bool TKontaktRegeln::BankZuIBAN(TKontakt& kontakt, TFormular formular, IUserInteraction& user,
                                const TIBANDialog& dialog) {
    if (kontakt.Art() != kaBank)
        return false;
    try {
        const QString iban = kontakt.BankToIBAN();
        // An empty or identical result counts as no change, so the address is not set again.
        if (iban.isEmpty() || iban == kontakt.Adresse())
            return false;
        kontakt.SetAdresse(iban);
        return true;
    } catch (const EIBANError& e) {
        user.Error(QString(), e.Message() + QStringLiteral("\r\n") +
                                  (formular == TFormular::Schueler
                                       ? QStringLiteral("Bitte im folgenden Dialog manuell eingeben!")
                                       : QStringLiteral("Bitte manuell eingeben!")));
    } catch (const ECantConvertIsIBAN& e) {
        user.Inform(QString(), e.Message());
        return false;
    } catch (const EBLZFileNotFound& e) {
        // Without the bank-code file the IBAN can still be built by hand in the dialog.
        user.Error(QString(), e.Message() + QStringLiteral("\r\n") +
                                  QStringLiteral("Die Verko-Installation ist unvollständig."));
    }
    // A missing dialog function counts like a cancelled one: the address stays as it was.
    const std::optional<QString> iban = dialog ? dialog(kontakt.Adresse()) : std::nullopt;
    if (!iban || iban->isEmpty())
        return false;
    kontakt.SetAdresse(*iban);
    return true;
}

std::unique_ptr<TKontakt> TKontaktRegeln::Neu(TKontaktArt art) {
    switch (art) {
    case kaTelefon:
        return TtiObject::CreateNew<TTelefonKontakt>();
    case kaEMail:
        return TtiObject::CreateNew<TEMailKontakt>();
    case kaBank:
        return TtiObject::CreateNew<TBankKontakt>();
    case kaFax:
        return TtiObject::CreateNew<TFaxKontakt>();
    }
    // Reached only by a value outside the four kinds, so a new kind needs its own case here and in
    // Bild, which returns -1 instead.
    return nullptr;
}

int TKontaktRegeln::Bild(TKontaktArt art) {
    switch (art) {
    case kaTelefon:
        return TResDataModule::cImgTelefon;
    case kaEMail:
        return TResDataModule::cImgEMail;
    case kaFax:
        return TResDataModule::cImgFax;
    case kaBank:
        return TResDataModule::cImgBank;
    }
    return -1;
}
