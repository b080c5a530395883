/*
 * Keeps the person, function and period of a membership and prepares the group copies that branch
 * kinds hold. KonferenzGruppenKopie clones a group, detaches the clone and has
 * KonferenzKopieSauber walk it, so that no object in it is left in a state that a save would
 * write. The two SetzeKonferenzGruppe functions fill the holder passed in by the caller: one
 * serves edits and marks the membership dirty, the other serves rows being read and does not.
 */
#include "model/Konferenzteilnahme.h"

#include "base/Exception.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"
#include "opf/Visitor.h"

namespace {

// Makes every object of the copy that a save would write clean.
class TVisKopieNichtSpeichern : public TtiVisitor {
public:
    // Keeps the walk inside what the copy owns; objects it merely refers to keep their state.
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return IsOwnedBranch(parent, candidate); }
    // Only the states that lead to a write are reset. Others, such as posEmpty, stay, so an unread
    // list in the copy can still be recognised as unread.
    bool AcceptsObject() override {
        const TPerObjectState state = Visited()->ObjectState();
        return state == posCreate || state == posUpdate || state == posDelete;
    }
    void Execute(TtiObject* visited) override { visited->SetObjectState(posClean); }
};

} // namespace

TKonferenzteilnahme::TKonferenzteilnahme() = default;

TKonferenzteilnahme::~TKonferenzteilnahme() = default;

void TKonferenzteilnahme::SetPerson(std::unique_ptr<TPerson> value) {
    if (value)
        value->SetOwner(nullptr);
    FPerson = std::move(value);
    SetDirty(true);
}

void TKonferenzteilnahme::SetFunktion(int value) {
    if (value < efTeilnehmer || value > efKeine)
        throw ERangeError(QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für die Funktion in einer "
                                         "Teilnehmerliste.")
                              .arg(value));
    FFunktion = static_cast<TZuordnungsListenFunktion>(value);
    SetDirty(true);
}

void TKonferenzteilnahme::SetVon(TDateTime value) {
    FVon = value;
    SetDirty(true);
}

void TKonferenzteilnahme::SetBis(TDateTime value) {
    FBis = value;
    SetDirty(true);
}

TtiObject* TKonferenzteilnahme::GetZuordnungsEbene() const {
    return GetParent(*this);
}

bool TKonferenzteilnahme::Aktiv(TDateTime jetzt) const {
    // Both ends are inclusive to the moment: with Bis at 31 July 00:00, a call for 31 July 08:00
    // gives false.
    return !(jetzt < FVon) && (FBis.IsEmpty() || !(jetzt > FBis));
}

void TKonferenzteilnahme::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // Dropped first, so that a source without a person leaves none here instead of the old one.
    FPerson.reset();
    auto* other = qobject_cast<const TKonferenzteilnahme*>(&source);
    if (other && other->FPerson) {
        std::unique_ptr<TPerson> kopie = other->FPerson->Clone();
        kopie->SetOwner(nullptr);
        // Stored directly and not through SetPerson, so this step does not mark the membership
        // dirty.
        FPerson = std::move(kopie);
    }
}

std::unique_ptr<TGruppe> KonferenzGruppenKopie(const TGruppe& gruppe) {
    std::unique_ptr<TGruppe> kopie = gruppe.Clone();
    // The clone's Owner would be the list the original sits in, which does not hold the clone.
    kopie->SetOwner(nullptr);
    KonferenzKopieSauber(*kopie);
    return kopie;
}

void KonferenzKopieSauber(TtiObject& kopie) {
    TVisKopieNichtSpeichern nichtSpeichern;
    kopie.Iterate(nichtSpeichern);
}

void SetzeKonferenzGruppe(TKonferenzteilnahme& teilnahme, std::unique_ptr<TGruppe>& gehalten, TGruppe* value) {
    if (!value)
        return;
    gehalten = KonferenzGruppenKopie(*value);
    teilnahme.SetDirty(true);
}

void SetzeKonferenzGruppeAusZeile(std::unique_ptr<TGruppe>& gehalten, const TOID& gruppeId) {
    auto kopie = std::make_unique<TGruppe>();
    // Only the identifier is filled in; the rest of the group keeps its defaults, so the object
    // serves as a reference and not for display.
    kopie->OID() = gruppeId;
    kopie->SetObjectState(posClean);
    gehalten = std::move(kopie);
}
