/*
 * Gives helpers that work on any framework object without knowing its class. The searches run a
 * visitor over what the start object owns and stop at the first hit. The comparison goes through
 * the properties Qt's meta object lists, and the read helpers decide by the object's state alone.
 */
#include "model/ObjectHelpers.h"

#include "opf/OPFManager.h"
#include "opf/ObjectList.h"
#include "opf/Visitor.h"

#include <QtCore/QMetaProperty>

namespace {

// The first object of the walk over what the start owns that the predicate takes.
class TVisFindFirst : public TtiVisitor {
public:
    // Only a reference to the predicate is kept, so it must outlive the visitor; FindInHierarchy
    // ensures this by using both within one call.
    explicit TVisFindFirst(const std::function<bool(const TtiObject*)>& matches) : FMatches(matches) {}
    TtiObject* Found() const { return FFound; }

    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override { return IsOwnedBranch(parent, candidate); }
    bool AcceptsObject() override { return !FFound && FMatches(Visited()); }
    void Execute(TtiObject* visited) override {
        FFound = visited;
        FContinueVisiting = false;
    }

private:
    const std::function<bool(const TtiObject*)>& FMatches;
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
    return FindInHierarchy(start, [&oid](const TtiObject* object) { return object->OID() == oid; });
}

TtiObject* FindInHierarchy(TtiObject& start, const std::function<bool(const TtiObject*)>& matches) {
    TVisFindFirst visitor(matches);
    start.Iterate(visitor);
    return visitor.Found();
}

bool PublishedValuesEqual(const TtiObject& a, const TtiObject& b) {
    const QMetaObject* meta = a.metaObject();
    if (meta != b.metaObject())
        return false;
    // Starting at the offset of TtiObject leaves out QObject's own objectName.
    for (int i = TtiObject::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant left = property.read(&a);
        const QVariant right = property.read(&b);
        // Comparing the pointers themselves would make two loaded copies of one stored object
        // count as different.
        if (property.metaType().flags() & QMetaType::PointerToQObject) {
            const auto* x = qobject_cast<const TtiObject*>(left.value<QObject*>());
            const auto* y = qobject_cast<const TtiObject*>(right.value<QObject*>());
            if ((x ? x->OID() : TOID()) != (y ? y->OID() : TOID()))
                return false;
            continue;
        }
        if (left != right)
            return false;
    }
    return true;
}

void ForceAsCreate(TtiObject& object) {
    // The identifier is replaced before the state is set, so the copy no longer shares the
    // original's identifier once it counts as new.
    object.OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
    object.SetObjectState(posCreate);
}

bool ReadIfEmpty(TtiObject& object) {
    if (object.ObjectState() != posEmpty)
        return false;
    object.Read();
    return true;
}

bool ReadIfIncomplete(TtiObject& object) {
    if (object.ObjectState() != posEmpty && object.ObjectState() != posPK)
        return false;
    object.Read();
    return true;
}
