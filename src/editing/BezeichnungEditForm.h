#pragma once
// TBezeichnungEditForm: the dialog of the designation and code catalogues of the Edit menu, on the frame
// TBezeichnungEditFrame.
#include "editing/KatalogEditForm.h"

class TBezeichnungEditFrame;
class TBezeichnungenListe;
class TKennzahlBezeichnungenListe;

class TBezeichnungEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TBezeichnungEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the list (the official list may be null) in the modal dialog; `AWidth` -1 keeps the designed width.
    // The list's changes are settled before the call returns.
    static void Anzeigen(TBezeichnungenListe* AValue, TKennzahlBezeichnungenListe* ASchluessValue,
                         const QString& ACaption, bool cNeuErlauben, int cHelpID, int AWidth,
                         IUserInteraction* user = nullptr);

    TBezeichnungEditFrame& frmBezeichnung() const { return *FFrame; }
    TBezeichnungenListe* BezeichnungenListe() const;
    void SetBezeichnungenListe(TBezeichnungenListe* value);
    TKennzahlBezeichnungenListe* SchluessBezeichnungenListe() const;
    void SetSchluessBezeichnungenListe(TKennzahlBezeichnungenListe* value);
    bool NeuErlauben() const { return fNeuErlauben; }
    // Shows or hides "Neuer Eintrag" of the frame's popup.
    void SetNeuErlauben(bool value);

private:
    TBezeichnungEditFrame* FFrame;
    bool fNeuErlauben = true;
};
