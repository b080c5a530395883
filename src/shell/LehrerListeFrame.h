#pragma once
// TLehrerListeFrame: the summary of the teachers list: teachers and other staff, each in all and those not active
// (all minus active), by sex, counted in the database (the list itself is not read for the numbers).
#include "shell/ListenFrame.h"

class IUserInteraction;
class TAnzahlPanel;

class TLehrerListeFrame : public TListenFrame {
    Q_OBJECT

public:
    // `user` (not owned) shows a failing count.
    explicit TLehrerListeFrame(IUserInteraction& user, QWidget* parent = nullptr);

protected:
    const QMetaObject& ListenKlasse() const override;
    void Fuellen(TtiObject* liste) override;

private:
    void FuellePaar(bool lehrkraft, TAnzahlPanel* alle, TAnzahlPanel* nichtAktiv);

    IUserInteraction& FUser;
    TAnzahlPanel* pnlAnzahlLehrer;
    TAnzahlPanel* pnlAnzahlLehrerNA;
    TAnzahlPanel* pnlAnzahlMitarbeiter;
    TAnzahlPanel* pnlAnzahlMitarbeiterNA;
};
