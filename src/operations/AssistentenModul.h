#pragma once
// TAssistentenModul: the main window's launchers of the school-year wizards and the bulk textbook lending, on the
// window's services (its messages and wait display).
#include "shell/AssistentenModul.h"

class INavigationTreeHost;

class TAssistentenModul : public IAssistentenModul {
public:
    // `host` (the main window) outlives the module.
    explicit TAssistentenModul(INavigationTreeHost& host) : FHost(host) {}

    int Gruppenwechsel(QWidget* owner, TtiObject* objekt) override;
    int Aufnahme(QWidget* owner, TtiObject* objekt) override;
    int Lernmittelausleihe(QWidget* owner, TtiObject* objekt) override;

private:
    INavigationTreeHost& FHost;
};
