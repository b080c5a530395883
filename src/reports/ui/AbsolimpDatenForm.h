#pragma once
// TAbsolimpDatenForm: the review of the leavers before ABSOLIMP.TXT is written: the aggregate per school form, code
// and birth year, and the pupils behind it on three pages: those without a leaving code (only when there are any),
// all of them, and those of the aggregate row in focus. A click on a column header sorts a list by that column.
#include "shell/ModalDialog.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TSqlQuery;

class TAbsolimpDatenForm : public TModalDialog {
    Q_OBJECT

public:
    explicit TAbsolimpDatenForm(QWidget* owner = nullptr);

    // Fills the trees: `aggregat` is open; the two lists are opened here; `absolventen` (parameters :SGKennzahl,
    // :Code) refills the third page for the row in focus. `schuljahr` names the year in the notice for no rows.
    void Anzeigen(TSqlQuery& aggregat, TSqlQuery& ohneCode, TSqlQuery& alle, TSqlQuery& absolventen,
                  const QString& schuljahr);

    QLabel* panHinweisKeinGarantie;
    QTreeWidget* vstAbsolventen;
    QWidget* pnlKeineAbsolventen;
    QLabel* lbKeineAbsolventen;
    QTabWidget* pcAbsolventen;
    QWidget* tsProblemfaelle;
    QWidget* tsAlle;
    QWidget* tsAuswahl;
    QTreeWidget* vstAbsolventenNamenOhneCode;
    QTreeWidget* vstAbsolventenNamen;
    QTreeWidget* vstAbsolventenFilter;
    QLabel* lbExportHint;
    QPushButton* btnSpeichern;
    QPushButton* btnAbbrechen;
    QTreeWidgetItem* LastSelectedNode = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* NeueListe(const char* name, QWidget* page);
    void AuswahlGeaendert(QTreeWidgetItem* item);
    static void Sortiere(QTreeWidget& tree, int column);

    TSqlQuery* FAbsolventen = nullptr;
};
