#include "opf/Object.h"

#include "opf/OPFManager.h"
#include "opf/ObjectList.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/Visitor.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Which properties of a class are children of the walk, which are references (never walked) and which are simple
// properties that Assign copies, found once per class. QObject's own properties (objectName) are none of them.
// A child property's getter, reached through the moc-generated static call of the class that declares it, with
// the property's index within that class.
struct TChildGetter {
    decltype(QMetaObject::Data::static_metacall) Call = nullptr;
    int LocalIndex = 0;
    int Index = 0;
};

struct TPropertyTable {
    const QMetaObject* Meta = nullptr;
    bool IsList = false;
    std::vector<TChildGetter> Children;
    std::vector<int> References;
    std::vector<int> Simple;
};

bool IsObjectProperty(const QMetaProperty& property) {
    const QMetaType type = property.metaType();
    if (!(type.flags() & QMetaType::PointerToQObject))
        return false;
    const QMetaObject* target = type.metaObject();
    return target && target->inherits(&TtiObject::staticMetaObject);
}

const TPropertyTable& BuildPropertyTable(const QMetaObject* meta) {
    static QMutex mutex;
    // Node-based: references to the tables stay valid while other classes are added.
    static std::unordered_map<const QMetaObject*, TPropertyTable> tables;
    QMutexLocker lock(&mutex);
    auto found = tables.find(meta);
    if (found != tables.end())
        return found->second;
    TPropertyTable& table = tables[meta];
    table.Meta = meta;
    table.IsList = meta->inherits(&TtiObjectList::staticMetaObject);
    for (int i = TtiObject::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable())
            continue;
        if (IsObjectProperty(property) && property.isStored()) {
            const QMetaObject* declaring = meta;
            while (declaring->superClass() && declaring->propertyOffset() > i)
                declaring = declaring->superClass();
            table.Children.push_back({declaring->d.static_metacall, i - declaring->propertyOffset(), i});
        } else if (IsObjectProperty(property))
            table.References.push_back(i);
        else if (property.isWritable() && !(property.metaType().flags() & QMetaType::PointerToQObject))
            table.Simple.push_back(i);
    }
    return table;
}

// Every walk asks for the table of each object it enters: a small lock-free cache per thread in front of the
// shared tables, whose entries never move or go.
const TPropertyTable& PropertyTable(const QMetaObject* meta) {
    struct TCached {
        const QMetaObject* Meta = nullptr;
        const TPropertyTable* Table = nullptr;
    };
    thread_local TCached cache[256];
    TCached& cached = cache[(std::uintptr_t(meta) >> 4) & 255];
    if (cached.Meta != meta) {
        cached.Table = &BuildPropertyTable(meta);
        cached.Meta = meta;
    }
    return *cached.Table;
}

} // namespace

// The table of an object's class, remembered in the object (and looked up again for another class: a walk from a
// constructor or destructor sees the class of that moment).
struct TtiObjectPropertyTables {
    static const TPropertyTable& Of(const TtiObject& object) {
        const QMetaObject* meta = object.metaObject();
        if (const auto* table =
                static_cast<const TPropertyTable*>(object.FPropertyTable.load(std::memory_order_relaxed));
            table && table->Meta == meta)
            return *table;
        const TPropertyTable& table = PropertyTable(meta);
        object.FPropertyTable.store(&table, std::memory_order_relaxed);
        return table;
    }
};

