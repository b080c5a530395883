#pragma once
// What the main window's command "&Daten von Holvan importieren..." needs of the import from the other program,
// which lives above the shell: its preconditions and the run with its own windows.
#include <QtCore/QString>

class IUserInteraction;
class QWidget;

class IHolvanImportModul {
public:
    virtual ~IHolvanImportModul() = default;
    // Empty when the import may start; else the information that ends the command.
    virtual QString Voraussetzungen() = 0;
    // The start dialog, the run and the clean-up of the year records it leaves without group.
    virtual void Importieren(QWidget* hauptfenster, IUserInteraction& ui) = 0;
};
