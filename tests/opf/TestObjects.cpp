// The test classes are header-only; this file lets moc see TestObjects.h.
#include "opf/TestObjects.h"
