/*
 * Binds a year record, or none, to a lending-data frame after checking its class, and lets go of a
 * new record on reset instead of restoring it.
 */
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"

#include "controls/ObjectAwarenessController.h"
#include "model/Jahrgangsdaten.h"
#include "shell/DetailFrame.h"

TJahrgangsdatenGruppeNullEditFrame::TJahrgangsdatenGruppeNullEditFrame(IUserInteraction* user, QWidget* parent)
    : TJGDLernmittelFrameBasis(user, parent) {
    setObjectName("JahrgangsdatenGruppeNullEditFrame1");
    setMinimumSize(770, 190);
}

void TJahrgangsdatenGruppeNullEditFrame::SetContent(TtiObject* value) {
    auto* jahrgangsdaten = qobject_cast<TJahrgangsdaten*>(value);
    if (value && !jahrgangsdaten)
        throw EInvalidCast();
    SetJahrgangsdaten(jahrgangsdaten);
}

bool TJahrgangsdatenGruppeNullEditFrame::ZuruecksetzenNeu() {
    // The record is cleared before UpdateLehrmittelausleihe, so the refresh already runs with none
    // set.
    FJahrgangsdatenKopie.reset();
    FJahrgangsdaten = nullptr;
    UpdateLehrmittelausleihe();
    return true;
}
