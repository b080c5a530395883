#include "model/ObjectHelpers.h"

#include "opf/OPFManager.h"
#include "opf/ObjectList.h"
#include "opf/Visitor.h"

namespace {

class TVisFindByOID : public TtiVisitor {
public:
    explicit TVisFindByOID(const TOID& oid) : FOID(oid) {}
    TtiObject* Found() const { return FFound; }

    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return IsOwnedBranch(parent, candidate); }
    bool AcceptsObject() override { return !FFound && Visited()->OID() == FOID; }
    void Execute(TtiObject* visited) override {
        FFound = visited;
        FContinueVisiting = false;
    }

private:
    TOID FOID;
    TtiObject* FFound = nullptr;
};

} // namespace

TtiObject* GetParent(const TtiObject& object) {
    TtiObject* owner = object.Owner();
    if (qobject_cast<TtiObjectList*>(owner))
        return owner->Owner();
    return owner;
}

TtiObject* FindInHierarchy(TtiObject& start, const TOID& oid) {
    if (oid.IsNull())
        return nullptr;
    TVisFindByOID visitor(oid);
    start.Iterate(visitor);
    return visitor.Found();
}

void ForceAsCreate(TtiObject& object) {
    object.OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
    object.SetObjectState(posCreate);
}
