#include "model/AktiveJahrgangsdaten.h"

TAktiveJahrgangsdaten::TAktiveJahrgangsdaten() = default;

TAktiveJahrgangsdaten::~TAktiveJahrgangsdaten() = default;
