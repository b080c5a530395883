#include "model/FaecherListe.h"

TFaecherListe::TFaecherListe() = default;

TFaecherListe::~TFaecherListe() = default;
