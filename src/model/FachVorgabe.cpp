/*
 * Keeps a group's subject rule as a period and two identifiers, which are resolved in the
 * application's lists when asked for. Erfuellt compares two rules without any look-up, and
 * Durchsetzen hands the rule to the group's year records, which do the work.
 */
#include "model/FachVorgabe.h"

#include "base/Exception.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/Kurs.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"

TFachVorgabe::TFachVorgabe() = default;

TFachVorgabe::~TFachVorgabe() = default;

void TFachVorgabe::SetBis(int value) {
    // The limit depends on the current other end, so when both ends change, the order of SetVon
    // and SetBis can matter.
    FBis = KlemmeBis(value, FVon);
    SetDirty(true);
}

void TFachVorgabe::SetVon(int value) {
    FVon = KlemmeVon(value, FBis);
    SetDirty(true);
}

TFach* TFachVorgabe::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    try {
        return AppData().Schule()->Faecher()->Find(FFachId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TFachVorgabe::SetFach(TFach* value) {
    if (value)
        FFachId = value->OID();
    else
        FFachId.SetNull();
    SetDirty(true);
}

TLehrer* TFachVorgabe::GetLehrer() const {
    if (FLehrerId.IsNull())
        return nullptr;
    // Nothing is caught here, unlike in GetFach: an exception from the look-up reaches the caller.
    return AppData().LehrerListe()->Find(FLehrerId);
}

void TFachVorgabe::SetLehrer(TLehrer* value) {
    if (value)
        FLehrerId = value->OID();
    else
        FLehrerId.SetNull();
    SetDirty(true);
}

void TFachVorgabe::SetFremdsprachenTyp(TFremdsprachenTyp value) {
    if (int(value) > int(fstSonstige))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache.")
                .arg(int(value)));
    FFremdsprachenTyp = value;
    SetDirty(true);
}

TGruppe* TFachVorgabe::GetGruppe() const {
    return qobject_cast<TGruppe*>(GetParent(*this));
}

bool TFachVorgabe::IsEmpty() const {
    return FVon == 1 && FBis == 2 && FFachId.IsNull();
}

bool TFachVorgabe::IsValid(TtiObjectErrors& errors) const {
    // Tests the stored identifier only; a subject that no longer resolves in the school's list is
    // not reported here.
    if (ObjectState() != posDelete && ObjectState() != posDeleted && FFachId.IsNull())
        errors.AddError(QStringLiteral("Fach"), QStringLiteral("Fachvorgabe: Es wurde kein Fach angegeben."));
    return errors.IsEmpty();
}

bool TFachVorgabe::Erfuellt(const TFachVorgabe& andere) const {
    // Both ends are inclusive: a rule for 1 to 4 covers one for 2 to 3 or 1 to 4, but not one for
    // 3 to 5, as 4 is below 5. Teacher and language type play no part.
    return FFachId == andere.FachId() && andere.Von() >= FVon && FBis >= andere.Bis();
}

void TFachVorgabe::Durchsetzen(TGruppe& gruppe) const {
    // Works on the group passed in; the rule's own parent is not consulted.
    gruppe.Jahrgangsdaten()->FachvorgabeDurchsetzen(*this);
}

void TFachVorgabe::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    const auto& quelle = static_cast<const TFachVorgabe&>(source);
    FFachId = quelle.FFachId;
    FLehrerId = quelle.FLehrerId;
    // Assigned directly, since SetVon and SetBis would limit each value against this rule's old
    // other end and could alter the copied period.
    FVon = quelle.FVon;
    FBis = quelle.FBis;
}
