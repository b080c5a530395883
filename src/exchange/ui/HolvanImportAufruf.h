#pragma once
// The import from the other program as the main window's command runs it: its preconditions, and the importer
// with its two windows over the main window.
#include "exchange/ui/HolvanImportForm.h"

#include <QtCore/QString>

#include <functional>

class IUserInteraction;
class QWidget;

// Empty when the school's data are valid and at least one school form is chosen; else the information that ends
// the command.
QString HolvanImportVoraussetzungen();

// One importer with its start dialog (the folder, options and code page the user chooses), the progress window
// over `hauptfenster`, the main window disabled during the run, and `aktualisieren` at its end; then the year
// records without group that other records of their pupils supersede are removed for all pupils.
void HolvanImportAusfuehren(QWidget* hauptfenster, IUserInteraction& ui,
                            THolvanImportForm::TZusatzWarnung zusatzWarnung, std::function<void()> aktualisieren);
