#pragma once
// TfoLandIso: the dialog that maps the ISO countries to the countries of the statistics, on TfraLandIso.
#include "editing/KatalogEditForm.h"

class TLaenderIsoListe;
class TLandIso;
class TfraLandIso;

class TfoLandIso : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TfoLandIso(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the list in the modal dialog; its changes are settled before the call returns. The ISO country
    // selected when it closed with "Schließen", if it is stored; nullptr otherwise.
    static TLandIso* Anzeigen(TLaenderIsoListe* AValue, const QString& ACaption, int cHelpID,
                              IUserInteraction* user = nullptr);

    TfraLandIso& fraLandIso() const { return *FFrame; }

private:
    TfraLandIso* FFrame;
};
