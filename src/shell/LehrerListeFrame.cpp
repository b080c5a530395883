/*
 * Shows head counts in four panels, arranged as two rows of total and not active. A new list set
 * through the base class leads to Fuellen, which runs FuellePaar once per row; the counts come
 * from LehrerGeschlechter, and the inactive ones are not queried but subtracted.
 */
#include "shell/LehrerListeFrame.h"

#include "model/LehrerListe.h"
#include "model/LehrerRoutinen.h"
#include "shell/AnzahlPanel.h"

#include <QtWidgets/QGridLayout>

namespace {

// The teacher icons of the common image list: 9 female, 18 male.
TAnzahlPanel* Panel(const QString& name, const QString& caption, const QString& suffix, QWidget* parent) {
    const QString basis = name.mid(9); // "Lehrer", "LehrerNA", "Mitarbeiter", "MitarbeiterNA" without "pnlAnzahl"
    // The total's label keeps NA where it stands, while the two labels by sex take it at their
    // end: pnlAnzahlLehrerNA gives lblAnzahlLehrerNA, lblAnzahlLehrerWeiblichNA and
    // lblAnzahlLehrerMaennlichNA.
    const QString art = basis.endsWith(QStringLiteral("NA")) ? basis.chopped(2) : basis;
    return new TAnzahlPanel(name, caption, QStringLiteral("lblAnzahl") + basis,
                            QStringLiteral("lblAnzahl") + art + QStringLiteral("Weiblich") + suffix,
                            QStringLiteral("lblAnzahl") + art + QStringLiteral("Maennlich") + suffix, 9, 18, parent);
}

} // namespace

TLehrerListeFrame::TLehrerListeFrame(IUserInteraction& user, QWidget* parent) : TListenFrame(parent), FUser(user) {
    setObjectName("LehrerListeFrame");
    pnlAnzahlLehrer = Panel(QStringLiteral("pnlAnzahlLehrer"), QStringLiteral("Anzahl Lehrer (gesamt)"), {}, this);
    pnlAnzahlLehrerNA =
        Panel(QStringLiteral("pnlAnzahlLehrerNA"), QStringLiteral("davon nicht aktiv"), QStringLiteral("NA"), this);
    pnlAnzahlMitarbeiter =
        Panel(QStringLiteral("pnlAnzahlMitarbeiter"), QStringLiteral("Anzahl Mitarbeiter (gesamt)"), {}, this);
    pnlAnzahlMitarbeiterNA = Panel(QStringLiteral("pnlAnzahlMitarbeiterNA"), QStringLiteral("davon nicht aktiv"),
                                   QStringLiteral("NA"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(pnlAnzahlLehrer, 0, 0);
    layout->addWidget(pnlAnzahlLehrerNA, 0, 1);
    layout->addWidget(pnlAnzahlMitarbeiter, 1, 0);
    layout->addWidget(pnlAnzahlMitarbeiterNA, 1, 1);
    // The empty third row takes the spare height, so the panels stay at the top.
    layout->setRowStretch(2, 1);
}

// SetContent of the base class tests new content against this class and throws before Fuellen is
// reached if it does not fit.
const QMetaObject& TLehrerListeFrame::ListenKlasse() const {
    return TLehrerListe::staticMetaObject;
}

void TLehrerListeFrame::FuellePaar(bool lehrkraft, TAnzahlPanel* alle, TAnzahlPanel* nichtAktiv) {
    int weiblich = 0;
    int maennlich = 0;
    const int gesamt = LehrerGeschlechter(weiblich, maennlich, lehrkraft, false, FUser);
    alle->Setze(gesamt, weiblich, maennlich);
    int weiblichAktiv = 0;
    int maennlichAktiv = 0;
    const int aktiv = LehrerGeschlechter(weiblichAktiv, maennlichAktiv, lehrkraft, true, FUser);
    // A total of 40 (25 female, 15 male) with 36 active (22 and 14) gives 4, 3 and 1 here.
    nichtAktiv->Setze(gesamt - aktiv, weiblich - weiblichAktiv, maennlich - maennlichAktiv);
}

void TLehrerListeFrame::Fuellen(TtiObject* liste) {
    if (!liste)
        return;
    FuellePaar(true, pnlAnzahlLehrer, pnlAnzahlLehrerNA);
    FuellePaar(false, pnlAnzahlMitarbeiter, pnlAnzahlMitarbeiterNA);
}
