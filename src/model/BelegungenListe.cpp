/*
 * Builds the list's caption from its owner, going from the year record to its pupil; if either is
 * missing, the plain word remains, so an unowned list has a caption too.
 */
#include "model/BelegungenListe.h"

#include "model/Jahrgangsdaten.h"
#include "model/Schueler.h"

TBelegungenListe::TBelegungenListe() = default;

TBelegungenListe::~TBelegungenListe() = default;

QString TBelegungenListe::Caption() const {
    const QString belegungen = QStringLiteral("Belegungen");
    const auto* jahrgangsdaten = qobject_cast<const TJahrgangsdaten*>(Owner());
    const TSchueler* schueler = jahrgangsdaten ? jahrgangsdaten->GetSchueler() : nullptr;
    return schueler ? schueler->Caption() + QStringLiteral(" - ") + belegungen : belegungen;
}