namespace {

// The getter called directly: the property's type is a pointer to a TtiObject subclass, so the value is a pointer
// that needs no QVariant, no property object, no conversion and no virtual call up the class chain. TtiObject
// derives from QObject alone, so a pointer to the subclass is a pointer to its QObject.
TtiObject* ObjectPropertyValue(const TtiObject* object, const TChildGetter& getter) {
    QObject* value = nullptr;
    int status = -1;
    void* argv[] = {&value, nullptr, &status};
    if (getter.Call)
        getter.Call(const_cast<TtiObject*>(object), QMetaObject::ReadProperty, getter.LocalIndex, argv);
    else
        QMetaObject::metacall(const_cast<TtiObject*>(object), QMetaObject::ReadProperty, getter.Index, argv);
    return static_cast<TtiObject*>(value);
}

// Calls visit for each child in walk order, reading each property and each list position only when its turn
// comes, so that what an earlier child's visit changed (items a read just added) is seen. References are left
// out, and so are the items of a list that does not own them unless the walk starts at that list. Stops when
// visit returns false and returns false then.
template <class F> bool ForEachChild(const TtiObject* object, bool isStart, F&& visit) {
    const TPropertyTable& table = TtiObjectPropertyTables::Of(*object);
    for (const TChildGetter& getter : table.Children)
        if (TtiObject* child = ObjectPropertyValue(object, getter); child && !visit(child))
            return false;
    if (!table.IsList)
        return true;
    const auto* list = static_cast<const TtiObjectList*>(object);
    if (isStart || list->OwnsObjects())
        for (int i = 0; i < list->Count(); ++i)
            if (!visit(list->Items(i)))
                return false;
    return true;
}

// The objects one walk has entered: open addressing over a power-of-two table of pointers, so that entering an
// object allocates nothing (a walk of a save group enters every object once per visitor of the group).
class TEnteredSet {
public:
    bool Contains(const TtiObject* object) const {
        if (FSlots.empty())
            return false;
        for (std::size_t i = Slot(object);; i = (i + 1) & (FSlots.size() - 1)) {
            if (FSlots[i] == object)
                return true;
            if (!FSlots[i])
                return false;
        }
    }
    // The object must not be in the set yet.
    void Insert(const TtiObject* object) {
        if ((FCount + 1) * 2 > FSlots.size())
            Grow(std::max<std::size_t>(64, FSlots.size() * 2));
        std::size_t i = Slot(object);
        while (FSlots[i])
            i = (i + 1) & (FSlots.size() - 1);
        FSlots[i] = object;
        ++FCount;
    }
    std::size_t Count() const { return FCount; }
    void Reserve(std::size_t count) {
        std::size_t size = 64;
        while (size < count * 2)
            size *= 2;
        if (size > FSlots.size())
            Grow(size);
    }

private:
    std::size_t Slot(const TtiObject* object) const {
        return (std::uintptr_t(object) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - FBits) & (FSlots.size() - 1);
    }
    void Grow(std::size_t size) {
        std::vector<const TtiObject*> old;
        old.swap(FSlots);
        FSlots.assign(size, nullptr);
        FBits = 0;
        while ((std::size_t(1) << FBits) < size)
            ++FBits;
        FCount = 0;
        for (const TtiObject* object : old)
            if (object)
                Insert(object);
    }

    std::vector<const TtiObject*> FSlots;
    std::size_t FCount = 0;
    int FBits = 0;
};

bool DirtyState(TPerObjectState state) {
    return state == posCreate || state == posUpdate || state == posDelete;
}

} // namespace

TtiObject::TtiObject() = default;

TtiObject::~TtiObject() = default;

void TtiObject::SetObjectState(TPerObjectState state) {
    FObjectState = state;
    Q_EMIT ObjectStateChanged();
}

void TtiObject::SetOwner(TtiObject* owner) {
    FOwner = owner;
}

bool TtiObject::Dirty() const {
    if (DirtyState(FObjectState))
        return true;
    return !ForEachChild(this, false, [this](TtiObject* child) { return !(Owns(child) && child->Dirty()); });
}

void TtiObject::SetDirty(bool value) {
    if (!value) {
        SetObjectState(posClean);
        return;
    }
    switch (FObjectState) {
    case posEmpty:
        // The identifier first: when the generator fails the object stays as it was.
        if (FOID.IsNull())
            FOID = TtiOPFManager::Get().OIDGenerator().NextOID();
        SetObjectState(posCreate);
        break;
    case posPK:
    case posClean:
        SetObjectState(posUpdate);
        break;
    default:
        break;
    }
}

bool TtiObject::Deleted() const {
    return FObjectState == posDelete || FObjectState == posDeleted;
}

void TtiObject::SetDeleted(bool value) {
    if (!value || Deleted())
        return;
    SetObjectState(FObjectState == posCreate ? posDeleted : posDelete);
}

QString TtiObject::ClassName() const {
    return QString::fromLatin1(metaObject()->className());
}

QString TtiObject::Caption() const {
    return ClassName();
}

