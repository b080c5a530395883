#include "model/JGDListe.h"

TJGDListe::TJGDListe() = default;

TJGDListe::~TJGDListe() = default;
