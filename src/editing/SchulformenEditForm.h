#pragma once
// TSchulformenEditForm: the dialog of the school forms and the school's presets, on TSchulformenEditFrame.
#include "editing/KatalogEditForm.h"

class TSchulformenEditFrame;
class TSchulformenListe;

class TSchulformenEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TSchulformenEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the forms and the school's presets in the modal dialog; their changes are settled before the call
    // returns.
    static void Anzeigen(TSchulformenListe* AValue, const QString& ACaption, int cHelpID,
                         IUserInteraction* user = nullptr);

    TSchulformenEditFrame& frmSchulformen() const { return *FFrame; }

protected:
    bool ZuruecksetzenFokusAufButton() const override { return false; }

private:
    TSchulformenEditFrame* FFrame;
};
