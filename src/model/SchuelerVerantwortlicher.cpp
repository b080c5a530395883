/*
 * Keeps a guardian in step with its link when the link is deleted or copied. SetObjectState passes
 * a deletion on where no other pupil needs the guardian, and AssignClassProps goes through
 * SetVerantwortlicher for a clone, so that it too ends up without an Owner.
 */
#include "model/SchuelerVerantwortlicher.h"

#include "base/Exception.h"
#include "model/ObjectHelpers.h"

TSchuelerVerantwortlicher::TSchuelerVerantwortlicher() = default;

TSchuelerVerantwortlicher::~TSchuelerVerantwortlicher() = default;

void TSchuelerVerantwortlicher::SetVerantwortlicher(std::unique_ptr<TVerantwortlicher> value) {
    if (value)
        value->SetOwner(nullptr);
    FVerantwortlicher = std::move(value);
}

void TSchuelerVerantwortlicher::SetObjectState(TPerObjectState state) {
    // Taken before the base call overwrites it: only a real change to posDelete goes on, so
    // setting the same state again does not query the database twice.
    const TPerObjectState before = ObjectState();
    TBaseObject::SetObjectState(state);
    if (before == state || state != posDelete || !FVerantwortlicher || FVerantwortlicher->Deleted())
        return;
    TtiObject* parent = GetParent(*this);
    if (!parent || !parent->inherits("TSchueler"))
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    if (FVerantwortlicher->ExistsSchuelerExceptOf(qobject_cast<const TPerson*>(parent)))
        return;
    // A guardian that carries only its identifier holds no addresses, contacts or membership references yet;
    // deleted unread, their rows would stay behind pointing at a person that is gone.
    FVerantwortlicher->EnsureChildrenLoaded();
    FVerantwortlicher->SetDeleted(true);
}

void TSchuelerVerantwortlicher::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    auto* other = qobject_cast<const TSchuelerVerantwortlicher*>(&source);
    if (!other)
        return;
    // Assigning in place keeps the guardian object, so pointers handed out by Verantwortlicher()
    // stay valid in this case; the other two replace or free it.
    if (FVerantwortlicher && other->FVerantwortlicher)
        FVerantwortlicher->Assign(*other->FVerantwortlicher);
    else if (other->FVerantwortlicher)
        SetVerantwortlicher(other->FVerantwortlicher->Clone());
    else
        FVerantwortlicher.reset();
}
