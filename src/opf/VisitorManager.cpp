#include "opf/VisitorManager.h"

#include "db/SqlError.h"
#include "opf/DatabasePool.h"
#include "opf/ObjectVisitor.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/PersistenceLayer.h"
#include "opf/Query.h"

void TtiVisitorManager::RegisterVisitor(const QString& groupName, TtiVisitorFactory factory) {
    for (TGroup& group : FGroups)
        if (group.Name.compare(groupName, Qt::CaseInsensitive) == 0) {
            group.Factories.push_back(std::move(factory));
            return;
        }
    FGroups.push_back({groupName, {std::move(factory)}});
}

const TtiVisitorManager::TGroup* TtiVisitorManager::FindGroup(const QString& groupName) const {
    for (const TGroup& group : FGroups)
        if (group.Name.compare(groupName, Qt::CaseInsensitive) == 0)
            return &group;
    return nullptr;
}

void TtiVisitorManager::Execute(const QString& groupName, TtiObject& object, const QString& databaseName,
                                const QString& layerName) {
    Execute(groupName, std::vector<TtiObject*>{&object}, databaseName, layerName);
}

void TtiVisitorManager::Execute(const QString& groupName, const std::vector<TtiObject*>& objects,
                                const QString& databaseName, const QString& layerName) {
    const TGroup* group = FindGroup(groupName);
    if (!group)
        throw EtiOPFProgrammerException(
            QStringLiteral("Attempt to execute visitors for an unknown visitor group \"%1\"").arg(groupName));
    std::vector<std::unique_ptr<TtiVisitor>> visitors;
    for (const TtiVisitorFactory& factory : group->Factories)
        visitors.push_back(factory());

    const QString layer = layerName.isEmpty() ? FLayers.DefaultLayerName() : layerName;
    TtiDatabasePool& pool = FLayers.Pool(databaseName, layer);
    TtiDatabaseLock lock(pool, TtiDatabasePool::TCheck::Unchecked);
    TtiDatabase& database = lock.Database();
    if (tiLogEnabled(lsVisitor))
        for (const TtiObject* object : objects)
            if (object)
                tiLog(lsVisitor, QStringLiteral("Visitor group \"%1\" on %2").arg(groupName, object->AsDebugString()));
    try {
        database.StartTransaction();
    } catch (const ESqlError& e) {
        // An idle connection the server dropped: nothing of the run has been sent, so a new connection takes over;
        // when that fails as well, the failure goes to the caller.
        tiLog(
            lsConnectionPool,
            QStringLiteral("Pooled connection to %1 dropped, reconnecting: %2").arg(pool.DatabaseName(), e.Message()));
        database.Reconnect();
        database.StartTransaction();
    }
    try {
        for (const auto& visitor : visitors) {
            auto* objectVisitor = dynamic_cast<TtiObjectVisitor*>(visitor.get());
            std::unique_ptr<TtiQuery> query;
            if (objectVisitor) {
                query = database.CreateQuery();
                objectVisitor->SetRunContext(&database, query.get(), layer);
            }
            TtiObject::Iterate(*visitor, objects);
            if (objectVisitor)
                objectVisitor->SetRunContext(nullptr, nullptr, QString());
        }
        database.Commit();
    } catch (...) {
        try {
            database.RollBack();
        } catch (const std::exception& e) {
            // The connection may be gone; the original failure is the one the caller needs.
            tiLog(lsError, QString::fromUtf8(e.what()));
        }
        throw;
    }
    for (const auto& visitor : visitors)
        for (const QPointer<TtiObject>& touched : visitor->Touched())
            if (touched)
                visitor->Final(touched);
}