QString TtiObject::AsDebugString() const {
    return QStringLiteral("%1, %2, OID %3").arg(ClassName(), ObjectStateAsString(FObjectState), FOID.AsString());
}

bool TtiObject::IsValid(TtiObjectErrors&) const {
    return true;
}

std::unique_ptr<TtiObject> TtiObject::Clone() const {
    QObject* instance = metaObject()->newInstance();
    auto* object = qobject_cast<TtiObject*>(instance);
    if (!object) {
        delete instance;
        throw EtiOPFProgrammerException(
            QStringLiteral("Clone: class %1 has no Q_INVOKABLE default constructor").arg(ClassName()));
    }
    std::unique_ptr<TtiObject> copy(object);
    copy->Assign(*this);
    return copy;
}

void TtiObject::Assign(const TtiObject& source) {
    if (&source == this)
        return;
    const QMetaObject* common = nullptr;
    if (source.metaObject()->inherits(metaObject()))
        common = metaObject();
    else if (metaObject()->inherits(source.metaObject()))
        common = source.metaObject();
    else
        throw EtiOPFProgrammerException(
            QStringLiteral("Assign: %1 cannot be assigned from %2").arg(ClassName(), source.ClassName()));

    FOID = source.FOID;
    FObjectState = source.FObjectState;
    if (qobject_cast<TtiObjectList*>(source.Owner()))
        SetOwner(source.Owner());
    for (int index : PropertyTable(common).Simple) {
        const QMetaProperty property = common->property(index);
        property.write(this, property.read(&source));
    }
    AssignClassProps(source);
}

void TtiObject::AssignClassProps(const TtiObject&) {}

void TtiObject::InitNew(TtiObject* owner, const QString& databaseName, const QString& layerName) {
    if (owner)
        SetOwner(owner);
    FObjectState = posCreate;
    FOID = TtiOPFManager::Get().OIDGenerator().NextOID(databaseName, layerName);
    if (tiLogEnabled(lsObjCreation))
        tiLog(lsObjCreation, QStringLiteral("CreateNew: ") + AsDebugString());
}

// One visitor's walk over an object tree. Every object is entered at most once per walk: the model refers in both
// directions (a group's year records refer back to the group), which would otherwise never end, and a save
// visitor that reached one object twice would write it twice.
class TtiWalk {
public:
    // The visitors of a group walk the same objects one after the other: each walk starts with room for as many
    // as the last one entered.
    explicit TtiWalk(TtiVisitor& visitor) : FVisitor(visitor) {}
    ~TtiWalk() {
        if (FReserved)
            LastSize() = FEntered.Count();
    }
    TtiWalk(const TtiWalk&) = delete;
    TtiWalk& operator=(const TtiWalk&) = delete;

    // The plan's record of the starts (the walk of a visitor that enters everything and accepts nothing).
    static void Record(TtiWalkPlan& plan) {
        // Room for as many as the last plan held: a save run records all its objects before its first statement.
        static thread_local std::size_t lastSize = 0;
        TEnteredSet entered;
        entered.Reserve(lastSize);
        // The room of the last plan freed on this thread, used again: a save run's plan of some thousand pupils
        // takes megabytes, which fresh memory would fault in page by page on every save.
        plan.FNodes.swap(SpareNodes());
        plan.FNodes.clear();
        plan.FNodes.reserve(lastSize);
        for (TtiObject* start : plan.FStarts) {
            if (!start)
                continue;
            const std::size_t first = plan.FNodes.size();
            if (!Record(plan, entered, nullptr, start, 0))
                return;
            plan.FAllKinds |= plan.FNodes[first].SubtreeKinds;
        }
        lastSize = plan.FNodes.size();
    }

    // A plan's nodes, emptied, keep their room for the next plan on the thread (the larger room is kept).
    static void GiveBack(std::vector<TtiWalkPlan::TNode>& nodes) {
        std::vector<TtiWalkPlan::TNode>& spare = SpareNodes();
        if (nodes.capacity() > spare.capacity()) {
            nodes.clear();
            spare.swap(nodes);
        }
    }

