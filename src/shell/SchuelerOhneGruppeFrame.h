#pragma once
// TSchuelerOhneGruppeFrame: the summary of the node "Schüler (ohne Gruppenzuordnung)": the number of pupils without
// a group, of the girls and of the boys, counted through the application filter's statement for them.
#include "shell/ListenFrame.h"

#include <functional>

class TAnzahlPanel;

class TSchuelerOhneGruppeFrame : public TListenFrame {
    Q_OBJECT

public:
    // Counts the girls and boys into its arguments and returns their sum.
    using TZaehler = std::function<int(int& weiblich, int& maennlich)>;
    explicit TSchuelerOhneGruppeFrame(TZaehler zaehler, QWidget* parent = nullptr);

protected:
    const QMetaObject& ListenKlasse() const override;
    void Fuellen(TtiObject* liste) override;

private:
    TZaehler FZaehler;
    TAnzahlPanel* pnlAnzahl;
};
