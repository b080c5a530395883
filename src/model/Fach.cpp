/*
 * Keeps a subject's values and their dirty mark, checks them and saves them. The setters store
 * first and then mark dirty. IsValid looks beyond the subject at its neighbours in the owning
 * list, and Save carries deleted conference references over to the memberships in the
 * application's school years.
 */
#include "model/Fach.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "model/ApplicationData.h"
#include "model/FachFachkonferenzteilnahmeRefListe.h"
#include "model/FaecherListe.h"
#include "model/ObjectHelpers.h"
#include "model/SchuljahrListe.h"
#include "model/TextLaengen.h"
#include "opf/Visitor.h"

namespace {

// For comparison only; the stored code keeps its spelling. Blank codes all become the empty text,
// so two subjects without a code match each other.
QString VergleichsKennzahl(const QString& kennzahl) {
    return UpperCase(kennzahl.trimmed());
}

} // namespace

TFach::TFach() : FFachkonferenzTeilnehmerRef(MakeOwned<TFachFachkonferenzteilnahmeRefListe>()) {}

TFach::~TFach() = default;

void TFach::SetKategorie(TFachKategorie value) {
    // Tested before the assignment, so a refused value leaves both the category and the dirty mark
    // as they were.
    if (int(value) > int(fkIslam))
        throw ERangeError(QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für eine Fachkategorie.")
                              .arg(int(value)));
    FKategorie = value;
    SetDirty(true);
}

void TFach::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TFach::SetKennzahl(const QString& value) {
    FKennzahl = value;
    SetDirty(true);
}

void TFach::SetAusgewaehlt(bool value) {
    FAusgewaehlt = value;
    SetDirty(true);
}

void TFach::SetStatRel(bool value) {
    FStatRel = value;
    SetDirty(true);
}

void TFach::SetFachfolge(int value) {
    FFachfolge = value;
    SetDirty(true);
}

void TFach::SetFachkonferenz(bool value) {
    FFachkonferenz = value;
    SetDirty(true);
}

bool TFach::IsEmpty() const {
    return !FStatRel && FKennzahl.trimmed().isEmpty() && FBezeichnung.trimmed().isEmpty() && FKategorie == fkSonstige;
}

bool TFach::IsValid(TtiObjectErrors& errors) const {
    if (const auto* liste = qobject_cast<const TFaecherListe*>(Owner())) {
        const QString eigene = VergleichsKennzahl(FKennzahl);
        for (const TFach* anderes : *liste) {
            // An entry with the same identifier counts as this very subject and not as a duplicate
            // of it.
            if (anderes == this || anderes->OID() == OID() || VergleichsKennzahl(anderes->Kennzahl()) != eigene)
                continue;
            // The code as the first of the pair in the list stores it, so that both members of a pair build the
            // same text and the pair reports once (en and " EN " are one duplicate).
            const TFach* erstes = liste->IndexOf(anderes) < liste->IndexOf(this) ? anderes : this;
            const QString text =
                QStringLiteral("FaecherListe: Ein Fach mit der Kennzahl \"%1\" ist mehrfach vorhanden.")
                    .arg(erstes->Kennzahl());
            // Reporting a pair once relies on the caller collecting the errors of both members in
            // the same object.
            if (!errors.HasMessage(text))
                errors.AddError(QStringLiteral("Kennzahl"), text);
            // One partner is enough. With three equal codes at positions 0, 1 and 2, the first
            // meets 1 and the others meet 0, so all three build the text from the code at 0 and a
            // single error remains.
            break;
        }
    }
    // Only the required fields are waived for a deleted subject; the duplicate test above and the
    // length test below still run for it.
    if (ObjectState() != posDelete && ObjectState() != posDeleted) {
        const bool ohneName = FBezeichnung.trimmed().isEmpty();
        const bool ohneKennzahl = FKennzahl.trimmed().isEmpty();
        // Each single message names the subject by its other field. With both blank there is
        // nothing to name it by, hence one joint error.
        if (ohneName && ohneKennzahl) {
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Fach: Kennzahl und Bezeichnung wurden nicht angegeben."));
        } else {
            if (ohneName)
                errors.AddError(QStringLiteral("Bezeichnung"),
                                QStringLiteral("Fach \"%1\": Es wurde keine Bezeichnung angegeben.").arg(FKennzahl));
            if (ohneKennzahl)
                errors.AddError(QStringLiteral("Kennzahl"),
                                QStringLiteral("Fach \"%1\": Es wurde keine Kennzahl angegeben.").arg(FBezeichnung));
        }
    }
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Fach"), {"Kennzahl", "Bezeichnung"}), errors);
    return errors.IsEmpty();
}

// The cast is unchecked, so source must be a TFach. The reference list is assigned into the list
// this subject already owns; the two subjects do not share one.
void TFach::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    FFachkonferenzTeilnehmerRef->Assign(*static_cast<const TFach&>(source).FFachkonferenzTeilnehmerRef);
}

void TFach::Save() {
    // Has to come first: the loop below acts on references already in posDeleted, and one still in
    // posDelete would be passed over.
    TBaseObject::Save();
    TSchuljahrListe* schuljahre = AppData().SchuljahrListe();
    if (!schuljahre)
        return;
    for (const TFachFachkonferenzteilnahmeRef* referenz : *FFachkonferenzTeilnehmerRef) {
        if (referenz->ObjectState() != posDeleted)
            continue;
        // A membership that is not found among these school years needs no change and is skipped.
        if (TtiObject* teilnahme = FindInHierarchy(*schuljahre, [referenz](const TtiObject* object) {
                return referenz->FindeFachkonferenzteilnahme(object);
            }))
            teilnahme->SetObjectState(posDeleted);
    }
}
