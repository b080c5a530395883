#pragma once
// Identifiers in test failure messages.
#include "opf/Oid.h"

#include <ostream>

inline void PrintTo(const TOID& oid, std::ostream* os) {
    *os << (oid.IsNull() ? "null" : oid.AsString().toStdString());
}
