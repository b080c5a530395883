#pragma once
// TAdressenGrid: the address grid "GridAdr" of the pupil frame and of the person frames: one row per address of the
// person that is not marked deleted, edited in place (street, place from the places catalogue and, in the pupil
// frame, the public-transport note), with the popup "pmAdressen" that adds and removes addresses, moves the two
// residence marks (TWohnsitzRegeln) and opens the places dialog. The two frames' grids differ where their screens
// differ: the pupil grid has the transport column, reloads its places after the places dialog and gives the focus
// back to its first column when left; the person grid lets Tab cycle through its cells.
//
// The person belongs to its frame's caller; the grid keeps its rows' addresses as guarded pointers, so a row whose
// address went (a discard re-creates the items) holds none until the grid is filled again.
#include "model/Adresse.h"
#include "model/Person.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QTableView>
#include <functional>
#include <memory>
#include <vector>

class IUserInteraction;
class QAction;
class QMenu;
class QStandardItemModel;
class TOptions;
class TOrt;
class TOrteListe;

class TAdressenGrid : public QTableView {
    Q_OBJECT

public:
    enum TArt { agSchueler, agPerson };
    enum TSpalte { colAdrStrasse, colAdrOrt, colAdrOEPNV, colAdrPtr };

    explicit TAdressenGrid(TArt art, QWidget* parent = nullptr);
    ~TAdressenGrid() override;

    TArt Art() const { return FArt; }
    TPerson* Person() const { return FPerson.data(); }
    // Stores the person (not owned) without filling the grid; nullptr empties it.
    void SetPerson(TPerson* person);
    // Rebuilds the rows, the place choice and (pupil grid) the transport values; reads unread addresses.
    void FillGridAdressen();
    // The address of the focused row; nullptr without one (or when it went).
    TAdresse* FokussierteAdresse() const;
    TAdresse* ZeilenAdresse(int row) const;
    int Zeilen() const;

    // The commands and the popup (actions of "alAdressen", Tag 3).
    QAction* AdresseHinzufuegenAction;
    QAction* AdresseHauptwohnsitzAction;
    QAction* AdresseZweitwohnsitzAction;
    QAction* AdresseEntfernenAction;
    QAction* OrtBearbeitenAction;
    QMenu* pmAdressen;
    QList<QAction*> alAdressen() const;

    void Hinzufuegen();
    void Entfernen();
    void HauptwohnsitzUmschalten();
    void ZweitwohnsitzUmschalten();
    void OrteBearbeiten();
    // The popup's states for the focused row, then the rights rule on the three entries.
    void AktualisierePopup();
    // The rights rule over every command.
    void CheckRechte();

    // What the place cell, the street cell and the transport cell write back (the in-place editors call these).
    void StrasseGeaendert(int row, const QString& text);
    void OrtGewaehlt(int row, qint64 ortId);
    // The text typed into the place cell: the place whose caption it is, else the first (in the choice's order)
    // whose postcode or name it is, else the first whose caption begins with it. A text that names no place of the
    // catalogue is refused naming the address and the catalogue; the address keeps its place. An empty text
    // changes nothing.
    void OrtEingegeben(int row, const QString& text);
    void OPNVGeaendert(int row, const QString& text);
    // The place choice as the editors offer it: caption and identifier of each place not marked deleted.
    const std::vector<std::pair<QString, qint64>>& OrtItems() const { return FOrtItems; }
    const QStringList& OPNVWerte() const { return fstrlOPNV; }

    // The options and places used (the program's unless set; not owned).
    void SetOptionen(TOptions* optionen) { FOptionen = optionen; }
    // Who is told of a refused place (not owned; null: message boxes on the grid).
    void SetUserInteraction(IUserInteraction* ui) { FUser = ui; }
    void SetOrte(TOrteListe* orte) { FOrte = orte; }
    // The places dialog; by default the picker "Orte bearbeiten" on the places (TOrteEditForm::Auswaehlen).
    std::function<TOrt*(TOrteListe* orte)> OrteDialog;
    // The public-transport values offered; by default the distinct values of all stored addresses.
    std::function<QStringList()> OPNVWerteLesen;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The person grid's Tab goes through its cells and leaves the grid after the last one (Shift+Tab before the
    // first), so that the controls after it are reached.
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TOrteListe* Orte() const;
    TOptions& Optionen() const;
    IUserInteraction& User();
    // The identifier of the place a typed text names; 0 for none.
    qint64 OrtZurEingabe(const QString& text) const;
    void OrteLaden();
    void ZeileSetzen(int row, TAdresse& adresse);

    TArt FArt;
    QStandardItemModel* ViewAdr;
    QPointer<TPerson> FPerson;
    std::vector<QPointer<TAdresse>> FZeilen;
    std::vector<std::pair<QString, qint64>> FOrtItems;
    QStringList fstrlOPNV;
    TOptions* FOptionen = nullptr;
    TOrteListe* FOrte = nullptr;
    IUserInteraction* FUser = nullptr;
    std::unique_ptr<IUserInteraction> FEigenerUser;
};
