#pragma once
// The registration of every visitor of the program: which visitor class runs in which visitor group, in which
// order. The order inside a group is the order of the statements of one read or save (registration order is
// statement order), so the table below is data that binds: parents are inserted before the rows that refer to
// them, all inserts and updates run before the deletions, and the deletions run children first.
#include "persistence/VisitorFactoryRegistry.h"

#include <QtCore/QStringList>
#include <span>

struct TVisitorRegistration {
    const char* GroupName;
    const char* ClassName;
};

// All 232 pairs, in registration order.
std::span<const TVisitorRegistration> VisitorRegistrations();
// The groups "ListenTask_Read" (model/ListenPersonen.h: the readers of the persons of a whole list, and of the group
// lists of a school year's branches) and "ListenTask_ReadPK" (the key-only year records of all groups of a branch or
// a school year), each reader the list form of a reader of "StandardTask_Read" or "StandardTask_ReadPK", in that
// reader's order. Registered after the table above.
std::span<const TVisitorRegistration> ListenVisitorRegistrations();

// Calls the factory function of every visitor file, once per registry (later calls add nothing new).
void RegisterVisitorFactories(TVisitorFactoryRegistry& registry = TVisitorFactoryRegistry::Get());

// Registers, in the tables' order, every pair whose class has a factory in the registry; pairs of classes without
// one are left out (MissingVisitorClasses lists them).
void RegisterVisitorsFrom(const TVisitorFactoryRegistry& registry, TtiVisitorManager& manager);

// Once at program start, before the first database access: the factories of the program's visitor files, then
// every pair into the framework's visitor manager.
void RegisterVisitors();

// The classes of the tables that have no factory in the registry, each once, in table order.
QStringList MissingVisitorClasses(const TVisitorFactoryRegistry& registry = TVisitorFactoryRegistry::Get());
