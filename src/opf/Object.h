#pragma once
// Who owns what in the object model:
// - A list owns its items when OwnsObjects is true (the default): it holds them as std::unique_ptr and frees
//   them when they leave the list or the list goes. A list that does not own its items holds raw pointers; it
//   never frees them and never changes their Owner.
// - An object owns its child lists and child objects: it holds them as std::unique_ptr and makes itself their
//   Owner when it creates them (MakeOwned). So "owned" is checkable at run time (Owns): a child is owned by the
//   object it is reached from when its Owner() is that object, or when that object is a list that owns its items
//   and the child's Owner is the list's ItemOwner. The walks that must stay inside what an object owns (loading
//   on demand, marking deleted, marking new lists read, Dirty) use that test.
// - References to catalogue entries and to other people's objects are not owned: the referring object holds a raw
//   pointer or an identifier (or a stand-in copy that only carries the identifier), never frees what it does not
//   hold, and the referenced object's Owner stays its own owner's.
// - Owner() is a non-owning back pointer. QObject parent ownership is not used for model objects.
//
// Published properties are Q_PROPERTYs, declared in the model's field order. A Q_PROPERTY whose type is a pointer
// to a TtiObject subclass is object-valued, and it is one of two kinds, declared where the property is:
// - a child: Q_PROPERTY(TFoo* Name READ Name). The object holds what it returns; every walk (Iterate: reads,
//   saves, loading on demand, marking deleted) goes on into it;
// - a reference: Q_PROPERTY(TFoo* Name READ Name WRITE SetName STORED false), "not stored with this object":
//   what it returns belongs to someone else (a catalogue entry, a course of the branch, a teacher of the school,
//   the pupil behind a year record), and the object's own row stores only the identifier. No walk ever enters a
//   reference, nor calls its getter, so saving or reading an object never writes or reads what it refers to; a
//   reference that must be read or saved is read or saved on its own, where the caller decides.
// A list's items are children when the list owns them; the items of a list that does not own them are entered
// only when that list is itself where the walk starts. Every other readable and writable Q_PROPERTY is a simple
// property that Assign copies. A header that only forward declares such a class adds Q_MOC_INCLUDE("model/Foo.h"),
// because moc needs the complete type. Every concrete class declares Q_OBJECT and a Q_INVOKABLE default
// constructor: Clone and a list's Assign create new instances through the meta-object.
#include "opf/ObjectErrors.h"
#include "opf/ObjectState.h"
#include "opf/Oid.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <memory>
#include <type_traits>
#include <vector>

class TtiVisitor;
class TtiWalkPlan;

class TtiObject : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE TtiObject();
    ~TtiObject() override;

    // A new object ready to be stored: Owner := owner when given, posCreate, a new identifier from the generator
    // of the database (empty names: the defaults). Classes add their own steps by overriding InitNew.
    template <class T>
    static std::unique_ptr<T> CreateNew(TtiObject* owner = nullptr, const QString& databaseName = QString(),
                                        const QString& layerName = QString());

    TOID& OID() { return FOID; }
    const TOID& OID() const { return FOID; }

    TPerObjectState ObjectState() const { return FObjectState; }
    // Always notifies (ObjectStateChanged), even when the state stays the same. Virtual, so that a class can act
    // on its own state change and let failures of that reach the caller (a link that deletes its guardian).
    virtual void SetObjectState(TPerObjectState state);

    TtiObject* Owner() const { return FOwner; }
    virtual void SetOwner(TtiObject* owner);
    // Whether child, reached from this object, is owned by it (see the top of this header).
    virtual bool Owns(const TtiObject* child) const { return child && child->Owner() == this; }

    // Set on a list while its readers fill what its items own for all items at once (the pupils of a group's year
    // records, the members of a committee): a walk then enters the list's items but nothing below them.
    bool DefersItemChildren() const { return FDefersItemChildren; }
    void SetDefersItemChildren(bool value) { FDefersItemChildren = value; }

    // True when this object or any object it owns is in posCreate, posUpdate or posDelete. Virtual for a class whose
    // save also writes objects it holds without owning them (a pupil's linked guardians).
    virtual bool Dirty() const;
    // True: posEmpty -> posCreate (with a new identifier when it has none), posPK and posClean -> posUpdate, every
    // other state stays. False: posClean.
    virtual void SetDirty(bool value);
    // posDelete or posDeleted.
    bool Deleted() const;
    // True marks the object for deletion (posDelete; posDeleted when it was never stored). False does nothing.
    virtual void SetDeleted(bool value);

    QString ClassName() const;
    virtual QString Caption() const; // default: the class name
    // Class name, state and identifier, for debug texts.
    QString AsDebugString() const;
    // Adds what is wrong to errors (which it does not empty) and returns whether nothing is.
    virtual bool IsValid(TtiObjectErrors& errors) const;

    // A new instance of this object's class (through its Q_INVOKABLE default constructor), assigned from this.
    std::unique_ptr<TtiObject> Clone() const;
    template <class T> std::unique_ptr<T> CloneAs() const;
    // Copies the identifier and the state (without notifying), the owner when the source's owner is a list, every
    // simple published property, then the class properties (AssignClassProps). The source must be of this
    // object's class or of a class derived from it, or this object of a class derived from the source's; the
    // properties of the less derived class are copied.
    virtual void Assign(const TtiObject& source);

    // Walks this object and what hangs below it with the visitor (see TtiVisitor for the rules).
    void Iterate(TtiVisitor& visitor);
    // Walks several start objects with one visitor, in the given order, as one walk: an object reachable from two
    // of them is entered once. Each start is entered as a walk's start (no parent, depth 0, FContinueVisiting
    // true again). Null starts are skipped.
    static void Iterate(TtiVisitor& visitor, const std::vector<TtiObject*>& starts);
    // The same walk over what a plan recorded (TtiWalkPlan).
    static void Iterate(TtiVisitor& visitor, const TtiWalkPlan& plan);
    // The children of the walk from this object, in walk order: the values of the child properties (base classes
    // first, declaration order; null values left out; references never), then the items of a list that owns them.
    // Calls the getters of the child properties only.
    std::vector<TtiObject*> Children() const;
    // The names of the reference properties (STORED false) of a class, base classes first.
    static QStringList ReferenceProperties(const QMetaObject& meta);

    // The standard visitor groups on the default database: "StandardTask_Read", "StandardTask_ReadPK",
    // "StandardTask_ReadThis", "StandardTask_Save".
    virtual void Read();
    virtual void ReadPK();
    virtual void ReadThis();
    virtual void Save();

