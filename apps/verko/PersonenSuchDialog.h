#pragma once
// The person search dialog for the main window's command "&Personen suchen...".
#include "shell/PersonenSuchPfad.h"

class QWidget;

bool PersonenSuchDialog(QWidget* owner, bool nurAktuell, TPersonenSuchErgebnis& ergebnis);
