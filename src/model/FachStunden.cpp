/*
 * Holds a teacher's hours together with the identifiers of a subject and a preset. Both are looked
 * up in the school's lists on every call, so no pointer into those lists is kept. The
 * designations, IsEmpty and IsValid build on these look-ups, which makes an identifier that no
 * longer resolves count as no entry.
 */
#include "model/FachStunden.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Lehrer.h"
#include "model/Schule.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"

TFachStunden::TFachStunden() = default;

TFachStunden::~TFachStunden() = default;

TFach* TFachStunden::GetFach() const {
    // The try spans the whole chain from the application data to the list, so a failure at any
    // step reads as "no subject" and callers have to test the result.
    try {
        if (FFachId.IsNull())
            return nullptr;
        return AppData().Schule()->Faecher()->Find(FFachId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TFachStunden::SetFach(TFach* value) {
    if (value)
        FFachId = value->OID();
    else
        FFachId.SetNull();
    SetDirty(true);
}

void TFachStunden::SetStunden(double value) {
    FStunden = value;
    SetDirty(true);
}

TSchulformVorgaben* TFachStunden::SchulformVorgabe() const {
    try {
        if (FSchulformVorgabeID.IsNull())
            return nullptr;
        return AppData().Schule()->SchulformVorgaben()->Find(FSchulformVorgabeID);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TFachStunden::SetSchulformVorgabe(TSchulformVorgaben* value) {
    if (value)
        FSchulformVorgabeID = value->OID();
    else
        FSchulformVorgabeID.SetNull();
    SetDirty(true);
}

// Goes up two levels, from the item to its list and from the list to the teacher. An item that is
// in no list raises the exception too.
TLehrer* TFachStunden::Lehrer() const {
    const TtiObject* list = Owner();
    auto* lehrer = list ? qobject_cast<TLehrer*>(list->Owner()) : nullptr;
    if (!lehrer)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    return lehrer;
}

QString TFachStunden::GetFachbezeichnung() const {
    const TFach* fach = GetFach();
    return fach ? fach->Bezeichnung() : QString();
}

QString TFachStunden::GetSchulformVorgabeBezeichnung() const {
    const TSchulformVorgaben* vorgabe = SchulformVorgabe();
    return vorgabe ? vorgabe->Bezeichnung() : QString();
}

// Judged by the designations, not the identifiers: 0 hours with a stored subject whose name is
// blank still counts as empty.
bool TFachStunden::IsEmpty() const {
    return FStunden == 0 && GetFachbezeichnung().trimmed().isEmpty() &&
           GetSchulformVorgabeBezeichnung().trimmed().isEmpty();
}

bool TFachStunden::IsValid(TtiObjectErrors& errors) const {
    // Drops whatever the caller had collected, so a caller gathering the errors of several items
    // needs a separate object for each.
    errors.Clear();
    if (!Deleted() && !GetFach())
        errors.AddError(QStringLiteral("Fach"), QStringLiteral("Fachstunden: Es wurde kein Fach angegeben."));
    return errors.IsEmpty();
}

void TFachStunden::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // A source of another class leaves both identifiers unchanged. They are copied without the
    // setters, which would look up the objects' identifiers and mark dirty.
    if (auto* other = qobject_cast<const TFachStunden*>(&source)) {
        FFachId = other->FFachId;
        FSchulformVorgabeID = other->FSchulformVorgabeID;
    }
}
