#pragma once
// Visitor groups by name (compared without regard to case), each a list of visitor factories in registration
// order. Execute runs one group over one object (or over several start objects as one run):
//   1. one new visitor of each factory, in registration order;
//   2. one pooled connection of the database, a transaction on it;
//   3. per visitor: a new query on that connection, a full walk of the object (TtiObject::Iterate; with several
//      start objects one walk over all of them in the given order, each object entered once), the rows a
//      set-based save visitor kept sent (TtiVisitorUpdate::EndTurn), the query released; so registration order is
//      statement order. When every visitor is a save visitor, the objects the
//      walks enter are found once for all of them (TtiWalkPlan): the same walks, not asking every object for its
//      children again;
//   4. commit, then Final once for every (visitor, object) pair the walks touched, in the order they were touched;
//      the connection goes back to the pool;
//   5. on any exception: roll back, give the connection back, no Final, and the exception goes on unchanged in
//      class; a statement the server refused (ESqlError with a Reason) says which object was not read, saved or
//      deleted, as the layer names it (TtiPersistenceLayer::RecordName).
// A group run started while another runs (a getter reading a catalogue on first use) gets a second pooled
// connection with its own transaction.
#include "opf/Visitor.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TtiPersistenceLayers;

using TtiVisitorFactory = std::function<std::unique_ptr<TtiVisitor>()>;

class TtiVisitorManager {
public:
    explicit TtiVisitorManager(TtiPersistenceLayers& layers) : FLayers(layers) {}

    void RegisterVisitor(const QString& groupName, TtiVisitorFactory factory);
    template <class T> void RegisterVisitor(const QString& groupName) {
        RegisterVisitor(groupName, [] { return std::make_unique<T>(); });
    }
    void UnRegisterAll() { FGroups.clear(); }
    bool IsGroupRegistered(const QString& groupName) const { return FindGroup(groupName) != nullptr; }

    // An unknown group raises EtiOPFProgrammerException
    // "Attempt to execute visitors for an unknown visitor group "<name>"".
    void Execute(const QString& groupName, TtiObject& object, const QString& databaseName = QString(),
                 const QString& layerName = QString());
    // One run of the group over several start objects, in one transaction: what must be written together or not
    // at all (a promotion's groups and branches). Null starts are skipped; nothing to run for none.
    void Execute(const QString& groupName, const std::vector<TtiObject*>& objects,
                 const QString& databaseName = QString(), const QString& layerName = QString());
    // The visitors of several groups (in the given order, each in registration order) as one run in one
    // transaction: what different save groups write together or not at all (a whole import).
    void Execute(const QStringList& groupNames, const std::vector<TtiObject*>& objects,
                 const QString& databaseName = QString(), const QString& layerName = QString());

private:
    struct TGroup {
        QString Name;
        std::vector<TtiVisitorFactory> Factories;
    };
    const TGroup* FindGroup(const QString& groupName) const;

    TtiPersistenceLayers& FLayers;
    std::vector<TGroup> FGroups;
};
