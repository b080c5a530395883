/*
 * Validates a special-needs entry, first against the other entries of the list that owns it, then
 * by its text lengths. An entry without such a list skips the comparison.
 */
#include "model/Sonderpaed.h"

#include "base/TextCase.h"
#include "model/TextLaengen.h"

bool TSonderpaed::IsValid(TtiObjectErrors& errors) const {
    if (const auto* liste = qobject_cast<const TSonderpaedListe*>(Owner())) {
        const QString eigene = UpperCase(Bezeichnung().trimmed());
        for (int i = liste->Count() - 1; i >= 0; --i) {
            const TSonderpaed* andere = liste->Items(i);
            if (andere->OID() == OID())
                continue;
            if (UpperCase(andere->Bezeichnung().trimmed()) == eigene) {
                const QString meldung = QStringLiteral("SonderPaed: Eine Bezeichnung \"%1\" ist mehrfach vorhanden.")
                                            .arg(Bezeichnung().trimmed());
                // The message quotes this entry's own spelling, so "Lernen" twice is reported
                // once, but "Lernen" and "LERNEN" give two messages.
                if (!errors.HasMessage(meldung))
                    errors.AddError(QStringLiteral("SonderPaed"), meldung);
                break;
            }
        }
    }
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Bezeichnung"), {"Bezeichnung"}), errors);
    // Also false when errors already held entries before this call.
    return errors.IsEmpty();
}
