/*
 * Keeps one catalogue entry for a school form and checks it against its neighbours in the owning
 * list. Whether a form is chosen is not stored here but worked out on each call from the presets
 * of the school, so the answer follows changes to those presets at once.
 */
#include "model/Schulform.h"

#include "model/ApplicationData.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/TextLaengen.h"

TSchulform::TSchulform() = default;

TSchulform::~TSchulform() = default;

void TSchulform::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TSchulform::SetKennzahl(int value) {
    FKennzahl = value;
    SetDirty(true);
}

void TSchulform::SetKuerzel(const QString& value) {
    FKuerzel = value;
    SetDirty(true);
}

void TSchulform::SetStatRel(bool value) {
    FStatRel = value;
    SetDirty(true);
}

bool TSchulform::Ausgewaehlt() const {
    // A preset's form identifier is null at first, so without this test an entry lacking an
    // identifier would match such a preset.
    if (OID().IsNull())
        return false;
    for (const TSchulformVorgaben* vorgaben : *AppData().Schule()->SchulformVorgaben())
        if (vorgaben->SchulformId() == OID() && !vorgaben->Deleted())
            return true;
    return false;
}

bool TSchulform::IsEmpty() const {
    // The school is asked last: it may have to be read.
    return FBezeichnung.isEmpty() && FKuerzel.isEmpty() && FKennzahl == 0 && !FStatRel && !Ausgewaehlt();
}

bool TSchulform::IsValid(TtiObjectErrors& errors) const {
    // An entry whose owner is not such a list skips the comparison of codes.
    if (auto* liste = qobject_cast<const TSchulformenListe*>(Owner())) {
        for (const TSchulform* andere : *liste) {
            // The entry is recognised by identifier, not by address, so a copy with the same
            // identifier does not clash with its original.
            if (andere->OID() == OID() || andere->Kennzahl() != FKennzahl)
                continue;
            const QString message =
                QStringLiteral("SchulformenListe: Eine Schulform mit der Kennzahl \"%1\" ist mehrfach vorhanden.")
                    .arg(FKennzahl);
            // The text contains only the code, so two forms sharing code 5 and checked into the
            // same errors object yield one entry.
            if (!errors.HasMessage(message))
                errors.AddError(QStringLiteral("Kennzahl"), message);
            break;
        }
    }
    if (!Deleted()) {
        const bool ohneBezeichnung = FBezeichnung.trimmed().isEmpty();
        // Here -1 stands for a code not given, while 0 is treated as a code: without a
        // designation, -1 gives this joint message and 0 gives the one naming form "0".
        if (ohneBezeichnung && FKennzahl == -1) {
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Schulform: Kennzahl und Bezeichnung wurden nicht angegeben."));
        } else {
            if (ohneBezeichnung)
                errors.AddError(
                    QStringLiteral("Bezeichnung"),
                    QStringLiteral("Schulform \"%1\": Es wurde keine Bezeichnung angegeben.").arg(FKennzahl));
            if (FKuerzel.isEmpty())
                errors.AddError(QStringLiteral("Kuerzel"),
                                QStringLiteral("Schulform \"%1\": Es wurde kein Kürzel angegeben.").arg(FBezeichnung));
        }
    }
    // The length check also covers deleted forms, unlike the required fields above.
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Schulform"), {"Kuerzel", "Bezeichnung"}), errors);
    return errors.IsEmpty();
}
