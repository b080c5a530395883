#pragma once
// TLehrmittelausleiheEditForm: the dialog of the textbook-lending kinds, on TLehrmittelausleiheEditFrame. Its
// four commands follow the rights rule when it is shown.
#include "editing/KatalogEditForm.h"

class TLehrmittelausleiheEditFrame;
class TLehrmittelausleihenListe;

class TLehrmittelausleiheEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TLehrmittelausleiheEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the list in the modal dialog; its changes are settled before the call returns.
    static void Anzeigen(TLehrmittelausleihenListe* AValue, const QString& ACaption, int cHelpID,
                         IUserInteraction* user = nullptr);

    TLehrmittelausleiheEditFrame& frmLehrmittelausleihe() const { return *FFrame; }

protected:
    bool ZuruecksetzenFokusAufButton() const override { return false; }

private:
    TLehrmittelausleiheEditFrame* FFrame;
};
