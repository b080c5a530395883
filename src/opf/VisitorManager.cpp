#include "opf/VisitorManager.h"

#include "db/SqlError.h"
#include "opf/DatabasePool.h"
#include "opf/ObjectVisitor.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/PersistenceLayer.h"
#include "opf/Query.h"
#include "opf/VisitorSelect.h"
#include "opf/VisitorUpdate.h"

#include <algorithm>
#include <optional>

namespace {

// The client library's "server has gone away" and "lost connection", and the server's notice to a killed session.
bool IsConnectionLost(int errorNumber) {
    return errorNumber == 2006 || errorNumber == 2013 || errorNumber == 1927;
}

} // namespace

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
    Execute(QStringList{groupName}, objects, databaseName, layerName);
}

void TtiVisitorManager::Execute(const QStringList& groupNames, const std::vector<TtiObject*>& objects,
                                const QString& databaseName, const QString& layerName) {
    std::vector<const TGroup*> groups;
    for (const QString& name : groupNames) {
        const TGroup* group = FindGroup(name);
        if (!group)
            throw EtiOPFProgrammerException(
                QStringLiteral("Attempt to execute visitors for an unknown visitor group \"%1\"").arg(name));
        groups.push_back(group);
    }
    const QString groupName = groupNames.join(QLatin1Char('+'));
    std::vector<std::unique_ptr<TtiVisitor>> visitors;
    const auto makeVisitors = [&] {
        visitors.clear();
        for (const TGroup* group : groups)
            for (const TtiVisitorFactory& factory : group->Factories)
                visitors.push_back(factory());
    };
    makeVisitors();
    // Under the session's READ COMMITTED isolation every plain read sees what was committed when it ran, inside a
    // transaction or not, and a reader's statement that writes through a stored function (the ident number's)
    // commits on its own as its own run did: a group of readers runs without a transaction of its own, two round
    // trips fewer for each of the many small reads of the tree.
    const bool nurLesen = std::all_of(visitors.begin(), visitors.end(), [](const std::unique_ptr<TtiVisitor>& v) {
        return !dynamic_cast<TtiObjectVisitor*>(v.get()) || dynamic_cast<TtiVisitorSelect*>(v.get());
    });

    const QString layer = layerName.isEmpty() ? FLayers.DefaultLayerName() : layerName;
    TtiDatabasePool& pool = FLayers.Pool(databaseName, layer);
    TtiDatabaseLock lock(pool, TtiDatabasePool::TCheck::Unchecked);
    TtiDatabase& database = lock.Database();
    if (tiLogEnabled(lsVisitor))
        tiLog(lsVisitor, QStringLiteral("Visitor group \"%1\" begins").arg(groupName));
    if (tiLogEnabled(lsVisitor))
        for (const TtiObject* object : objects)
            if (object)
                tiLog(lsVisitor, QStringLiteral("Visitor group \"%1\" on %2").arg(groupName, object->AsDebugString()));
    const auto reconnect = [&](const ESqlError& e) {
        // An idle connection the server dropped: nothing of the run has been sent, so a new connection takes over;
        // when that fails as well, the failure goes to the caller.
        tiLog(
            lsConnectionPool,
            QStringLiteral("Pooled connection to %1 dropped, reconnecting: %2").arg(pool.DatabaseName(), e.Message()));
        database.Reconnect();
    };
    // Save visitors write rows and leave the object tree as it is (states change only in Final): their walks all
    // enter the same objects, so the objects are found once.
    const bool nurSchreiben =
        visitors.size() > 1 && std::all_of(visitors.begin(), visitors.end(), [](const std::unique_ptr<TtiVisitor>& v) {
            return dynamic_cast<TtiVisitorUpdate*>(v.get()) != nullptr;
        });
    const auto runVisitors = [&] {
        std::optional<TtiWalkPlan> plan;
        if (nurSchreiben)
            plan.emplace(objects);
        for (const auto& visitor : visitors) {
            auto* objectVisitor = dynamic_cast<TtiObjectVisitor*>(visitor.get());
            std::unique_ptr<TtiQuery> query;
            if (objectVisitor) {
                query = database.CreateQuery();
                objectVisitor->SetRunContext(&database, query.get(), layer);
            }
            if (plan)
                TtiObject::Iterate(*visitor, *plan);
            else
                TtiObject::Iterate(*visitor, objects);
            if (objectVisitor)
                objectVisitor->SetRunContext(nullptr, nullptr, QString());
        }
    };
    if (nurLesen) {
        const quint64 vorher = database.Connection().SentTexts();
        try {
            runVisitors();
        } catch (const ESqlError& e) {
            // Only a failure of the run's first statement on a lost connection is taken over by a new one: then no
            // row has reached an object yet and the run starts again with fresh visitors.
            if (!IsConnectionLost(e.ErrorNumber()) || database.Connection().SentTexts() != vorher + 1)
                throw;
            reconnect(e);
            makeVisitors();
            runVisitors();
        }
    } else {
        try {
            database.StartTransaction();
        } catch (const ESqlError& e) {
            reconnect(e);
            database.StartTransaction();
        }
        try {
            runVisitors();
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
    }
    if (tiLogEnabled(lsVisitor))
        tiLog(lsVisitor, QStringLiteral("Visitor group \"%1\" done").arg(groupName));
    for (const auto& visitor : visitors)
        for (const QPointer<TtiObject>& touched : visitor->Touched())
            if (touched)
                visitor->Final(touched);
}
