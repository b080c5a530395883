#pragma once
// TOrteEditForm: the places dialog, both the catalogue editor of the Edit menu and the place picker of the address
// lists. As picker it hands back a place only when the user chooses one: "Übernehmen" or a double click on the
// place. "Schließen", Escape and the window's close box choose nothing, whatever is selected, so that an address
// never gets a place the user merely typed or passed over. The list's changes are settled before the chosen place
// is handed back, and a place that is not stored afterwards is no result.
#include "editing/KatalogEditForm.h"

class QPushButton;
class TOrt;
class TOrtEditFrame;
class TOrteListe;

class TOrteEditForm : public TKatalogEditForm {
    Q_OBJECT

public:
    // `auswahl`: the picker, with "Übernehmen"; otherwise the catalogue editor, which hands back nothing.
    explicit TOrteEditForm(IUserInteraction* user = nullptr, QWidget* parent = nullptr, bool auswahl = false);

    // The catalogue editor of the Edit menu.
    static void Anzeigen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user = nullptr);
    // The picker: the place chosen by "Übernehmen" or a double click, if it is stored once the list's changes were
    // settled; nullptr otherwise (closed without a choice, a new place discarded or not saved). An address must
    // never receive the identifier of a place that is not stored.
    static TOrt* Auswaehlen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user = nullptr);

    TOrtEditFrame& frmOrt() const { return *FFrame; }
    // "Übernehmen" (the picker only; hidden in the catalogue editor).
    QPushButton* btnUebernehmen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool ZuruecksetzenFokusAufButton() const override { return false; }
    bool SpeichernShortcutFokusZurueck() const override { return false; }

private:
    static constexpr int mrUebernehmen = 100;

    // Ends the dialog with the selected place as the choice, when one is selected.
    void Uebernehmen();
    void AktualisiereUebernehmen();

    TOrtEditFrame* FFrame;
    bool FAuswahl;
};
