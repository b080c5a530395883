/*
 * Holds one guardian's membership with its function, period and further councils. The setters mark
 * the object dirty, SetFunktion only on a real change. The guardian is held by unique_ptr with its
 * Owner kept null, both when it is handed in and when it is copied.
 */
#include "model/Elternschaft.h"

#include "base/Exception.h"
#include "model/Verantwortlicher.h"

TElternschaft::TElternschaft() = default;

// Defined here because the unique_ptr needs the complete TVerantwortlicher to free it; the header
// only declares that class.
TElternschaft::~TElternschaft() = default;

void TElternschaft::SetVerantwortlicher(std::unique_ptr<TVerantwortlicher> value) {
    if (value)
        value->SetOwner(nullptr);
    // Frees the former guardian, so pointers obtained earlier from Verantwortlicher() are no
    // longer valid.
    FVerantwortlicher = std::move(value);
    SetDirty(true);
}

void TElternschaft::SetFunktion(int value) {
    if (value == FFunktion)
        return;
    if (value < efTeilnehmer || value > efKeine)
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für die Funktion in einer Elternschaft.")
                .arg(value));
    FFunktion = static_cast<TZuordnungsListenFunktion>(value);
    SetDirty(true);
}

void TElternschaft::SetVon(TDateTime value) {
    FVon = value;
    SetDirty(true);
}

void TElternschaft::SetBis(TDateTime value) {
    FBis = value;
    SetDirty(true);
}

void TElternschaft::SetKreiselternrat(bool value) {
    FKreiselternrat = value;
    SetDirty(true);
}

void TElternschaft::SetStadtelternrat(bool value) {
    FStadtelternrat = value;
    SetDirty(true);
}

void TElternschaft::SetLandeselternrat(bool value) {
    FLandeselternrat = value;
    SetDirty(true);
}

bool TElternschaft::Aktiv(TDateTime jetzt) const {
    // Both bounds count as active. With Bis at 31 July 00:00, that moment is still active, 08:00
    // the same day is not.
    return !(jetzt < FVon) && (FBis.IsEmpty() || !(jetzt > FBis));
}

QString TElternschaft::WeitereFunktionen() const {
    QStringList raete;
    if (FKreiselternrat)
        raete << QStringLiteral("im Kreiselternrat");
    if (FStadtelternrat)
        raete << QStringLiteral("im Stadtelternrat");
    if (FLandeselternrat)
        raete << QStringLiteral("im Landeselternrat");
    return raete.join(QStringLiteral(", "));
}

void TElternschaft::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    auto* other = qobject_cast<const TElternschaft*>(&source);
    if (!other)
        return;
    if (!other->FVerantwortlicher) {
        FVerantwortlicher.reset();
        return;
    }
    if (!FVerantwortlicher)
        FVerantwortlicher = std::make_unique<TVerantwortlicher>();
    // Copies into the held object, so the two memberships do not share a guardian and an existing
    // one keeps its address.
    FVerantwortlicher->Assign(*other->FVerantwortlicher);
    FVerantwortlicher->SetOwner(nullptr);
}
