#pragma once
// TOrteEditForm: the places dialog, both the catalogue editor of the Edit menu and the place picker of the address
// lists: closed with "Schließen" (or Esc) it hands back the place the user selected in it, once the list's changes
// are settled, and only when that place is stored. The place the list selects by itself when it takes the focus
// is no choice: closing without choosing assigns nothing to the address.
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ZuruecksetzenFokusAufButton() const override { return false; }
    bool SpeichernShortcutFokusZurueck() const override { return false; }

private:
    // Whether the place selected now was chosen by the user.
    bool OrtGewaehlt() const;

    TOrtEditFrame* FFrame;
    // The place the list selected by itself, while the selection stays so.
    TOrt* FSelbstGewaehlt = nullptr;
    bool FErsteAuswahl = true;
};
