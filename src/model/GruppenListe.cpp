#include "model/GruppenListe.h"

TGruppenListe::TGruppenListe() = default;

TGruppenListe::~TGruppenListe() = default;
