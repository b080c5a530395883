/*
 * Defines the attribute value list's constructor and destructor, both defaulted.
 */
#include "model/AttributWerteListe.h"

TAttributWerteListe::TAttributWerteListe() = default;

TAttributWerteListe::~TAttributWerteListe() = default;
