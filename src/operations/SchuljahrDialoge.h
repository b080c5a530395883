#pragma once
// TSchuljahrDialoge: the main window's launchers of the school-year dialogs (branch copy, course assignment,
// deletion of pupils, take-back of group changes, course enrolment view), on the window's services.
#include "shell/SchuljahrDialogeModul.h"

class INavigationTreeHost;

class TSchuljahrDialoge : public ISchuljahrDialogeModul {
public:
    // `host` (the main window) outlives the module.
    explicit TSchuljahrDialoge(INavigationTreeHost& host) : FHost(host) {}

    int SchulgliederungKopieren(QWidget* owner, TSchulgliederung& gliederung) override;
    int KurseZuweisen(QWidget* owner, TtiObject& objekt) override;
    int SchuelerLoeschen(QWidget* owner) override;
    int GruppenwechselZuruecknehmen(QWidget* owner, TGruppe& gruppe, bool nurAbgaenger) override;
    void KursbelegungZeigen(QWidget* owner, TKurs& kurs) override;

private:
    INavigationTreeHost& FHost;
};
