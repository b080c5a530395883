#include "model/AttributTyp.h"

TAttributTyp::TAttributTyp() = default;

TAttributTyp::~TAttributTyp() = default;
