#pragma once
// TNachbarSchulenEditForm: the dialog of the neighbour schools, on TNachbarSchulenEditFrame.
#include "editing/KatalogEditForm.h"

class TNachbarSchulenEditFrame;
class TNachbarschulenListe;

class TNachbarSchulenEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TNachbarSchulenEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the list in the modal dialog; `AWidth` -1 keeps the designed width. The list's changes are settled
    // before the call returns.
    static void Anzeigen(TNachbarschulenListe* AValue, const QString& ACaption, int cHelpID, int AWidth,
                         IUserInteraction* user = nullptr);

    TNachbarSchulenEditFrame& frmNachbarSchulen() const { return *FFrame; }

private:
    TNachbarSchulenEditFrame* FFrame;
};