    // Each start as Run would walk it, over the plan's record of its tree (a plain tree: no object is reached twice,
    // so nothing needs the entered set).
    void Run(const TtiWalkPlan& plan) {
        const std::vector<TtiWalkPlan::TNode>& nodes = plan.FNodes;
        // Once the visitor's rule is known (AcceptsOnly), it is asked only about the kinds of node it may accept,
        // and a subtree without one is passed over: its EntersBranch only decides, and nothing in there would be
        // touched. The rule is looked at again after each offer, where a rule found to be more turns this off.
        std::vector<bool> admits;
        quint64 admitted = ~quint64(0);
        const auto learn = [&] {
            if (!admits.empty() || !FVisitor.RuleKnown())
                return;
            admits.resize(plan.FKinds.size());
            admitted = 0;
            for (std::size_t k = 0; k < plan.FKinds.size(); ++k) {
                admits[k] = FVisitor.MayAccept(plan.FKinds[k].first, plan.FKinds[k].second);
                if (admits[k])
                    admitted |= TtiWalkPlan::KindBit(int(k));
            }
        };
        const auto passOver = [&](const TtiWalkPlan::TNode& node) {
            return !admits.empty() && FVisitor.RuleKnown() && (node.SubtreeKinds & admitted) == 0;
        };
        const auto offer = [&](const TtiWalkPlan::TNode& node) {
            if (!admits.empty() && FVisitor.RuleKnown() && !admits[std::size_t(node.Kind)])
                return false;
            const bool accepted = FVisitor.Offer(node.Object, node.Depth, node.Meta, node.State);
            learn();
            return accepted;
        };
        for (std::size_t start = 0; start < nodes.size(); start = nodes[start].End) {
            FVisitor.SetContinueVisiting(true);
            // Nothing in the plan the visitor may accept: each start would be passed over (a save group's visitors
            // accept nothing of most runs), so the starts are not looked at one by one.
            if (!admits.empty() && FVisitor.RuleKnown() && (plan.FAllKinds & admitted) == 0)
                break;
            const std::size_t end = nodes[start].End;
            if (FVisitor.IterationStyle() == isTopDownRecurse) {
                for (std::size_t i = start; i < end;) {
                    const TtiWalkPlan::TNode& node = nodes[i];
                    if (passOver(node) || !FVisitor.EntersBranch(node.Parent, node.Object)) {
                        i = node.End;
                        continue;
                    }
                    if (!FVisitor.ContinueVisiting())
                        break;
                    if (offer(node))
                        FVisitor.Touch(node.Object, node.Depth, false);
                    ++i;
                }
                continue;
            }
            FCollected.clear();
            for (std::size_t i = start; i < end;) {
                const TtiWalkPlan::TNode& node = nodes[i];
                if (passOver(node) || !FVisitor.EntersBranch(node.Parent, node.Object)) {
                    i = node.End;
                    continue;
                }
                if (offer(node))
                    FCollected.emplace_back(node.Object, node.Depth);
                ++i;
            }
            TouchCollected();
        }
    }

    void Run(TtiObject& start) {
        if (!FReserved) {
            FEntered.Reserve(LastSize());
            FReserved = true;
        }
        if (FVisitor.IterationStyle() == isTopDownRecurse) {
            Enter(nullptr, &start, 0);
            return;
        }
        FCollected.clear();
        Collect(nullptr, &start, 0);
        TouchCollected();
    }

private:
    void TouchCollected() {
        for (const auto& [object, depth] : FCollected) {
            if (!FVisitor.ContinueVisiting())
                break;
            if (object)
                FVisitor.Touch(object, depth);
        }
    }

    // Enter's steps for a visitor that enters everything; false once an object turned up a second time.
    static bool Record(TtiWalkPlan& plan, TEnteredSet& entered, TtiObject* parent, TtiObject* candidate, int depth) {
        if (entered.Contains(candidate)) {
            plan.FIsTree = false;
            plan.FNodes.clear();
            return false;
        }
        entered.Insert(candidate);
        const std::size_t index = plan.FNodes.size();
        const std::pair<const QMetaObject*, TPerObjectState> kind{candidate->metaObject(), candidate->ObjectState()};
        const auto known = std::find(plan.FKinds.begin(), plan.FKinds.end(), kind);
        const int kindIndex = int(known - plan.FKinds.begin());
        if (known == plan.FKinds.end())
            plan.FKinds.push_back(kind);
        plan.FNodes.push_back({candidate, parent, depth, 0, kind.first, kind.second, kindIndex});
        if (!(parent && parent->DefersItemChildren()) && !ForEachChild(candidate, !parent, [&](TtiObject* child) {
                return Record(plan, entered, candidate, child, depth + 1);
            }))
            return false;
        quint64 kinds = TtiWalkPlan::KindBit(kindIndex);
        for (std::size_t child = index + 1; child < plan.FNodes.size(); child = plan.FNodes[child].End)
            kinds |= plan.FNodes[child].SubtreeKinds;
        plan.FNodes[index].End = plan.FNodes.size();
        plan.FNodes[index].SubtreeKinds = kinds;
        return true;
    }

