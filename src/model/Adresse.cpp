/*
 * Keeps an address's place as an identifier only; Ort looks the entry up in the application data
 * on each call, so the place object is neither owned nor cached. The plain setters mark the
 * address dirty even when the value stays the same, and the two residence flags are views of the
 * single number that SetWohnsitzNr stores.
 */
#include "model/Adresse.h"
#include "model/TextLaengen.h"

#include "model/ApplicationData.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/Person.h"

TAdresse::TAdresse() = default;

TAdresse::~TAdresse() = default;

void TAdresse::SetOPNV(const QString& value) {
    FOPNV = value;
    SetDirty(true);
}

void TAdresse::SetWohnsitzNr(int value) {
    FWohnsitzNr = value;
    SetDirty(true);
}

TOrt* TAdresse::Ort() const {
    try {
        return AppData().FindOrt(FOrtId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TAdresse::SetOrt(TOrt* value) {
    if (value)
        FOrtId = value->OID();
    else
        FOrtId.SetNull();
    SetDirty(true);
}

void TAdresse::SetOrtId(const TOID& value) {
    FOrtId = value;
    SetDirty(true);
}

void TAdresse::SetStrasse(const QString& value) {
    FStrasse = value;
    SetDirty(true);
}

void TAdresse::SetHauptwohnsitz(bool value) {
    // Clearing acts only on a matching number: false turns 1 into 0, but leaves 2 as it is without
    // marking the address dirty.
    if (value)
        SetWohnsitzNr(1);
    else if (FWohnsitzNr == 1)
        SetWohnsitzNr(0);
}

void TAdresse::SetZweitwohnsitz(bool value) {
    if (value)
        SetWohnsitzNr(2);
    else if (FWohnsitzNr == 2)
        SetWohnsitzNr(0);
}

TPerson* TAdresse::Person() const {
    return TPerson::OfListItem(*this);
}

bool TAdresse::IsEmpty() const {
    if (!FStrasse.trimmed().isEmpty() || !FOPNV.trimmed().isEmpty())
        return false;
    const TOrt* ort = Ort();
    if (!ort)
        return true;
    bool valid = false;
    // An option text that is no number leaves valid false, and an address with a place then counts
    // as filled.
    const qint64 letzterWohnort = Options().LetzterWohnort().trimmed().toLongLong(&valid);
    return valid && ort->OID() == TOID(letzterWohnort);
}

bool TAdresse::IsValid(TtiObjectErrors& errors) const {
    errors.Clear();
    if (Deleted())
        return true;
    if (!Ort())
        errors.AddError(QStringLiteral("Ort"), QStringLiteral("Adresse: Es wurde kein Ort angegeben."));
    if (FStrasse.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Straße"), QStringLiteral("Adresse: Es wurde keine Straße angegeben."));
    TextLaengenPruefen(*this, QStringLiteral("Adresse"), errors);
    return errors.IsEmpty();
}

void TAdresse::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // Copies the identifier itself, so a reference whose place cannot be looked up survives the
    // copy.
    if (auto* other = qobject_cast<const TAdresse*>(&source))
        FOrtId = other->FOrtId;
}
