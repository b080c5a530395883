#include "model/Schulelternschaft.h"

#include "base/Exception.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"
#include "opf/Visitor.h"

namespace {

// The held group is a reference copy: written with the membership it would insert, update or delete the group and
// what it owns (its parent body included) a second time. Every object of the copy that would be written is made
// clean.
class TVisNichtSpeichern : public TtiVisitor {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return IsOwnedBranch(parent, candidate); }
    bool AcceptsObject() override {
        const TPerObjectState state = Visited()->ObjectState();
        return state == posCreate || state == posUpdate || state == posDelete;
    }
    void Execute(TtiObject* visited) override { visited->SetObjectState(posClean); }
};

} // namespace

TSchulelternschaft::TSchulelternschaft() : fGruppeID(std::make_unique<TGruppe>()) {}

TSchulelternschaft::~TSchulelternschaft() = default;

void TSchulelternschaft::SetGruppeID(TGruppe* value) {
    if (!value)
        return;
    std::unique_ptr<TGruppe> kopie = value->Clone();
    // The copy's Owner would be the list the original sits in, which does not hold the copy.
    kopie->SetOwner(nullptr);
    TVisNichtSpeichern nichtSpeichern;
    kopie->Iterate(nichtSpeichern);
    fGruppeID = std::move(kopie);
    fGruppenBezeichnung = value->Bezeichnung();
    SetDirty(true);
}

void TSchulelternschaft::SetGruppeIdFromRow(const TOID& gruppeId) {
    fGruppeID->OID() = gruppeId;
}

void TSchulelternschaft::AssignClassProps(const TtiObject& source) {
    TElternschaft::AssignClassProps(source);
    if (const auto* quelle = qobject_cast<const TSchulelternschaft*>(&source))
        fInGruppenelternschaft = quelle->fInGruppenelternschaft;
}

TSchulgliederung* TSchulelternschaft::Schulgliederung() const {
    TtiObject* parent = GetParent(*this);
    if (!parent)
        return nullptr;
    auto* schulgliederung = qobject_cast<TSchulgliederung*>(parent);
    if (!schulgliederung)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    return schulgliederung;
}
