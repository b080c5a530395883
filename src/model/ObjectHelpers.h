#pragma once
// Framework operations the school structure needs on any object: its parent, a search by identifier below it, and
// turning a copy into a new object of its own.
#include "opf/Object.h"

#include <functional>

// The object's owner, or the owner of its list when the owner is a list: a list item's parent is the object that
// holds the list. nullptr without owner.
TtiObject* GetParent(const TtiObject& object);

// The first object with that identifier met by a walk over start and what start owns (start included); nullptr
// when there is none. A null identifier finds nothing.
TtiObject* FindInHierarchy(TtiObject& start, const TOID& oid);
// The same for the first object the predicate takes.
TtiObject* FindInHierarchy(TtiObject& start, const std::function<bool(const TtiObject*)>& matches);

// The framework's object comparison (Equals): the same class and every published value the same; identifier and
// state are left out. A property that names an object counts by that object's identifier (none: the null
// identifier), so memberships of two different persons never compare equal.
bool PublishedValuesEqual(const TtiObject& a, const TtiObject& b);

// The two meanings of "read it unless it is read": a list or object that nothing of is loaded yet (posEmpty) is
// read by ReadIfEmpty, which leaves one read by key only (posPK, as the navigation tree reads) as it is;
// ReadIfIncomplete reads it in full in both states, before its data are shown, compared or copied. Objects that are
// new, changed or read stay as they are. Each says whether it read.
bool ReadIfEmpty(TtiObject& object);
bool ReadIfIncomplete(TtiObject& object);

// A copy that is to be stored as a new row: a new identifier from the generator and state posCreate.
void ForceAsCreate(TtiObject& object);
