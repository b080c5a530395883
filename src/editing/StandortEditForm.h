#pragma once
// TStandortEditForm: the dialog of the school's sites, on TStandortEditFrame; opened from the Edit menu and from
// the school frame. Its four commands follow the rights rule when it is shown.
#include "editing/KatalogEditForm.h"

class TStandortEditFrame;
class TStandortListe;

class TStandortEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TStandortEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the list in the modal dialog; its changes are settled before the call returns.
    static void Anzeigen(TStandortListe* AValue, const QString& ACaption, int cHelpID,
                         IUserInteraction* user = nullptr);

    TStandortEditFrame& frmStandort() const { return *FFrame; }

protected:
    bool ZuruecksetzenFokusAufButton() const override { return false; }

private:
    TStandortEditFrame* FFrame;
};
