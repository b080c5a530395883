/*
 * Implements a catalogue entry with a code and a statistics flag. The setters mark the entry as
 * changed even when the value is the same, and validation compares the code with the other entries
 * of the owning list.
 */
#include "model/KennzahlBezeichnung.h"

#include "base/TextCase.h"
#include "model/KennzahlBezeichnungenListe.h"
#include "model/TextLaengen.h"

TKennzahlBezeichnung::TKennzahlBezeichnung() = default;

TKennzahlBezeichnung::~TKennzahlBezeichnung() = default;

void TKennzahlBezeichnung::SetKennzahl(const QString& value) {
    FKennzahl = value;
    SetDirty(true);
}

void TKennzahlBezeichnung::SetStatRel(bool value) {
    FStatRel = value;
    SetDirty(true);
}

bool TKennzahlBezeichnung::IsEmpty() const {
    return Bezeichnung().trimmed().isEmpty() && FKennzahl.trimmed().isEmpty();
}

bool TKennzahlBezeichnung::IsValid(TtiObjectErrors& errors) const {
    // An entry outside such a list skips the duplicate check; the checks further down still run.
    if (auto* liste = qobject_cast<const TKennzahlBezeichnungenListe*>(Owner())) {
        const QString eigene = UpperCase(FKennzahl.trimmed());
        for (int i = 0; i < liste->Count(); ++i) {
            const TKennzahlBezeichnung* andere = liste->Items(i);
            if (andere->OID() == OID())
                continue;
            // Codes are compared trimmed and in upper case, so "de " and "DE" count as the same.
            if (UpperCase(andere->Kennzahl().trimmed()) != eigene)
                continue;
            const QString message =
                QStringLiteral("BezeichnungenListe: Eine Bezeichnung mit der Kennzahl \"%1\" ist mehrfach vorhanden.")
                    .arg(FKennzahl);
            // Two entries with code "5" produce the same text, so checking both into one errors
            // object reports it once.
            if (!errors.HasMessage(message))
                errors.AddError(QStringLiteral("Kennzahl"), message);
            break;
        }
    }
    if (!Deleted() && FKennzahl.trimmed().isEmpty())
        errors.AddError(QStringLiteral("Kennzahl"),
                        QStringLiteral("Bezeichnung mit Kennzahl: Es wurde keine Kennzahl angegeben."));
    TextLaengenPruefen(*this,
                       DatensatzPraefix(*this, QStringLiteral("Bezeichnung mit Kennzahl"), {"Kennzahl", "Bezeichnung"}),
                       errors);
    // Errors already present on entry make the result false too.
    return errors.IsEmpty();
}