    // Top down, touching each object before its children; false once the visitor stopped the walk.
    bool Enter(TtiObject* parent, TtiObject* candidate, int depth) {
        if (FEntered.Contains(candidate) || !FVisitor.EntersBranch(parent, candidate))
            return true;
        if (!FVisitor.ContinueVisiting())
            return false;
        FEntered.Insert(candidate);
        if (FVisitor.Offer(candidate, depth))
            FVisitor.Touch(candidate, depth);
        if (parent && parent->DefersItemChildren())
            return true;
        return ForEachChild(candidate, !parent, [&](TtiObject* child) { return Enter(candidate, child, depth + 1); });
    }

    // Single pass: every accepted object first, in walk order; FContinueVisiting is looked at only when they run.
    void Collect(TtiObject* parent, TtiObject* candidate, int depth) {
        if (FEntered.Contains(candidate) || !FVisitor.EntersBranch(parent, candidate))
            return;
        FEntered.Insert(candidate);
        if (FVisitor.Offer(candidate, depth))
            FCollected.emplace_back(candidate, depth);
        if (parent && parent->DefersItemChildren())
            return;
        ForEachChild(candidate, !parent, [&](TtiObject* child) {
            Collect(candidate, child, depth + 1);
            return true;
        });
    }

    static std::vector<TtiWalkPlan::TNode>& SpareNodes() {
        thread_local std::vector<TtiWalkPlan::TNode> spare;
        return spare;
    }

    static std::size_t& LastSize() {
        thread_local std::size_t size = 0;
        return size;
    }

    TtiVisitor& FVisitor;
    TEnteredSet FEntered;
    bool FReserved = false;
    std::vector<std::pair<QPointer<TtiObject>, int>> FCollected;
};

void TtiObject::Iterate(TtiVisitor& visitor) {
    TtiWalk(visitor).Run(*this);
}

void TtiObject::Iterate(TtiVisitor& visitor, const std::vector<TtiObject*>& starts) {
    TtiWalk walk(visitor);
    for (TtiObject* start : starts) {
        if (!start)
            continue;
        visitor.SetContinueVisiting(true);
        walk.Run(*start);
    }
}

void TtiObject::Iterate(TtiVisitor& visitor, const TtiWalkPlan& plan) {
    if (!plan.IsTree()) {
        Iterate(visitor, plan.Starts());
        return;
    }
    TtiWalk(visitor).Run(plan);
}

TtiWalkPlan::TtiWalkPlan(const std::vector<TtiObject*>& starts) : FStarts(starts) {
    TtiWalk::Record(*this);
}

TtiWalkPlan::~TtiWalkPlan() {
    TtiWalk::GiveBack(FNodes);
}

std::vector<TtiObject*> TtiObject::Children() const {
    std::vector<TtiObject*> children;
    ForEachChild(this, false, [&](TtiObject* child) {
        children.push_back(child);
        return true;
    });
    return children;
}

QStringList TtiObject::ReferenceProperties(const QMetaObject& meta) {
    QStringList names;
    for (int index : PropertyTable(&meta).References)
        names << QString::fromLatin1(meta.property(index).name());
    return names;
}

void TtiObject::Read() {
    TtiOPFManager::Get().Read(*this);
}

void TtiObject::ReadPK() {
    TtiOPFManager::Get().ReadPK(*this);
}

void TtiObject::ReadThis() {
    TtiOPFManager::Get().ReadThis(*this);
}

void TtiObject::Save() {
    TtiOPFManager::Get().Save(*this);
}
