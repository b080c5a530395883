// The test classes are header-only; this file lets moc see TestModel.h.
#include "model/TestModel.h"
