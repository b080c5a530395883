#include "model/BelegungenListe.h"

#include "model/Jahrgangsdaten.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"

TBelegungenListe::TBelegungenListe() = default;

TBelegungenListe::~TBelegungenListe() = default;

QString TBelegungenListe::Caption() const {
    const QString belegungen = QStringLiteral("Belegungen");
    const TtiObject* jahrgangsdaten = qobject_cast<const TJahrgangsdaten*>(Owner());
    // A pupil's record sits in the pupil's list: the pupil is the record's parent.
    const auto* schueler = jahrgangsdaten ? qobject_cast<const TSchueler*>(GetParent(*jahrgangsdaten)) : nullptr;
    return schueler ? schueler->Caption() + QStringLiteral(" - ") + belegungen : belegungen;
}
