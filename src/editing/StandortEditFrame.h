#pragma once
// TStandortEditFrame: the catalogue frame of the school's sites ("Nr", "Name", "Adresse", "PLZ", "Ort", "Telefon",
// "Fax", "E-Mail"), every column edited as text. A deleted site is marked for deletion whatever its state; the save
// needs right 3.
#include "editing/KatalogEditFrame.h"

class TStandortListe;

class TStandortEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TStandortEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TStandortListe* StandortListe() const;
    void SetStandortListe(TStandortListe* value);

    // False without right 3.
    bool Speichern() override;
    void AktualisierePopup() override;

protected:
    const QMetaObject& ListenKlasse() const override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;
};
