#include "model/SchulelternschaftenListe.h"

TSchulelternschaftenListe::TSchulelternschaftenListe() = default;

TSchulelternschaftenListe::~TSchulelternschaftenListe() = default;
