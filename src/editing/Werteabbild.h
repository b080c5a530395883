#pragma once
// What an object and everything it owns hold, as one comparable list: the class and state of each object, its
// published values (a reference by the object it points to), a list's count, then the same of each owned child.
// A frame takes it when a new object is shown; an equal list later means nobody wrote anything into the object
// (or all of it was taken back), so there is nothing to ask about before the object is dropped.
#include <QtCore/QVariantList>

class TtiObject;

QVariantList Werteabbild(const TtiObject& object);
