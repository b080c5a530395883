#pragma once
// Catalogue entries as a read leaves them, and the application data reset around each case.
#include "model/ApplicationData.h"
#include "opf/Object.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace verko::test {

// An object with an identifier, filled by the given setters and then clean, as a list read leaves it.
template <class T, class F> std::unique_ptr<T> Gelesen(qint64 oid, F&& fill) {
    auto object = std::make_unique<T>();
    object->OID().SetAsInteger(oid);
    fill(*object);
    object->SetObjectState(posClean);
    return object;
}

// Each case starts and ends without application data, so that no list of one case reaches the next.
class AppDataTest : public ::testing::Test {
protected:
    AppDataTest() { FreeAppData(); }
    ~AppDataTest() override { FreeAppData(); }
};

} // namespace verko::test
