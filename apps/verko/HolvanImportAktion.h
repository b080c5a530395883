#pragma once
// The import from the other program as the main window's module: the preconditions and the run with its windows
// and the shell's extra-warning dialog.
#include "shell/HolvanImportModul.h"

class THolvanImportModul : public IHolvanImportModul {
public:
    QString Voraussetzungen() override;
    void Importieren(QWidget* hauptfenster, IUserInteraction& ui) override;
};
