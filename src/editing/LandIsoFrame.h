#pragma once
// TfraLandIso: the catalogue frame of the ISO countries ("Bezeichnung", "Bezeichnung2", "Code" and the country of
// the statistics they are counted as, "Land (Statistik)", chosen by its code number). Nothing else maintains this
// mapping.
#include "editing/KatalogEditFrame.h"

class TLaenderIsoListe;
class TLaenderListe;
class TLandIso;

class TfraLandIso : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TfraLandIso(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TLaenderIsoListe* LaenderIsoListe() const;
    void SetLaenderIsoListe(TLaenderIsoListe* value);
    // The statistics countries of the drop-down; the application data's unless set (not owned).
    TLaenderListe* LaenderListe() const;
    void SetLaenderListe(TLaenderListe* value) { FLaenderListe = value; }
    TLandIso* AusgewaehltesLand();

protected:
    const QMetaObject& ListenKlasse() const override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;

private:
    QString Text(const TLandIso& land, int column) const;

    TLaenderListe* FLaenderListe = nullptr;
};
