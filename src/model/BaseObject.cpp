/*
 * Implements the shared life cycle of model objects: saving, copying, marking for deletion and
 * loading of children. Both ways of saving check the write right before any visitor runs and stamp
 * the save time only on objects that went from dirty to clean. Copying sets a flag that SetDirty
 * obeys. Work on a whole object tree is done by visitors passed to Iterate.
 */
#include "model/BaseObject.h"

#include "base/Log.h"
#include "model/ModelExceptions.h"
#include "model/ObjectVisitorSetObjectStateToDeleteExceptOfList.h"
#include "model/RechteProvider.h"
#include "model/VisEnsureLoaded.h"
#include "model/VisSetNewListsClean.h"
#include "opf/OPFManager.h"
#include "opf/OpfException.h"

#include <QtCore/QScopedValueRollback>

namespace {

// The write right that every save of a single object needs.
constexpr int cSchreibrecht = 3;

const TBaseObject& CheckedSource(const TtiObject& source, const TtiObject& target) {
    auto* base = qobject_cast<const TBaseObject*>(&source);
    if (!base)
        throw EtiOPFProgrammerException(
            QStringLiteral("Assign: %1 cannot be assigned from %2").arg(target.ClassName(), source.ClassName()));
    return *base;
}

// Without an installed provider the right counts as missing, so saving fails with the same
// exception.
void PruefeSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    if (!rights || !rights->HatRecht(cSchreibrecht))
        throw EBenutzerKeinSchreibrechtError(QStringLiteral("Fehler: Benutzer hat keine Schreibrechte"));
}

} // namespace

TBaseObject::TBaseObject() = default;

TBaseObject::~TBaseObject() = default;

// Keeps the pair one apart: a count of 4 makes the new count 5.
void TBaseObject::SetUpdateCount(qint64 value) {
    FUpdateCount = value;
    FNewUpdateCount = value + 1;
}

void TBaseObject::SetDeleted(bool value) {
    // Marking is one-way: false does nothing here, and an object already deleted is not walked
    // again.
    if (!value || Deleted())
        return;
    TObjectVisitorSetObjectStateToDeleteExceptOfList visitor;
    Iterate(visitor);
}

void TBaseObject::SetDirty(bool value) {
    if (FInAssignment)
        return;
    TtiObject::SetDirty(value);
}

void TBaseObject::Save() {
    // Remembered before the save, because afterwards a written object can no longer be told from
    // one that was clean all along.
    const bool wasDirty = Dirty();
    PruefeSchreibrecht();
    TtiObject::Save();
    if (wasDirty && !Dirty())
        FUpdateTime = TDateTime::Now();
}

void TBaseObject::Save(const std::vector<TtiObject*>& objects) {
    Save(objects, QStringList{cStandardTaskSave});
}

void TBaseObject::Save(const std::vector<TtiObject*>& objects, const QStringList& gruppen) {
    std::vector<std::pair<TBaseObject*, bool>> wasDirty;
    // Objects that are not a TBaseObject are still passed to the visitors but get no save time.
    for (TtiObject* object : objects)
        if (auto* base = qobject_cast<TBaseObject*>(object))
            wasDirty.emplace_back(base, base->Dirty());
    PruefeSchreibrecht();
    TtiOPFManager::Get().VisitorManager().Execute(gruppen, objects);
    // An object still dirty after the run keeps its old time.
    for (auto [base, dirty] : wasDirty)
        if (dirty && !base->Dirty())
            base->FUpdateTime = TDateTime::Now();
}

void TBaseObject::Assign(const TtiObject& source) {
    const TBaseObject& base = CheckedSource(source, *this);
    {
        const QScopedValueRollback<bool> assigning(FInAssignment, true);
        // Property setters called during the copy reach SetDirty while the flag is set, so they
        // leave the target's state alone.
        TtiObject::Assign(source);
    }
    // Both counts are taken over as they are, not derived again through SetUpdateCount.
    FUpdateCount = base.FUpdateCount;
    FNewUpdateCount = base.FNewUpdateCount;
}

QString TBaseObject::GetShortCaption() const {
    return Caption();
}

void TBaseObject::AssignFlat(const TtiObject& source) {
    CheckedSource(source, *this);
    // Stays set for the whole Assign call and is restored even if that throws.
    const QScopedValueRollback<bool> flat(FAssignFlat, true);
    Assign(source);
}

QString TBaseObject::DirtyAsString() const {
    return Dirty() ? QStringLiteral("Dirty") : QStringLiteral("Clean");
}

void TBaseObject::AlsGeloeschtMarkieren() {
    SetObjectState(posDeleted);
}

void TBaseObject::ZumNeulesenMarkieren() {
    // Only a clean object falls back to posPK; one with unsaved changes keeps its state, so a
    // reread cannot be requested over them.
    if (ObjectState() == posClean)
        SetObjectState(posPK);
}

void TBaseObject::Reaktivieren() {
    SetObjectState(posUpdate);
}

void TBaseObject::EnsureChildrenLoaded() {
    TVisEnsureLoaded visitor;
    Iterate(visitor);
}

void TBaseObject::InitNew(TtiObject* owner, const QString& databaseName, const QString& layerName) {
    TtiObject::InitNew(owner, databaseName, layerName);
    if (!owner) {
        // Only objects without an owner are logged, and the debug text is built only when debug
        // logging is on.
        const TLogger logger = TLogger::Get(QStringLiteral("ObjectModel"));
        if (logger.IsDebugEnabled())
            logger.Debug(QStringLiteral("Neues Object erstellt: ") + AsDebugString());
    }
    // Runs with or without an owner, after the base has initialised the object.
    TVisSetNewListsClean visitor;
    Iterate(visitor);
}