Q_SIGNALS:
    void ObjectStateChanged();

protected:
    // Copies what Assign's property copy does not reach: child lists, child objects, references, identifiers.
    virtual void AssignClassProps(const TtiObject& source);
    // The body of CreateNew, on a freshly constructed object.
    virtual void InitNew(TtiObject* owner, const QString& databaseName, const QString& layerName);
    // A new child that this object owns (its Owner is this object).
    template <class T> std::unique_ptr<T> MakeOwned() {
        auto child = std::make_unique<T>();
        child->SetOwner(this);
        return child;
    }

private:
    friend struct TtiObjectPropertyTables;
    TOID FOID;
    TPerObjectState FObjectState = posEmpty;
    bool FDefersItemChildren = false;
    TtiObject* FOwner = nullptr;
    // The walk's table of this object's class (Object.cpp), found on the first walk that enters it: every visitor of
    // a read or save run enters the same objects again.
    mutable std::atomic<const void*> FPropertyTable{nullptr};
};

// An owned child made on the first call of its getter, as MakeOwned would have made it with the owner. Every walk
// and every caller reaches it through the getter, so nothing can tell it from one made with the owner; objects read
// only to be captioned (the tree's pupils) never build their lists.
template <class T> class TtiLazyChild {
public:
    T* Get(const TtiObject& owner) const {
        if (!FChild) {
            FChild = std::make_unique<T>();
            FChild->SetOwner(const_cast<TtiObject*>(&owner));
        }
        return FChild.get();
    }
    // Whether the getter has been called (or a child put in place).
    bool Made() const { return FChild != nullptr; }
    void Reset(std::unique_ptr<T> value) { FChild = std::move(value); }

private:
    mutable std::unique_ptr<T> FChild;
};

// The objects that a walk from the starts enters, and from where, found once for the many walks of a visitor
// group whose visitors change no object tree (the save family: their statements write rows, and object states
// change only after the commit). Each of those walks then goes over what was recorded instead of asking every object
// for its children again; it still asks its visitor at every object, in the same order and with the same parent
// and depth, so statement order and what each visitor accepts stay as in a walk of its own. Only a plain tree is
// recorded: when an object is reached twice (one start inside another's tree), every walk of the plan is an
// ordinary walk over the starts. A recording calls the child getters that the ordinary walks would call when their
// visitors enter everything.
class TtiWalkPlan {
public:
    explicit TtiWalkPlan(const std::vector<TtiObject*>& starts);
    ~TtiWalkPlan();
    TtiWalkPlan(const TtiWalkPlan&) = delete;
    TtiWalkPlan& operator=(const TtiWalkPlan&) = delete;

    const std::vector<TtiObject*>& Starts() const { return FStarts; }
    // False when an object was reached twice: then the plan holds no objects.
    bool IsTree() const { return FIsTree; }
    // The objects recorded.
    std::size_t Count() const { return FNodes.size(); }

private:
    friend class TtiWalk;
    // In walk order (each object before its children); a start has depth 0 and no parent.
    struct TNode {
        TtiObject* Object = nullptr;
        TtiObject* Parent = nullptr;
        int Depth = 0;
        std::size_t End = 0; // the index after the object's subtree
        // The object's class and state, taken once for the visitors' tests: a save run keeps its objects, and their
        // states change only in Final, after the run; so the visitors of the group need not each look into every
        // object.
        const QMetaObject* Meta = nullptr;
        TPerObjectState State = posEmpty;
        int Kind = 0;             // the index of Meta and State in FKinds
        quint64 SubtreeKinds = 0; // a bit per kind (KindBit) of the object and everything below it
    };
    // Kinds from the 64th on share all bits: a subtree holding one is never passed over.
    static quint64 KindBit(int kind) { return kind < 64 ? quint64(1) << kind : ~quint64(0); }

    std::vector<TtiObject*> FStarts;
    std::vector<TNode> FNodes;
    // The classes and states the nodes have (a save run of pupils has some ten), each once.
    std::vector<std::pair<const QMetaObject*, TPerObjectState>> FKinds;
    quint64 FAllKinds = 0; // the bits of every node's kind
    bool FIsTree = true;
};

template <class T>
std::unique_ptr<T> TtiObject::CreateNew(TtiObject* owner, const QString& databaseName, const QString& layerName) {
    static_assert(std::is_base_of_v<TtiObject, T>);
    auto object = std::make_unique<T>();
    static_cast<TtiObject&>(*object).InitNew(owner, databaseName, layerName);
    return object;
}

template <class T> std::unique_ptr<T> TtiObject::CloneAs() const {
    static_assert(std::is_base_of_v<TtiObject, T>);
    std::unique_ptr<TtiObject> copy = Clone();
    if (!qobject_cast<T*>(copy.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}
