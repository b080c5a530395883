/*
 * Starts the two school-year wizards and the lending dialog for the main window; the wizards get
 * their services built from the host on each call and return their modal result, the lending
 * dialog returns its count.
 */
#include "operations/AssistentenModul.h"

#include "operations/AssistentHilfen.h"
#include "operations/AufnahmeForm.h"
#include "operations/LernmittelausleiheForm.h"
#include "operations/VersetzungsForm.h"

int TAssistentenModul::Gruppenwechsel(QWidget* owner, TtiObject* objekt) {
    return GruppenwechselStarten(owner, objekt, AssistentUmgebungVon(FHost));
}

int TAssistentenModul::Aufnahme(QWidget* owner, TtiObject* objekt) {
    return AufnahmeStarten(owner, objekt, AssistentUmgebungVon(FHost));
}

int TAssistentenModul::Lernmittelausleihe(QWidget* owner, TtiObject* objekt) {
    // The dialog goes with the scope also when its run fails.
    TfoLernmittelausleihe dialog(owner);
    dialog.ShowModal(objekt);
    return dialog.AnzahlUpdated();
}
