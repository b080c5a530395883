#pragma once
// TBezeichnungEditFrame: the catalogue frame of the designation and code lists ("Kennzahl", "Bezeichnung",
// "StatRel"). Entries whose code the state's key catalogue fixes (the official list) are neither edited nor
// deleted; a code typed that a deleted entry has offers to revive that entry; changing the statistics flag asks
// the extra warning.
#include "editing/KatalogEditFrame.h"

class TBezeichnungenListe;
class TKennzahlBezeichnungenListe;

class TBezeichnungEditFrame : public TKatalogEditFrame {
    Q_OBJECT

public:
    explicit TBezeichnungEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    TBezeichnungenListe* BezeichnungenListe() const;
    // The list switch.
    void SetBezeichnungenListe(TBezeichnungenListe* value);
    TKennzahlBezeichnungenListe* SchluessBezeichnungenListe() const { return FSchluessBezeichnungenListe; }
    void SetSchluessBezeichnungenListe(TKennzahlBezeichnungenListe* value) { FSchluessBezeichnungenListe = value; }
    // Whether the shown list is a code list.
    bool IstKennzahlListe() const;

protected:
    const QMetaObject& ListenKlasse() const override;
    void ListeGesetzt(TtiObjectList* liste) override;
    std::unique_ptr<TtiObject> NeuerListeneintrag() override;
    int NeuerEintragSpalte() const override { return IstKennzahlListe() ? 0 : 1; }
    bool IstLeer(const TtiObject& eintrag) const override;
    int Vergleiche(const TtiObject& a, const TtiObject& b, int column) const override;
    void LoescheAusgewaehltenEintrag(TtiObject& eintrag) override;

private:
    // False (after the information) when the official list fixes the entry; `was` is "bearbeitet" or "gelöscht".
    bool NichtAusSchluess(const TtiObject& eintrag, const QString& was);
    void Editing(TVirtualNode* node, int column, bool& allowed);
    void Edited(TVirtualNode* node, int column);
    void KennzahlBearbeitet(TtiObject& eintrag);

    TKennzahlBezeichnungenListe* FSchluessBezeichnungenListe = nullptr; // not owned
    bool FStatRelKopie = false;
};
