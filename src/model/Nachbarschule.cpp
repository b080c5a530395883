#include "model/Nachbarschule.h"

tNachbarschule::tNachbarschule() = default;

tNachbarschule::~tNachbarschule() = default;
