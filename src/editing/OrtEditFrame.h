#pragma once
// TOrtEditFrame: the catalogue frame of the places ("PLZ", "Name", "Ortsteil", "Landkreis"). After each save the
// places marked for deletion that no address uses any longer are removed from the database (OrteBereinigen).
#include "editing/KatalogEditFrame.h"

class TOrt;
class TOrteListe;

class TOrtEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TOrtEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TOrteListe* OrteListe() const;
    void SetOrteListe(TOrteListe* value);
    // The place of the first selected node (nullptr when none).
    TOrt* AusgewaehlterOrt();

    // Deletes the place rows marked deleted that no address refers to, on a connection of its own from the
    // options; an error is shown ("Fehler beim Verbinden: ...") and the caller goes on.
    void OrteBereinigen();

    void AktualisierePopup() override;

protected:
    const QMetaObject& ListenKlasse() const override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;
    // One line per error: the property, ": " and the message.
    QString Fehlertext(const TtiObjectErrors& errors) const override;
    void NachDemSpeichern() override { OrteBereinigen(); }
};
