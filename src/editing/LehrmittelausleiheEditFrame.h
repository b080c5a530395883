#pragma once
// TLehrmittelausleiheEditFrame: the catalogue frame of the textbook-lending kinds ("Bezeichnung", "Prozent",
// "Leiht aus"). A deleted kind is marked for deletion whatever its state; the save needs right 3.
#include "editing/KatalogEditFrame.h"

class TLehrmittelausleihenListe;

class TLehrmittelausleiheEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TLehrmittelausleiheEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TLehrmittelausleihenListe* LehrmittelausleihenListe() const;
    void SetLehrmittelausleihenListe(TLehrmittelausleihenListe* value);

    // False without right 3.
    bool Speichern() override;
    void AktualisierePopup() override;

    // The percentage as shown: two decimals with a decimal comma and a per-cent sign.
    static QString ProzentText(double prozent);

protected:
    const QMetaObject& ListenKlasse() const override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;
};
