#include "model/BelegungenListe.h"

TBelegungenListe::TBelegungenListe() = default;

TBelegungenListe::~TBelegungenListe() = default;
