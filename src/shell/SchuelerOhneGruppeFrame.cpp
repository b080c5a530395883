/*
 * Builds a count panel that stays hidden until a list arrives. The list only decides whether the
 * panel shows; the three numbers come from the counting function handed to the constructor.
 */
#include "shell/SchuelerOhneGruppeFrame.h"

#include "model/SchuelerOhneZuordnungListe.h"
#include "shell/AnzahlPanel.h"

#include <QtWidgets/QBoxLayout>

TSchuelerOhneGruppeFrame::TSchuelerOhneGruppeFrame(TZaehler zaehler, QWidget* parent)
    : TListenFrame(parent), FZaehler(std::move(zaehler)) {
    setObjectName("SchuelerOhneGruppeFrame");
    // Icons of the common image list: 10 female, 11 male.
    pnlAnzahl = new TAnzahlPanel(QStringLiteral("pnlAnzahl"), QStringLiteral("Anzahl Schüler"),
                                 QStringLiteral("lblAnzahlSchueler"), QStringLiteral("lblAnzahlWeiblich"),
                                 QStringLiteral("lblAnzahlMaennlich"), 10, 11, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlAnzahl);
    layout->addStretch(1);
    pnlAnzahl->hide();
}

const QMetaObject& TSchuelerOhneGruppeFrame::ListenKlasse() const {
    // The node holds the application data's list of pupils without group.
    return TSchuelerOhneZuordnungListe::staticMetaObject;
}

void TSchuelerOhneGruppeFrame::Fuellen(TtiObject* liste) {
    pnlAnzahl->setVisible(liste != nullptr);
    if (!liste)
        return;
    pnlAnzahl->Setze(0, 0, 0);
    int weiblich = 0;
    int maennlich = 0;
    // The counter fills both arguments and returns their sum, e.g. 5 and 7 give 12; with no
    // function set the panel shows three zeros.
    const int gesamt = FZaehler ? FZaehler(weiblich, maennlich) : 0;
    pnlAnzahl->Setze(gesamt, weiblich, maennlich);
}
