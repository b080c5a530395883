#include "opf/VisitorManager.h"

#include "base/Exception.h"
#include "db/SqlError.h"
#include "opf/DatabasePool.h"
#include "opf/ObjectVisitor.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/PersistenceLayer.h"
#include "opf/UngueltigeWerte.h"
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
    // What the run's readers could not map goes out once, when the run (or the run enclosing it) ends.
    const TUngueltigeWerteScope ungueltigeWerte;
    std::vector<const TGroup*> groups;
    for (const QString& name : groupNames) {
        const TGroup* group = FindGroup(name);
        if (!group)
            throw EtiOPFProgrammerException(
                QStringLiteral("Attempt to execute visitors for an unknown visitor group \"%1\"").arg(name));
        groups.push_back(group);
    }
    const QString groupName = groupNames.join(QLatin1Char('+'));
    // Each visitor's family, found once when it is made: a read group's run tries some sixty visitors, most of which
    // accept nothing, so the casts would otherwise weigh as much as the visitors themselves.
    struct TMadeVisitor {
        std::unique_ptr<TtiVisitor> Visitor;
        TtiObjectVisitor* ObjectVisitor = nullptr;
        bool Select = false;
        bool Update = false;
    };
    std::vector<TMadeVisitor> visitors;
    const auto makeVisitors = [&] {
        visitors.clear();
        for (const TGroup* group : groups)
            for (const TtiVisitorFactory& factory : group->Factories) {
                TMadeVisitor made{factory()};
                made.ObjectVisitor = dynamic_cast<TtiObjectVisitor*>(made.Visitor.get());
                if (made.ObjectVisitor) {
                    made.Select = dynamic_cast<TtiVisitorSelect*>(made.ObjectVisitor) != nullptr;
                    made.Update = !made.Select && dynamic_cast<TtiVisitorUpdate*>(made.ObjectVisitor) != nullptr;
                }
                visitors.push_back(std::move(made));
            }
    };
    makeVisitors();
    // Under the session's READ COMMITTED isolation every plain read sees what was committed when it ran, inside a
    // transaction or not, and a reader's statement that writes through a stored function (the ident number's)
    // commits on its own as its own run did: a group of readers runs without a transaction of its own, two round
    // trips fewer for each of the many small reads of the tree.
    const bool nurLesen = std::all_of(visitors.begin(), visitors.end(),
                                      [](const TMadeVisitor& v) { return !v.ObjectVisitor || v.Select; });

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
    const bool nurSchreiben = visitors.size() > 1 && std::all_of(visitors.begin(), visitors.end(),
                                                                 [](const TMadeVisitor& v) { return v.Update; });
    const auto runVisitors = [&] {
        std::optional<TtiWalkPlan> plan;
        if (nurSchreiben)
            plan.emplace(objects);
        for (const TMadeVisitor& made : visitors) {
            TtiObjectVisitor* objectVisitor = made.ObjectVisitor;
            // The visitor's query is made when it first asks for it (most accept nothing) and goes with the run
            // context at the end of its turn, also when the turn fails, while the connection is still held.
            struct TContextScope {
                TtiObjectVisitor* Visitor;
                ~TContextScope() {
                    if (Visitor)
                        Visitor->ClearRunContext();
                }
            } scope{objectVisitor};
            if (objectVisitor)
                objectVisitor->SetRunContext(database, layer);
            try {
                if (plan)
                    TtiObject::Iterate(*made.Visitor, *plan);
                else
                    TtiObject::Iterate(*made.Visitor, objects);
                // A set-based writer sends what it kept while the turn's query and connection are still its own.
                if (made.Update)
                    static_cast<TtiVisitorUpdate*>(objectVisitor)->EndTurn();
            } catch (const ESqlError& e) {
                // A statement the server refused: the visitor knows which object it was for, and the user reads it.
                const TtiObject* visited = made.Visitor->Visited();
                if (!visited || e.Reason().isEmpty())
                    throw;
                const QString notDone =
                    FLayers.Layer(layer).RecordName(*visited) + QLatin1Char(' ') +
                    (made.Select                           ? QStringLiteral("wurde nicht gelesen")
                     : visited->ObjectState() == posDelete ? QStringLiteral("wurde nicht gelöscht")
                                                           : QStringLiteral("wurde nicht gespeichert"));
                const QString message = SqlRefusalMessage(notDone, e.Reason());
                tiLog(lsError, QStringLiteral("%1 (%2)").arg(message, made.Visitor->ClassName()));
                throw ESqlError(message, e.ErrorNumber(), e.ServerText(), e.Field(), e.Reason());
            }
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
                tiLog(lsError, ExceptionText(e));
            }
            throw;
        }
    }
    if (tiLogEnabled(lsVisitor))
        tiLog(lsVisitor, QStringLiteral("Visitor group \"%1\" done").arg(groupName));
    for (const TMadeVisitor& made : visitors)
        for (std::size_t i = 0; i < made.Visitor->TouchedCount(); ++i)
            if (TtiObject* touched = made.Visitor->TouchedAt(i))
                made.Visitor->Final(touched);
}
