#pragma once
// TLehrerListeSichtbar: the teachers the navigation tree shows, taken from the application data's teacher list;
// it does not own them.
#include "model/LehrerListe.h"

class TLehrerListeSichtbar : public TLehrerListe {
    Q_OBJECT

public:
    Q_INVOKABLE TLehrerListeSichtbar() { SetOwnsObjects(false); }
};
