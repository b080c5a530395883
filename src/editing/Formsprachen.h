#pragma once
// TFormsprachen: the languages dialog. Every country of the country catalogue is offered as a language with a
// check box "Aktiv"; the school's own languages that match no country follow. Rows create their language when
// they are first changed; saving copies the active rows into the language list and deletes the inactive ones.
// There is no frame: the dialog's grid holds the rows.
//
// The language list belongs to the application data; the dialog owns its rows and the copy that a reset returns
// to (the state at opening, renewed after each save). Closing leaves no unsaved change in the list.
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QAction;
class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class TLaenderListe;
class TSprache;
class TSprachenListe;

class TFormsprachen : public TModalDialog {
    Q_OBJECT

public:
    // The lists default to the application data's (not owned).
    explicit TFormsprachen(TSprachenListe* sprachen = nullptr, TLaenderListe* laender = nullptr,
                           IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TFormsprachen() override;

    // The modal dialog over the application data's languages; `AWidth` -1 keeps the designed width.
    static void Anzeigen(const QString& ACaption, int cHelpID, int AWidth);

    // The rows again from the countries and languages.
    void FillGrid();
    // A changed row: its language is marked changed, or a new one is made for it.
    void ZeileGeaendert(int row);
    // "Neuer Eintrag" and "Eintrag ändern".
    void NeuerEintrag();
    void EintragAendern();
    // "&Speichern": the rows into the list, the list saved, the rows anew.
    void Speichern();
    // "&Zurücksetzen": the list as it was opened or last saved.
    void Zuruecksetzen();
    // The enabled states of the commands.
    void AktualisiereBefehle();

    QStandardItemModel& View() const { return *FView; }
    QTableView& Grid() const { return *FGrid; }
    // The language of the row; nullptr when it has none yet.
    TSprache* SpracheInZeile(int row) const;
    int HelpContext() const { return FHelpContext; }

    QPushButton* btnSpeichern;
    QPushButton* btnZuruecksetzen;
    QPushButton* btnClose;
    QAction* miNeuerEintrag;
    QAction* acEintragAendern;

protected:
    void done(int result) override;

private:
    void ItemGeaendert(QStandardItem* item);
    // Kennzahl and Bezeichnung of the row editable or not.
    void SetZeileBearbeitbar(int row, bool value);
    void EditEnde();

    TSprachenListe* FSprachen;
    TLaenderListe* FLaender;
    std::unique_ptr<TSprachenListe> SaveSprachenListe;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
    QTableView* FGrid;
    QStandardItemModel* FView;
    QMenu* PopupMenu;
    int FBearbeitbareZeile = -1;
    bool FImFuellen = false;
    int FHelpContext = 0;
};
