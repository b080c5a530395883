#pragma once
// The import from the other program as the main window's command runs it: its preconditions, and the importer
// with its two windows over the main window.
#include "exchange/ui/HolvanImportForm.h"

#include <QtCore/QString>

#include <functional>

class IUserInteraction;
class QWidget;

// What the command needs of the main window.
class IHolvanImportHauptfenster {
public:
    virtual ~IHolvanImportHauptfenster() = default;
    // Whether the shown frame may be left (its changes saved or dropped as the user says).
    virtual bool CheckDetailViewModified() = 0;
    // Frees the detail frame and empties the tree.
    virtual void DetailUndBaumSchliessen() = 0;
    // The refresh after the run: the program user renewed, the tree reopened.
    virtual void Aktualisieren() = 0;
    virtual QWidget* Fenster() = 0;
    virtual IUserInteraction& UI() = 0;
};

// Empty when the school's data are valid and at least one school form is chosen; else the information that ends
// the command.
QString HolvanImportVoraussetzungen();

// One importer with its start dialog (the folder, options and code page the user chooses), the progress window
// over `hauptfenster`, the main window disabled during the run, and `aktualisieren` at its end.
void HolvanImportAusfuehren(QWidget* hauptfenster, IUserInteraction& ui,
                            THolvanImportForm::TZusatzWarnung zusatzWarnung, std::function<void()> aktualisieren);

// The command "&Daten von Holvan importieren...": the frame's changes, the preconditions (their information ends
// the command), frame and tree closed, the application data flushed, the import, the year records without group
// that others supersede removed for all pupils, and the main window refreshed, also after a failure.
void HolvanImportBefehl(IHolvanImportHauptfenster& hauptfenster, THolvanImportForm::TZusatzWarnung zusatzWarnung);
