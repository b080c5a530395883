#pragma once
// The persistence state of every framework object. The numbers are stored nowhere but are part of the model's
// vocabulary (0 .. 7), so their order is fixed.
#include <QtCore/QString>

enum TPerObjectState {
    posEmpty = 0,   // created in memory, nothing read; a list in this state has not been read
    posPK = 1,      // only key and caption fields read
    posCreate = 2,  // new, never stored: the next save inserts it
    posUpdate = 3,  // stored and changed: the next save updates it
    posDelete = 4,  // stored and marked for deletion: the next save deletes it
    posDeleted = 5, // deleted, or dropped before it was ever stored; no visitor touches it again
    posClean = 6,   // fully read or just saved
    posLoading = 7, // reserved for the framework; the model never sets it
};

// "posEmpty" ... "posLoading", for debug texts and test messages.
QString ObjectStateAsString(TPerObjectState state);
