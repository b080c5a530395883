#pragma once
// What a widget test schedules for later (an answer to a dialog it expects, a watchdog) lives in the scope of the
// test that scheduled it: when the test ends, whatever did not run is dropped instead of answering a dialog of the
// next test.
#include <QtCore/QObject>

namespace verko::test {

// The context object of the running test; deleted (and so every timer and connection on it) when the test ends.
QObject& TestScope();

} // namespace verko::test
