/*
 * Defines only construction and destruction; the counting is inherited from TJGDListe.
 */
#include "model/JGDSListeForFunktionen.h"

TJGDSListeForFunktionen::TJGDSListeForFunktionen() = default;

TJGDSListeForFunktionen::~TJGDSListeForFunktionen() = default;
