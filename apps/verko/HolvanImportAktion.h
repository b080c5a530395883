#pragma once
// The hidden File-menu command "&Daten von Holvan importieren..." (actHolvanImport, right 7) of the main window,
// placed before the menu's last entry until the command catalogue takes it over.
class TMainForm;

void HolvanImportAktionEinrichten(TMainForm& mainForm);
