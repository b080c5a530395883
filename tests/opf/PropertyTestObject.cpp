/*
 * Both setters check the value before they count and store it, so a refused write changes neither
 * the field nor the counter.
 */
#include "opf/PropertyTestObject.h"

#include "base/Exception.h"

namespace verko::test {

void TPropertyTestObject::SetZahl(int value) {
    if (value == kVerboteneZahl)
        throw Exception(kZahlFehler);
    Count();
    FZahl = value;
}

void TPropertyTestObject::SetName(const QString& value) {
    if (value == kVerbotenerName)
        throw Exception(kNameFehler);
    Count();
    FName = value;
}

} // namespace verko::test
