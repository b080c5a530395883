#include "model/ElternschaftenListe.h"

TElternschaftenListe::TElternschaftenListe() = default;

TElternschaftenListe::~TElternschaftenListe() = default;
