/*
 * Opens the school-year dialogs as local objects on the services taken from the host at the time
 * of the call, and passes their modal result back where there is one.
 */
#include "operations/SchuljahrDialoge.h"

#include "operations/AssistentHilfen.h"
#include "operations/KursbelegungAnzeigenForm.h"
#include "operations/KurseZuweisenForm.h"
#include "operations/SchuelerLoeschenForm.h"
#include "operations/SchulgliederungKopierenForm.h"

int TSchuljahrDialoge::SchulgliederungKopieren(QWidget* owner, TSchulgliederung& gliederung) {
    TSchulgliederungKopierenForm dialog(owner, AssistentUmgebungVon(FHost).Ui);
    return dialog.ShowModal(gliederung);
}

int TSchuljahrDialoge::KurseZuweisen(QWidget* owner, TtiObject& objekt) {
    TKurseZuweisenForm dialog(owner, AssistentUmgebungVon(FHost));
    return dialog.ShowModal(objekt);
}

int TSchuljahrDialoge::SchuelerLoeschen(QWidget* owner) {
    TSchuelerLoeschenForm dialog(owner, AssistentUmgebungVon(FHost));
    // No group is given in delete mode, and the omitted list stands for the application's pupils
    // without a group.
    return dialog.ShowModal(tslaSchuelerLoeschen, nullptr);
}

int TSchuljahrDialoge::GruppenwechselZuruecknehmen(QWidget* owner, TGruppe& gruppe, bool nurAbgaenger) {
    TSchuelerLoeschenForm dialog(owner, AssistentUmgebungVon(FHost));
    TSchuelerLoeschenArten arten = tslaJahrgangsdatenRueckgaengig;
    // The leaver restriction is added to the take-back flag and does not replace it.
    if (nurAbgaenger)
        arten |= tslaNurAbgaenger;
    return dialog.ShowModal(arten, &gruppe);
}

void TSchuljahrDialoge::KursbelegungZeigen(QWidget* owner, TKurs& kurs) {
    TKursbelegungAnzeigenForm dialog(owner, kurs, AssistentUmgebungVon(FHost));
    dialog.ShowModal();
}
