#include "model/KurseListe.h"

TKurseListe::TKurseListe() = default;

TKurseListe::~TKurseListe() = default;
