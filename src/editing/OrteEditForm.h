#pragma once
// TOrteEditForm: the places dialog, both the catalogue editor of the Edit menu and the place picker of the address
// lists: closed with "Schließen" (or Esc) it hands back the place selected in it, once the list's changes are
// settled, and only when that place is stored.
#include "editing/KatalogEditForm.h"

class TOrt;
class TOrtEditFrame;
class TOrteListe;

class TOrteEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TOrteEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // The place selected when the dialog closed with "Schließen", if it is stored after the list's changes were
    // settled; nullptr otherwise (closed by the window's close box, nothing selected, a new place discarded or
    // not saved). An address must never receive the identifier of a place that is not stored.
    static TOrt* Anzeigen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user = nullptr);

    TOrtEditFrame& frmOrt() const { return *FFrame; }

protected:
    bool ZuruecksetzenFokusAufButton() const override { return false; }
    bool SpeichernShortcutFokusZurueck() const override { return false; }

private:
    TOrtEditFrame* FFrame;
};
