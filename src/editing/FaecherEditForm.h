#pragma once
// TFaecherEditForm: the dialog of the school's subjects, on TFaecherEditFrame.
#include "editing/KatalogEditForm.h"

class TFaecherEditFrame;
class TFaecherListe;

class TFaecherEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    explicit TFaecherEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // Edits the subjects in the modal dialog; their changes are settled before the call returns. bFlush: a save
    // ran in the dialog, so the cached data must be emptied.
    static void Anzeigen(TFaecherListe* AValue, const QString& ACaption, int cHelpID, bool& bFlush,
                         IUserInteraction* user = nullptr);

    TFaecherEditFrame& frmFaecher() const { return *FFrame; }

protected:
    bool ZuruecksetzenFokusAufButton() const override { return false; }
    bool SpeichernShortcutFokusZurueck() const override { return false; }

private:
    TFaecherEditFrame* FFrame;
};
