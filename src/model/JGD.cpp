#include "model/JGD.h"

TJGD::TJGD() = default;

TJGD::~TJGD() = default;
